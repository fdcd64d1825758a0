/*
 * Builds the summary boxes whose figures are spread over the width, and the shared header and
 * table look of the one-day reports. spreadSummaryBox turns each row of items into centred
 * figures, lets spreadRow place them and wraps the lines in summaryFrame. daySummary only fills in
 * the settings for such a box; the caller still passes the result to spreadSummaryBox to get a
 * block.
 */
#include "pdf_designs/report/report_figure_blocks.h"

#include "generated/app_localizations.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

BlockPtr centredFigure(const SummaryItem& item, const FigureLook& look)
{
    const QColor label = look.labelColor.isValid() ? look.labelColor : greyText();
    // The item's own colour wins, then the look's, then the dark default. A default-made QColor is
    // invalid and so counts as not set.
    const QColor value = item.valueColor.isValid() ? item.valueColor : look.valueColor.isValid() ? look.valueColor : darkText();
    auto one = pdfkit::column({pdfkit::text(item.label, textStyle(10, false, label), Align::Center), pdfkit::space(4, 0),
                               pdfkit::text(item.value, textStyle(12, true, value), Align::Center)},
                              0, Align::Center);
    one->name = QStringLiteral("summaryItem");
    return one;
}

BlockPtr spreadRow(std::vector<BlockPtr> items, Spread spread)
{
    // The gaps between items weigh 1 and the ends 1 or a half. Three items with 120 of free width
    // get four spaces of 30 when spread evenly, otherwise 20 at the ends and 40 between.
    const double end = spread == Spread::evenly ? 1.0 : 0.5;
    std::vector<pdfkit::RowBlock::Item> out{{pdfkit::space(0), end, -1}};
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.push_back({pdfkit::space(0), 1, -1});
        out.push_back({std::move(items[i]), 0, -1});
    }
    out.push_back({pdfkit::space(0), end, -1});
    return std::make_shared<pdfkit::RowBlock>(std::move(out), 0, pdfkit::VAlign::Center);
}

BlockPtr spreadSummaryBox(const SpreadSummary& summary, const ReportTheme& theme)
{
    std::vector<BlockPtr> lines;
    if (summary.withHeading) {
        // An empty heading falls back to the standard title; to have no title at all, withHeading
        // must be false.
        lines.push_back(pdfkit::text(summary.box.heading.isEmpty() ? loc("rpdfTotalSummary") : summary.box.heading,
                                     textStyle(14, true, darkText())));
        lines.push_back(pdfkit::space(8));
    }
    for (size_t r = 0; r < summary.rows.size(); ++r) {
        if (r > 0)
            lines.push_back(pdfkit::space(8));
        std::vector<BlockPtr> figures;
        for (const SummaryItem& item : summary.rows[r])
            figures.push_back(centredFigure(item, summary.figures));
        // The extra space joins the last row as one more item, so it also gets a gap before it and
        // moves the figures of that row to the left.
        if (r + 1 == summary.rows.size() && summary.trailingSpace > 0)
            figures.push_back(pdfkit::space(0, summary.trailingSpace));
        lines.push_back(spreadRow(std::move(figures), summary.figures.spread));
    }
    // One row without a heading is the box's content itself.
    BlockPtr content = lines.size() == 1 ? lines.front() : pdfkit::column(std::move(lines));
    return summaryFrame(std::move(content), summary.box, theme);
}

// The rows are moved in; for the rest it sets a full fill, padding of 10, no heading, and black
// values for items without a colour of their own.
SpreadSummary daySummary(std::vector<std::vector<SummaryItem>> rows)
{
    SpreadSummary s;
    s.rows = std::move(rows);
    s.withHeading = false;
    s.box.fillOpacity = 1.0;
    s.box.padding = 10;
    s.figures = {darkText(), Qt::black, Spread::around};
    return s;
}

// The given name goes on the whole block, while the date line inside has its own fixed name, so
// both can be told apart.
BlockPtr dayHeader(const PageHeading& heading, const QDateTime& date, const QString& name)
{
    return pdfkit::named(
        pdfkit::column({headerBlock(heading), pdfkit::space(10),
                        pdfkit::named(pdfkit::text(locFormat("rpdfDateLine", {dateText(date)}), textStyle(11, true, darkText())),
                                      QStringLiteral("dateLine"))}),
        name);
}

// Only the two text sizes vary between callers; padding, row height and the repeated header are
// fixed here for all of them.
TableLook dayTableLook(double headerSize, double bodySize)
{
    TableLook look;
    look.repeatHeader = true;
    look.contentWidths = true;
    look.minRowHeight = 25;
    look.cells.padX = 5;
    look.cells.padY = 5;
    look.cells.headerSize = headerSize;
    look.cells.bodySize = bodySize;
    return look;
}

} // namespace report_pdf
