#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// The module grid of a barcode symbol as libzint lays it out, without quiet zones.
struct SymbolModules {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<bool>> dark; // [row][column]
    bool isDark(int row, int column) const { return dark[std::size_t(row)][std::size_t(column)]; }
};

// Throws std::runtime_error with libzint's reason when the text cannot be encoded.
SymbolModules encodeQrCode(const QString& text, int errorCorrectionLevel /* 1 L .. 4 H */);
// A plain CODE 128 symbol (code sets chosen automatically) of Latin-1 text; one row.
SymbolModules encodeCode128(const QString& text);
