/*
 * Lays out the GSTR-1 page either in one call or piece by piece for a caller that feeds the lines
 * in portions. Both routes go through the same helpers for the table head, the line rows and the
 * totals row, so their tables look alike. Sale and return lines are first mapped to a common set
 * of texts, which lets one template build the rows of both. The tax sums grow while rows are
 * built, whereas the value and taxable totals come from the report, so a totals row must be made
 * after the last of its lines.
 */
#include "pdf_designs/report/gstr1_report_pdf_design.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"

#include <stdexcept>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;
using pdfkit::TableBlock;

namespace {

// The document's own text colour: the cells of this report set none.
const QColor kInk = Qt::black;

// Two decimals, no grouping, no currency sign.
QString plain(double value)
{
    return fixed2(value);
}

// An invalid date leaves the cell blank; 7 March 2024 prints as "07-03-2024".
QString gstDate(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

BlockPtr padded(BlockPtr content, double pad, pdfkit::VAlign v = pdfkit::VAlign::Center)
{
    auto b = pdfkit::box(std::move(content));
    b->padding(pad).childVAlign(v);
    return b;
}

// A cell of the two upper tables: 9, padding 5, left; optionally bold and of a fixed width.
BlockPtr infoCell(const QString& text, bool bold, double width = -1)
{
    auto b = pdfkit::box(pdfkit::text(text, textStyle(9, bold, kInk)));
    b->padding(5);
    // The default of -1 fixes no width, which leaves the cell to the content-sized column it
    // stands in.
    if (width > 0)
        b->fixedWidth(width);
    return b;
}

BlockPtr headerCell(const QString& text)
{
    return padded(pdfkit::text(text, textStyle(7, true, kInk), Align::Center), 4);
}

BlockPtr dataCell(const QString& text, bool bold = false, Align align = Align::Left)
{
    return padded(pdfkit::text(text, textStyle(7, bold, kInk), align), 4);
}

// The receiver: the display name, and under it in grey the customer when the business differs.
BlockPtr receiverCell(const Gstr1Row& row)
{
    const auto& business = row.customerBusinessName();
    const bool hasBusiness = hasBusinessName(business);
    std::vector<BlockPtr> lines{pdfkit::text(row.displayName(), textStyle(7, false, kInk))};
    // The order of the two tests matters: the business name is dereferenced only after
    // hasBusinessName has accepted it. When both names are equal the second line is left out, so
    // the same name is not printed twice.
    if (hasBusiness && *business != row.customerName()) {
        lines.push_back(pdfkit::space(1));
        lines.push_back(pdfkit::text(row.customerName(), textStyle(6, false, QColor::fromRgb(0x75, 0x75, 0x75))));
    }
    auto b = padded(pdfkit::column(std::move(lines)), 4);
    b->name = QStringLiteral("receiverCell");
    return b;
}

// A table of content-sized columns stretched over the width, every line 0.5 #E3E8F0.
std::shared_ptr<TableBlock> infoTable(size_t columns, std::vector<std::vector<BlockPtr>> cells, const QString& name)
{
    // Each inner list of cells is one row and has to be as long as columns says: four cells for
    // the period table, two for the company details.
    std::vector<TableBlock::Column> cols(columns, TableBlock::Column{1, -1, true});
    std::vector<TableBlock::Row> rows;
    for (auto& r : cells) {
        TableBlock::Row row;
        for (auto& c : r)
            row.cells.push_back({std::move(c), Align::Left});
        rows.push_back(std::move(row));
    }
    auto t = std::make_shared<TableBlock>(std::move(cols), std::move(rows), 0.5, lineColor());
    t->name = name;
    return t;
}

// The width goes into the first slot of a table column, where the GST rate report puts its weight,
// so the numbers count in relation to each other: a column of 60 stands against one of 30 as two
// to one.
struct Gstr1Column {
    double width;
    const char* header;
    Align align;
};

const std::vector<Gstr1Column>& lineColumns()
{
    // Built once, on the first call, and then shared. It keeps localisation keys and not
    // translated texts, so the headers are looked up anew for each table. The sixteen entries set
    // the order that lineRows and totalsRow follow by index.
    static const std::vector<Gstr1Column> cols = {
        {60, "rpd2GColReceiverName", Align::Left},     {60, "rpd2GColReceiverGstin", Align::Left},
        {50, "rpd2GColPlaceOfSupply", Align::Left},    {50, "rpd2GColInvoiceDate", Align::Left},
        {45, "rpd2GColInvoiceNo", Align::Center},      {50, "rpd2GColInvoiceValue", Align::Right},
        {40, "rpd2GColHsnSac", Align::Center},         {60, "rpd2GColItemDescription", Align::Left},
        {30, "rpd2GColUqc", Align::Center},            {40, "rpdfColQuantity", Align::Right},
        {50, "rpdfColTaxableValue", Align::Right}, {35, "rpd2GColTaxRate", Align::Center},
        {40, "rpdfColIgst", Align::Right},       {40, "rpdfColCgst", Align::Right},
        {40, "rpdfColSgst", Align::Right},       {35, "rpd2GColCess", Align::Right}};
    return cols;
}

// What a sale line and a return line supply in different ways: the finished receiver cell, the
// date, the document number, the value and the item text. The other columns are read from the line
// itself under names both kinds share.
struct LineTexts {
    BlockPtr receiver;
    QString date, number, value, item;
};

// The lines table with its header row alone; its rows come after.
std::shared_ptr<TableBlock> linesTableHead(const ReportTheme& theme, const QString& name)
{
    const auto& layout = lineColumns();
    std::vector<TableBlock::Column> cols;
    TableBlock::Row header;
    header.header = true;
    header.fill = theme.light;
    for (const Gstr1Column& c : layout) {
        cols.push_back({c.width, -1, false, true});
        header.cells.push_back({headerCell(loc(c.header)), Align::Center});
    }
    std::vector<TableBlock::Row> rows;
    rows.push_back(std::move(header));
    auto t = std::make_shared<TableBlock>(std::move(cols), std::move(rows), 0.5, lineColor());
    // The header stands at the top of the table only, also when the table goes over several pages.
    t->repeatHeader(false);
    t->name = name;
    return t;
}

// Builds one row per line and adds its taxes to sums. The sums are added to and never reset here,
// so a caller can pass the same object for portion after portion: CGST of 90 from the first and 45
// from the second leave 135. The function pointer picks the texts that fit the line type.
template <typename Line>
std::vector<TableBlock::Row> lineRows(const std::vector<Line>& lines, LineTexts (*textsOf)(const Line&), Gstr1PdfSums& sums)
{
    const auto& layout = lineColumns();
    std::vector<TableBlock::Row> rows;
    rows.reserve(lines.size());
    for (const Line& l : lines) {
        const LineTexts t = textsOf(l);
        // Sixteen texts in the order of lineColumns. The first is a blank placeholder, because the
        // receiver cell is a finished block of two possible lines and is put in by index below.
        // The last column is a constant zero, here as in the totals row.
        const QStringList texts = {QString(), l.gstin(), l.placeOfSupply(), t.date, t.number, t.value, l.hsnCode(), t.item, l.unitName(),
                                   plain(l.quantity), plain(l.taxableValue), plain(l.rate), plain(l.igst), plain(l.cgst), plain(l.sgst),
                                   plain(0)};
        TableBlock::Row row;
        for (size_t i = 0; i < layout.size(); ++i)
            row.cells.push_back({i == 0 ? t.receiver : dataCell(texts[qsizetype(i)], false, layout[i].align), layout[i].align});
        rows.push_back(std::move(row));
        // The raw amounts are added, not the two-decimal texts in the cells.
        sums.igst += l.igst;
        sums.cgst += l.cgst;
        sums.sgst += l.sgst;
    }
    return rows;
}

TableBlock::Row totalsRow(double totalValue, double totalTaxable, const Gstr1PdfSums& sums, const ReportTheme& theme)
{
    TableBlock::Row totals;
    totals.fill = theme.light;
    const QStringList texts = {QString(), QString(), loc("rpd2Totals"), QString(), QString(), plain(totalValue), QString(), QString(),
                               QString(), QString(), plain(totalTaxable), QString(), plain(sums.igst), plain(sums.cgst), plain(sums.sgst),
                               plain(0)};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // A cell counts as filled by its text, so a total of zero, printed as "0.00", is still
        // bold and right-aligned. The label at index 2 is bold as well but stays left.
        const bool filled = !texts[i].isEmpty();
        const Align a = filled && i != 2 ? Align::Right : Align::Left;
        totals.cells.push_back({dataCell(texts[i], filled, a), a});
    }
    return totals;
}

template <typename Line>
std::shared_ptr<TableBlock> linesTable(const std::vector<Line>& lines, LineTexts (*textsOf)(const Line&), double totalValue,
                                       double totalTaxable, const ReportTheme& theme, const QString& name)
{
    auto t = linesTableHead(theme, name);
    Gstr1PdfSums sums;
    // Must run before totalsRow, since it is what fills sums; the other way round the tax totals
    // would print as zero.
    std::vector<TableBlock::Row> rows = lineRows(lines, textsOf, sums);
    rows.push_back(totalsRow(totalValue, totalTaxable, sums, theme));
    t->appendRows(std::move(rows));
    return t;
}

LineTexts saleTexts(const Gstr1SaleItem& l)
{
    return {receiverCell(l), gstDate(l.invoiceDate()), l.invoiceNo(), plain(l.value()), l.itemName()};
}

LineTexts returnTexts(const Gstr1SaleReturnItem& l)
{
    // The description goes on a line of its own under the item name, and only when there is one:
    // "Pen" with "Blue" gives "Pen" above "Blue", while a missing or empty description adds no
    // line break.
    const auto& d = l.description();
    const QString item = d && !d->isEmpty() ? l.itemName() + QLatin1Char('\n') + *d : l.itemName();
    return {receiverCell(l), gstDate(l.returnDate()), l.returnNo(), plain(l.value()), item};
}

BlockPtr heading14(const QString& text)
{
    return pdfkit::text(text, textStyle(14, true, darkText()), Align::Center);
}

} // namespace

QString gstr1MonthName(int month)
{
    static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // The check has to come before the lookup, because month - 1 is used as the array index: 1
    // reads the first name and 12 the last. The names are English in every language of the page.
    if (month < 1 || month > 12)
        throw std::runtime_error("no month " + std::to_string(month) + " (months run from 1 to 12)");
    return QString::fromLatin1(names[month - 1]);
}

std::vector<BlockPtr> gstr1PageHead(const PageHeading& heading, const Gstr1Report& report)
{
    // Both months are resolved before any block is made, so a month out of range ends the call
    // with nothing built.
    const QString fromMonth = gstr1MonthName(report.fromMonth);
    const QString toMonth = gstr1MonthName(report.toMonth);
    auto period = infoTable(4,
                            {{infoCell(loc("rpd2FromYear"), true), infoCell(QString::number(report.fromYear), false),
                              infoCell(loc("rpd2ToYear"), true), infoCell(QString::number(report.toYear), false)},
                             {infoCell(loc("rpd2FromMonth"), true), infoCell(fromMonth, false), infoCell(loc("rpd2ToMonth"), true),
                              infoCell(toMonth, false)}},
                            QStringLiteral("gstr1Period"));
    auto details = infoTable(2,
                             {{infoCell(loc("rpd2GstinLabel"), true, 200), infoCell(report.gstin, false)},
                              {infoCell(loc("rpd2LegalName"), true), infoCell(report.legalName, false)},
                              {infoCell(loc("rpd2TradeName"), true), infoCell(report.tradeName, false)},
                              {infoCell(loc("rpd2TurnoverLastYear"), true), infoCell(QString(), false)},
                              {infoCell(loc("rpd2TurnoverAprilJune"), true), infoCell(QString(), false)}},
                             QStringLiteral("gstr1Company"));
    return {headerBlock(heading), pdfkit::space(15), period,   pdfkit::space(20), details,
            pdfkit::space(30),    heading14(loc("rpd2Sale")), pdfkit::space(10)};
}

std::shared_ptr<TableBlock> gstr1SalesTable(const PageHeading& heading)
{
    // Only the header row is in the table yet. The caller appends the rows from gstr1Rows and at
    // the end the row from gstr1SalesTotals.
    return linesTableHead(heading.theme, QStringLiteral("gstr1Sales"));
}

std::shared_ptr<TableBlock> gstr1ReturnsTable(const PageHeading& heading)
{
    return linesTableHead(heading.theme, QStringLiteral("gstr1Returns"));
}

std::vector<TableBlock::Row> gstr1Rows(const std::vector<Gstr1SaleItem>& lines, Gstr1PdfSums& sums)
{
    return lineRows<Gstr1SaleItem>(lines, &saleTexts, sums);
}

std::vector<TableBlock::Row> gstr1Rows(const std::vector<Gstr1SaleReturnItem>& lines, Gstr1PdfSums& sums)
{
    return lineRows<Gstr1SaleReturnItem>(lines, &returnTexts, sums);
}

// To be called once the last portion of sale lines has gone through gstr1Rows with this same sums
// object, because the tax totals hold just what was added up to then.
TableBlock::Row gstr1SalesTotals(const PageHeading& heading, const Gstr1Report& report, const Gstr1PdfSums& sums)
{
    return totalsRow(report.totalInvoiceValue, report.totalTaxableValue, sums, heading.theme);
}

// Needs a sums object separate from that of the sales; with a shared one the sales taxes would be
// counted in the returns' totals.
TableBlock::Row gstr1ReturnsTotals(const PageHeading& heading, const Gstr1Report& report, const Gstr1PdfSums& sums)
{
    return totalsRow(report.totalReturnValue, report.totalReturnTaxableValue, sums, heading.theme);
}

std::vector<BlockPtr> gstr1BetweenTables()
{
    return {pdfkit::space(30), heading14(loc("rpd2SaleReturn")), pdfkit::space(10)};
}

std::vector<BlockPtr> gstr1ReportPage(const PageHeading& heading, const Gstr1Report& report)
{
    std::vector<BlockPtr> blocks = gstr1PageHead(heading, report);
    // linesTable starts its own sums at zero on each call, so the taxes of sales and returns stay
    // apart.
    blocks.push_back(linesTable<Gstr1SaleItem>(report.saleLines, &saleTexts, report.totalInvoiceValue, report.totalTaxableValue,
                                               heading.theme, QStringLiteral("gstr1Sales")));
    // The returned vector lives until the loop ends, so its blocks can be moved out instead of
    // copied.
    for (BlockPtr& b : gstr1BetweenTables())
        blocks.push_back(std::move(b));
    blocks.push_back(linesTable<Gstr1SaleReturnItem>(report.saleReturnLines, &returnTexts, report.totalReturnValue,
                                                     report.totalReturnTaxableValue, heading.theme, QStringLiteral("gstr1Returns")));
    return blocks;
}

} // namespace report_pdf
