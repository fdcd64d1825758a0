/*
 * Writes vouchers and master records to Excel workbooks, with one row for each ledger posting.
 * SheetRows puts the cells on a worksheet and remembers the widest text of its columns, so that
 * widths can be set once the rows are in. VoucherWorkbookWriter splits a voucher into a first row
 * with date, type and number and further rows without them; all pass through Impl::line, which
 * counts them against the limit and settles Dr or Cr. Rows go in from top to bottom, and finish()
 * comes last.
 */
#include "services/tally/tally_excel.h"

#include "generated/app_localizations.h"
#include "sheet_designs/kit/sheet_xlsx.h"

#include <QLocale>

#include <array>
#include <optional>
#include <stdexcept>

namespace tally {

namespace {

sheets::Style headerStyle()
{
    sheets::Style s;
    s.bold = true;
    s.fill = QStringLiteral("#1E88E5");
    s.fontColour = QStringLiteral("#FFFFFF");
    return s;
}

// One worksheet written in row order, keeping the widest text of each column.
class SheetRows {
public:
    // The worksheet belongs to the workbook, so m_ws is a plain pointer that is not freed here.
    // `formats` is kept by reference and, like `book`, has to outlive this object.
    SheetRows(sheets::WorkbookFile& book, sheets::FormatCache& formats, const char* name)
        : m_formats(formats)
    {
        m_ws = workbook_add_worksheet(book.book(), name);
        if (!m_ws)
            throw std::runtime_error("the worksheet could not be added");
    }
    // Has to run before fit(), which takes its column count from here and would otherwise set no
    // width. A header may have at most 16 columns, since fit() reads one m_widest slot for each of
    // them.
    void header(std::initializer_list<const char*> texts)
    {
        lxw_format* f = m_formats.get(m_header);
        lxw_col_t c = 0;
        for (const char* t : texts) {
            sheets::check(worksheet_write_string(m_ws, 0, c, t, f));
            widen(int(c), sheets::shownWidth(QString::fromUtf8(t), m_header));
            ++c;
        }
        m_columns = int(texts.size());
    }
    void text(lxw_row_t row, int column, const QString& value)
    {
        const QByteArray b = value.toUtf8();
        sheets::check(worksheet_write_string(m_ws, row, lxw_col_t(column), b.constData(), nullptr));
        widen(column, sheets::shownWidth(value, m_plain));
    }
    void number(lxw_row_t row, int column, double value)
    {
        sheets::check(worksheet_write_number(m_ws, row, lxw_col_t(column), value, nullptr));
        // The width is estimated from up to 15 significant digits, so a sum such as 0.1 + 0.2
        // counts as "0.3" and not as a long tail of digits.
        widen(column, sheets::shownWidth(QString::number(value, 'g', 15), m_plain));
    }
    // The header columns fitted to what they hold.
    void fit()
    {
        for (int c = 0; c < m_columns; ++c)
            sheets::check(worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), sheets::fittedWidth(m_widest[std::size_t(c)]), nullptr));
    }

private:
    void widen(int column, double width)
    {
        if (column < int(m_widest.size()))
            m_widest[std::size_t(column)] = std::max(m_widest[std::size_t(column)], width);
    }
    sheets::FormatCache& m_formats;
    lxw_worksheet* m_ws = nullptr;
    sheets::Style m_header = headerStyle();
    sheets::Style m_plain;
    std::array<double, 16> m_widest{};
    int m_columns = 0;
};

} // namespace

QString excelRowLimitText()
{
    return loc("tallyExcelRowLimit");
}

struct VoucherWorkbookWriter::Impl {
    Impl(const QString& path, qint64 limit)
        : book(path, true)
        , formats(book.book())
        , sheet(book, formats, "Accounting Voucher")
        , rowLimit(limit)
    {
        sheet.header({"Voucher Date", "Voucher Type Name", "Voucher Number", "Ledger Name", "Ledger Amount ", "Ledger Amount Dr/Cr", "Item Name",
                      "Billed Quantity", "Item Rate", "Item Rate per", "Item Amount"});
    }

    struct ItemCells {
        QString name;
        double qty = 0;
        double rate = 0;
        QString uom;
        double value = 0;
    };

    // Writes one posting. A missing date and an empty type or number leave their cells unwritten,
    // as on the follow-up rows of a voucher; without an item, columns 6 to 10 stay unwritten too.
    void line(const std::optional<QDateTime>& date, const QString& type, const QString& number, const QString& ledger, std::int64_t paise,
              bool debit, const std::optional<ItemCells>& item = std::nullopt)
    {
        // Past the sheet's last row the writer would refuse the row; a cut-short voucher file
        // is worse than none.
        if (written >= rowLimit)
            throw std::runtime_error(excelRowLimitText().toStdString());
        // Row 0 holds the header, so the first posting goes to row 1. With the default limit the
        // last one allowed has `written` at 1048574 and lands in row 1048575, the last zero-based
        // row of a sheet.
        const lxw_row_t r = lxw_row_t(written + 1);
        if (date)
            sheet.text(r, 0, fmtExcelDate(*date));
        if (!type.isEmpty())
            sheet.text(r, 1, type);
        if (!number.isEmpty())
            sheet.text(r, 2, number);
        sheet.text(r, 3, ledger);
        // The amount column holds a magnitude, so a negative posting changes sides instead: -500
        // paise given as a debit becomes 5.00 with "Cr".
        sheet.number(r, 4, double(paise < 0 ? -paise : paise) / 100.0);
        const bool dr = paise < 0 ? !debit : debit;
        sheet.text(r, 5, dr ? QStringLiteral("Dr") : QStringLiteral("Cr"));
        if (item) {
            sheet.text(r, 6, item->name);
            sheet.number(r, 7, item->qty);
            sheet.number(r, 8, item->rate);
            sheet.text(r, 9, item->uom);
            sheet.number(r, 10, item->value);
        }
        ++written;
    }

    // The order of these three matters: members are built from top to bottom and destroyed in
    // reverse, `formats` needs the open book and `sheet` needs both.
    sheets::WorkbookFile book;
    sheets::FormatCache formats;
    SheetRows sheet;
    qint64 rowLimit;
    qint64 written = 0;
};

VoucherWorkbookWriter::VoucherWorkbookWriter(const QString& outputPath, qint64 rowLimit)
    : m(std::make_unique<Impl>(outputPath, rowLimit))
{
}

// Defaulted here, where Impl is complete, because unique_ptr must see the whole type to delete it.
VoucherWorkbookWriter::~VoucherWorkbookWriter() = default;

void VoucherWorkbookWriter::invoice(const TallyVoucher& v)
{
    // The party takes the grand total on one side; items, taxes and charges take the other. With
    // partyDebit true, a total of 11800 paise made of an item of 10000 and a tax of 1800 gives
    // 118.00 Dr, 100.00 Cr and 18.00 Cr. With it false the sides swap.
    const InvoicePosting p = postInvoice(v);
    m->line(v.date, v.voucherType, v.voucherNumber, v.partyName, p.grand, p.partyDebit);
    const bool other = !p.partyDebit;
    const QString ledger = accountLedger(v.voucherType);
    for (const PostedItem& line : p.items) {
        const TallyItem& item = *line.item;
        m->line(std::nullopt, {}, {}, ledger, line.paise, other,
                Impl::ItemCells{item.name, item.quantity, item.rate, item.unit, double(line.paise) / 100.0});
    }
    for (const auto* list : {&p.taxes, &p.charges})
        for (const PostedLine& l : *list)
            m->line(std::nullopt, {}, {}, l.ledger, l.paise, other);
}

void VoucherWorkbookWriter::billPayment(const TallyBillPayment& b)
{
    m->line(b.date, b.receipt ? QStringLiteral("Receipt") : QStringLiteral("Payment"), b.voucherNumber, QStringLiteral("Cash"), b.paise, b.receipt);
    m->line(std::nullopt, {}, {}, b.partyName, b.paise, !b.receipt);
}

void VoucherWorkbookWriter::expense(const TallyExpense& e)
{
    const std::int64_t a = paiseOf(e.amount);
    m->line(e.date, QStringLiteral("Payment"), e.voucherNumber, e.ledgerName, a, true);
    m->line(std::nullopt, {}, {}, QStringLiteral("Cash"), a, false);
}

void VoucherWorkbookWriter::finish()
{
    // The widths are known only after the last row, and they must be set while the book is still
    // open.
    m->sheet.fit();
    m->book.close();
}

void writeMasterWorkbook(const QString& outputPath, const MasterSets& masters)
{
    sheets::WorkbookFile book(outputPath, true);
    sheets::FormatCache formats(book.book());
    {
        // The scope gives this sheet its own SheetRows, so widths and row numbers start afresh for
        // the next sheet while the book and the formats are shared.
        SheetRows s(book, formats, "Ledgers");
        s.header({"Name", "Group Name", "Ledger - Opening Balance", "Ledger Opening Balance - Dr/Cr"});
        lxw_row_t r = 1;
        for (const auto& [name, group] : masters.excelLedgers()) {
            s.text(r, 0, name);
            s.text(r, 1, group);
            s.number(r, 2, 0);
            s.text(r, 3, QStringLiteral("Dr"));
            ++r;
        }
        s.fit();
    }
    {
        SheetRows s(book, formats, "Units");
        s.header({"Symbol", "Type of Unit", "Formal name"});
        lxw_row_t r = 1;
        for (const QString& unit : masters.units()) {
            s.text(r, 0, unit);
            s.text(r, 1, QStringLiteral("Simple"));
            s.text(r, 2, unit);
            ++r;
        }
        s.fit();
    }
    {
        SheetRows s(book, formats, "Godowns");
        s.header({"Name", "Address"});
        s.text(1, 0, QStringLiteral("Main Location"));
        s.text(1, 1, QString());
        s.fit();
    }
    {
        SheetRows s(book, formats, "Stock Items");
        s.header({"Name", "Under", "Base Units"});
        lxw_row_t r = 1;
        for (const MasterSets::StockItem& item : masters.stockItems()) {
            s.text(r, 0, item.name);
            s.text(r, 1, QStringLiteral("Primary"));
            s.text(r, 2, item.unit);
            ++r;
        }
        s.fit();
    }
    book.close();
}

} // namespace tally
