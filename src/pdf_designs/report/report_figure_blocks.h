#pragma once

#include "pdf_designs/report/report_page_blocks.h"

#include <QDateTime>

#include <vector>

// The parts the one-day reports (day book, point of sale) and the spread summaries share: the
// header with its date line, the rows of figures spread over a box's width, and the look of the
// day tables.
namespace report_pdf {

// How a row of figures shares its free width: equal space before, between and after the figures
// (`evenly`), or equal space around each, half a space at both ends (`around`).
enum class Spread { evenly, around };

struct FigureLook {
    QColor labelColor;  // invalid: #8F9BB3
    QColor valueColor;  // of figures without a colour of their own; invalid: #222B45
    Spread spread = Spread::evenly;
};

// One figure: its label (10) over its bold value (12), centred on each other.
pdfkit::BlockPtr centredFigure(const SummaryItem& item, const FigureLook& look);
// Blocks at their own widths in one row, the free width spread between them, centred vertically.
pdfkit::BlockPtr spreadRow(std::vector<pdfkit::BlockPtr> items, Spread spread);

struct SpreadSummary {
    std::vector<std::vector<SummaryItem>> rows; // each row spread over the width, rows 8 apart
    bool withHeading = true;                    // "Total Summary" above the rows
    SummaryLook box;
    FigureLook figures;
    // A place of this width (none when 0) at the end of the last row, kept empty.
    double trailingSpace = 0;
};

// The summary box of spread rows (named "summary"; its figures "summaryItem").
pdfkit::BlockPtr spreadSummaryBox(const SpreadSummary& summary, const ReportTheme& theme);

// The summary of the one-day reports: no heading, the theme's light colour at full strength,
// padding 10, dark labels, values black unless they have a colour, equal space around each.
SpreadSummary daySummary(std::vector<std::vector<SummaryItem>> rows);

// The standard header, then 10 below it "Date: dd/MM/yyyy" (11, bold) at the left.
pdfkit::BlockPtr dayHeader(const PageHeading& heading, const QDateTime& date, const QString& name);

// The day tables: the header row on every page, columns sized to their content and scaled to
// the width, rows at least 25 high, cells padded 5.
TableLook dayTableLook(double headerSize = 9, double bodySize = 8);

} // namespace report_pdf
