#pragma once

#include "models/company_model.h"
#include "pdf_designs/kit/pdf_blocks.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The blocks most report pages are made of: the header with the company and the title badge, the
// report-information box, the table with its header row, the box that stands in for an empty
// table, and the summary box of labelled figures. Each takes its texts, sizes, paddings and fills
// as parameters, so a report's own look is a set of values, not a copy of a block.
namespace report_pdf {

// The two theme colours, copied from the application's colours when a build starts (the build
// may then run on a worker thread while the user switches the theme).
struct ReportTheme {
    QColor primary;
    QColor light;
    static ReportTheme current();
    // The light colour at an opacity (0.1 gives alpha 26).
    QColor lightAt(double opacity) const;
};

// A text style of the report fonts: size in points, weight and colour.
pdfkit::TextStyle textStyle(double size, bool bold, QColor color);

// Fixed report colours.
QColor darkText();   // #222B45
QColor greyText();   // #8F9BB3
QColor lineColor();  // #E3E8F0
QColor green();      // #43A047
QColor red();        // #D32F2F

// What every page starts with.
struct PageHeading {
    CompanyModel company;
    QString stateName; // empty: no state line
    QString title;     // the badge
    ReportTheme theme;
    double badgePaddingY = 12; // the title badge's inner space above and below the title
    double badgeGap = 10; // the least room between the company block and the badge
};

// Row of the company block (left) and the title badge (right).
pdfkit::BlockPtr headerBlock(const PageHeading& heading);
// "Report Information" over "Duration: <from> to <to>" (dates dd/MM/yyyy).
pdfkit::BlockPtr periodBox(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to, const ReportTheme& theme);
// "Report Information" over one line of the caller's (a report of one day).
pdfkit::BlockPtr informationBox(const QString& line, const ReportTheme& theme);
// The same box with several lines, 4 points apart.
pdfkit::BlockPtr informationBox(const QStringList& lines, const ReportTheme& theme);

// The look of a table's cells.
struct CellLook {
    double headerSize = 9;
    double bodySize = 8;
    bool bodyBold = false;
    double padX = 6;
    double padY = 6;
    double partySize = 8;    // the party cell's first line
    double partySubSize = 7; // its grey second line
    double headerPad = -1;   // the header cells' padding on every side (-1: as the body's)
    // The text keeps its lines left-aligned while the cell places the text block left, centred
    // or right (a wrapped text does not take the column's alignment).
    bool placedText = false;
    pdfkit::VAlign vAlign = pdfkit::VAlign::Center; // where the content stands in its row
};

struct ColumnSpec {
    QString header; // "\n" for a two-line header
    double flex = 1;
    pdfkit::Align headerAlign = pdfkit::Align::Left;
    pdfkit::Align bodyAlign = pdfkit::Align::Left;
    double fixed = -1; // a fixed width in points instead of the share
};

// One cell: padded text at the alignment, #222B45.
pdfkit::BlockPtr cell(const QString& text, double size, bool bold, pdfkit::Align align, const CellLook& look,
                      QColor color = QColor());
// The party cell: the business name when there is one, else the party name; the party name in grey
// under it when the business name differs from it.
pdfkit::BlockPtr partyCell(const std::optional<QString>& businessName, const QString& partyName, const CellLook& look);

// A body row of a table: one block per column.
using CellRow = std::vector<pdfkit::BlockPtr>;

struct TableLook {
    CellLook cells;
    bool repeatHeader = false; // the header row again on each continued page
    QColor headerFill;         // invalid: the theme's light colour
    bool contentWidths = false; // columns sized to their content and scaled to the width (flex unused)
    double minRowHeight = 0;    // of every row, the header included
    bool headerRow = true;      // false: body rows only (a table cut into pieces under one header)
    QColor evenFill, oddFill;   // body row fills by position from 0 (invalid: none)
    double lineWidth = 0.5;     // of every line of the table
    // Every column at least as wide as its widest word: amounts, dates and numbers never break.
    bool keepWords = false;
};

// The table over the content width: the header row (theme light fill) then the body rows.
std::shared_ptr<pdfkit::TableBlock> table(const std::vector<ColumnSpec>& columns, std::vector<CellRow> rows, const TableLook& look,
                                          const ReportTheme& theme);
// Body cells of one row from texts, each at its column's body alignment.
CellRow textRow(const std::vector<ColumnSpec>& columns, const QStringList& texts, const CellLook& look);

// The framed box with a grey message that stands in for a table without rows.
pdfkit::BlockPtr emptyBox(const QString& message);
// The unframed stand-in: the message's text block padded 20 on every side.
pdfkit::BlockPtr emptyMessage(pdfkit::BlockPtr text);
// A long table of small texts: the header again on each continued page, cells padded 4 and
// header cells 6.
TableLook runningTableLook(double headerSize, double bodySize);

struct SummaryItem {
    QString label;
    QString value;
    QColor valueColor; // invalid: #222B45
};

struct SummaryLook {
    QString heading;           // "Total Summary"
    double fillOpacity = 0.1;  // of the theme's light colour
    double padding = 6;
    double itemGap = 15;
    double lineGap = 8;
};

// The summary box: the heading, then the items (grey label over a bold value) in a wrapping run.
pdfkit::BlockPtr summaryBox(const std::vector<SummaryItem>& items, const SummaryLook& look, const ReportTheme& theme);
// The box frame the summary boxes share (fill, frame, rounded corners, padding) around any content.
pdfkit::BlockPtr summaryFrame(pdfkit::BlockPtr content, const SummaryLook& look, const ReportTheme& theme);

// The standard page: header, gap, information box, gap, the table (or the empty box), gap, the
// summary (nothing when it is null).
std::vector<pdfkit::BlockPtr> standardPage(pdfkit::BlockPtr header, pdfkit::BlockPtr information, pdfkit::BlockPtr tableOrEmpty,
                                           pdfkit::BlockPtr summary);

// Texts as the report pages print them.
QString amountText(double value);          // Utils::formatAmount: ₹1,23,456.50, -₹250.00
QString fixed2(double value);              // 1234.50 (no grouping)
QString dateText(const QDateTime& value);  // dd/MM/yyyy; empty when invalid
QString percentText(double value);         // 5.00%

} // namespace report_pdf
