/*
 * Encodes text with libzint and copies the result into a SymbolModules grid, so callers never
 * handle the library's own symbol or its memory.
 */
#include "services/printing/zint_symbols.h"

#include <zint.h>

#include <memory>

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

SymbolModules encode(int symbology, const QString& text, int option1)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw std::runtime_error("Out of memory");
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    // Zero leaves the library's default option in place, as CODE 128 does.
    if (option1 > 0)
        symbol->option_1 = option1;
    const QByteArray data = text.toUtf8();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are warnings: a symbol was still made and is used.
    if (rc >= ZINT_ERROR)
        throw std::runtime_error(symbol->errtxt);
    SymbolModules m;
    m.rows = symbol->rows;
    m.columns = symbol->width;
    m.dark.assign(std::size_t(m.rows), std::vector<bool>(std::size_t(m.columns), false));
    for (int r = 0; r < m.rows; ++r) {
        // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1.
        for (int c = 0; c < m.columns; ++c)
            m.dark[std::size_t(r)][std::size_t(c)] = ((symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1) != 0;
    }
    return m;
}

} // namespace

SymbolModules encodeQrCode(const QString& text, int errorCorrectionLevel)
{
    return encode(BARCODE_QRCODE, text, errorCorrectionLevel);
}

SymbolModules encodeCode128(const QString& text)
{
    return encode(BARCODE_CODE128, text, 0);
}
