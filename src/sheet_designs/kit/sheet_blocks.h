#pragma once

#include "models/company_model.h"
#include "sheet_designs/kit/csv_text.h"
#include "sheet_designs/kit/sheet_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the report spreadsheets share: the texts of figures and dates, the company header of
// either format, the table header row, the font pass over the used range and the column widths.
namespace sheets {

// What a design is given besides its rows.
struct SheetContext {
    CompanyModel company;
    QString stateName;
    QDateTime now; // local time of the export ("Generated on ...")
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // The theme's colours as "#RRGGBB", read when the export starts (designs that follow the theme).
    QString themePrimary = QStringLiteral("#2F80ED");
    QString themeLight = QStringLiteral("#E8F1FD");
};

// Number formats of figure cells.
inline const QString kAmountFormat = QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00");
inline const QString kPlainAmountFormat = QStringLiteral("#,##0.00");
inline const QString kQuantityFormat = QStringLiteral("0.00");
inline const QString kRateFormat = QStringLiteral("0.00\"%\"");
inline const QString kCountFormat = QStringLiteral("0");
inline const QString kDateFormat = QStringLiteral("dd/mm/yyyy");

// Texts: "₹1,23,456.78" (Indian grouping), "12.00", "18.00%", "05/01/2025"; a value that is not
// finite is "NaN".
QString amountText(double value);
QString plainText(double value);
QString percentText(double value);
QString dateText(const QDateTime& value);
QString dateText(const std::optional<QDateTime>& value);
// "Duration: 01/04/2026 to 30/04/2026" (empty dates stay empty).
QString durationLine(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
// "Generated on Jan 05,2025 at 09:07".
QString generatedOnLine(const QDateTime& now);

// The customer of a row: the business name over the party's name in brackets when they differ.
QString customerLabel(const QString& partyName, const std::optional<QString>& businessName);

// The CSV company header: business name, location, state, phone, e-mail and GSTIN (those known),
// an empty line, the title, an empty line, the period line (when given), the generated-on line and
// an empty line.
// The company's lines under `name` (location, state, phone, e-mail, GSTIN, each only when known)
// and an empty line; `separator` stands between a label and its value.
void csvCompanyLines(CsvText& out, const SheetContext& context, const QString& name, const QString& separator = QStringLiteral(" : "));
void csvHeader(CsvText& out, const SheetContext& context, const QString& title, const QString& periodLine);

struct XlsxHeading {
    int columns = 1;
    QString title;
    QString periodLine;
    QString emailJoin = QStringLiteral(" Email : ");
    QStringList companyLines; // rows between the name and the phone row (merged, 10 centred)
    int periodGap = 3;        // rows from the title down to the period line
    bool stamp = true;        // the generated-on line under the period line, then an empty cell
};
// The worksheet header: row 1 the business name (merged, 16 bold centred), the company lines,
// the phone and e-mail row (merged, 10 centred), one row further down the title (merged, 14
// bold centred, thin black border), the period line (11 bold), the generated-on line (10
// italic) and an empty cell. Standard: title in row 4, period A7, stamp A8, empty A9. Returns
// the row after the empty cell, where the table header row goes (10 in the standard).
int xlsxHeader(Sheet& sheet, const SheetContext& context, const XlsxHeading& heading);

// A table header row: grey fill, bold, centred both ways, thin black border.
void xlsxHeaderRow(Sheet& sheet, int row, const QStringList& titles);

// Cell styles the designs use.
void thinBlackBorder(Style& s);

// The font pass over the used range, columns 1 to `columns` (size 0 / indent 0: left as set).
void fontPass(Sheet& sheet, int columns, const QString& font, double size = 0, int indent = 0);
// Column widths in characters or in pixels from column 1 on; or each column fitted to the
// used range.
void widthsInCharacters(Sheet& sheet, const std::vector<double>& widths);
void widthsInPixels(Sheet& sheet, const std::vector<int>& widths);
void fitColumns(Sheet& sheet, int columns);

} // namespace sheets
