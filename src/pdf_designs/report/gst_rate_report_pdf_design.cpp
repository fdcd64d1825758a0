/*
 * Builds the rate-wise tax page straight from table rows and cells, with no summary box. One local
 * column list sets widths, header texts and alignment, and the header, the item rows and the
 * totals row follow its order by position. The item rows come from the report's items, while the
 * totals are asked of the report itself and are not added up here. A report without items still
 * gets its header and totals rows.
 */
#include "pdf_designs/report/gst_rate_report_pdf_design.h"

#include "generated/app_localizations.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;
using pdfkit::TableBlock;

namespace {

// Header and data cells both come through here, so padding and vertical centring stay the same
// over the whole table.
BlockPtr padded(const QString& text, double size, bool bold, Align align)
{
    auto b = pdfkit::box(pdfkit::text(text, textStyle(size, bold, Qt::black), align));
    b->padding(6).childVAlign(pdfkit::VAlign::Center);
    return b;
}

BlockPtr headerCell(const QString& text)
{
    return padded(text, 10, true, Align::Center);
}

BlockPtr dataCell(const QString& text, bool bold, Align align)
{
    return padded(text, 9, bold, align);
}

// One decimal is always printed: 18 gives "18.0%" and 2.5 gives "2.5%". A finer rate is rounded.
QString rateText(double rate)
{
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

} // namespace

QString gstRateMoney(double value)
{
    return QStringLiteral("₹ ") + fixed2(value);
}

std::vector<BlockPtr> gstRateReportPage(const PageHeading& heading, const GstRateReport& report)
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    // The header member holds a localisation key, which loc turns into the shown text when the
    // header row is built.
    struct Col {
        double weight;
        const char* header;
        Align align;
    };
    // The seven entries here, the seven item texts and the seven total texts belong together by
    // index; a change to one list needs the same change in the others.
    const std::vector<Col> layout = {{2.5, "rpd2RColInvoiceNo", C},       {3, "rpd2RColTaxName", L},    {2, "rpdfColRate", C},
                                   {3, "rpd2RColSaleTaxable", R},       {2.5, "rpd2RColTaxIn", R},   {3, "rpd2RColPurchaseTaxable", R},
                                   {2.5, "rpd2RColTaxOut", R}};
    std::vector<TableBlock::Column> cols;
    TableBlock::Row header;
    header.header = true;
    header.fill = heading.theme.light;
    for (const Col& c : layout) {
        cols.push_back({c.weight, -1, false, true});
        header.cells.push_back({headerCell(loc(c.header)), C});
    }
    std::vector<TableBlock::Row> rows;
    // Two more than the items: the header row and the totals row.
    rows.reserve(report.rateItems.size() + 2);
    rows.push_back(std::move(header));
    for (const GstRateItem& item : report.rateItems) {
        // An item without documents shows "-", and several numbers share one cell, such as "12,
        // 15".
        const QStringList texts = {item.invoiceNumbers.isEmpty() ? QStringLiteral("-") : item.invoiceNumbers.join(QStringLiteral(", ")),
                                   item.taxName,
                                   rateText(item.rate),
                                   gstRateMoney(item.saleTaxableAmount()),
                                   gstRateMoney(item.saleTax()),
                                   gstRateMoney(item.purchaseTaxableAmount()),
                                   gstRateMoney(item.purchaseTax())};
        TableBlock::Row row;
        for (size_t i = 0; i < layout.size(); ++i)
            row.cells.push_back({dataCell(texts[qsizetype(i)], false, layout[i].align), layout[i].align});
        rows.push_back(std::move(row));
    }
    TableBlock::Row totals;
    totals.fill = heading.theme.light;
    const QStringList totalTexts = {QString(),
                                    QString(),
                                    loc("rpdfColTotalTax"),
                                    gstRateMoney(report.totalSaleTaxableAmount()),
                                    gstRateMoney(report.totalSaleTax()),
                                    gstRateMoney(report.totalPurchaseTaxableAmount()),
                                    gstRateMoney(report.totalPurchaseTax())};
    // The alignment is worked out from the index, not read from layout: cells 0 and 1 are blank
    // and left, cell 2 holds the label and is centred, and the money cells from 3 on are
    // right-aligned like the columns above them.
    for (qsizetype i = 0; i < totalTexts.size(); ++i) {
        const Align a = i < 2 ? L : i == 2 ? C : R;
        totals.cells.push_back({dataCell(totalTexts[i], true, a), a});
    }
    rows.push_back(std::move(totals));
    auto t = std::make_shared<TableBlock>(std::move(cols), std::move(rows), 0.5, lineColor());
    // The header row is not printed again when the table runs on to another page.
    t->repeatHeader(false);
    t->name = QStringLiteral("reportTable");
    auto duration = pdfkit::named(pdfkit::text(locFormat("rpd2DurationFrom", {dateText(report.fromDate), dateText(report.toDate)}),
                                               textStyle(11, true, darkText())),
                                  QStringLiteral("duration"));
    return {headerBlock(heading), pdfkit::space(15), duration, pdfkit::space(15), t};
}

} // namespace report_pdf
