/*
 * Turns amounts, dates and company data into display texts and lays them out as the top of a
 * report, either as CSV lines or as worksheet rows. xlsxHeader works out its rows from the heading
 * it is given and returns the row where the caller goes on. The font and width helpers act on what
 * the sheet already holds, so fontPass and fitColumns belong after the last row is filled, with
 * the font set before the columns are measured.
 */
#include "sheet_designs/kit/sheet_blocks.h"

#include "models/reports_model/party_shown_name.h"
#include "utils/utills.h"

#include <QLocale>

#include <cmath>

namespace sheets {

QString amountText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NaN");
    return Utils::formatAmount(value);
}

QString plainText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NaN");
    return QString::number(value, 'f', 2);
}

QString percentText(double value)
{
    // The value already counts in percent: 18 gives "18.00%", and 0.18 would give "0.18%".
    return plainText(value) + QLatin1Char('%');
}

QString dateText(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dateText(const std::optional<QDateTime>& value)
{
    return value ? dateText(*value) : QString();
}

QString durationLine(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    return QStringLiteral("Duration: ") + dateText(from) + QStringLiteral(" to ") + dateText(to);
}

QString generatedOnLine(const QDateTime& now)
{
    // A fixed locale keeps the month name in English whatever language the system uses.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Generated on ") + english.toString(now.date(), QStringLiteral("MMM dd,yyyy")) + QStringLiteral(" at ")
           + now.time().toString(QStringLiteral("HH:mm"));
}

QString customerLabel(const QString& partyName, const std::optional<QString>& businessName)
{
    if (!hasBusinessName(businessName))
        return partyName;
    // Party Asha with the business Blue Shop gives two lines, "Blue Shop" over "(Asha)"; equal
    // names are shown once. The line feed makes a CSV cell quoted.
    if (*businessName != partyName)
        return *businessName + QStringLiteral("\n(") + partyName + QLatin1Char(')');
    return *businessName;
}

namespace {

// Treats an absent text like an empty one. A result that is not empty also proves the optional
// holds a value, which the dereferences below rely on.
QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

} // namespace

void csvCompanyLines(CsvText& out, const SheetContext& context, const QString& name, const QString& separator)
{
    const CompanyModel& c = context.company;
    out.line(name);
    if (!known(c.location).isEmpty())
        out.line(*c.location);
    if (!context.stateName.isEmpty())
        out.line(context.stateName);
    if (!known(c.phoneNo).isEmpty())
        out.line(QStringLiteral("Phone no") + separator + *c.phoneNo);
    if (!known(c.email).isEmpty())
        out.line(QStringLiteral("Email") + separator + *c.email);
    if (!known(c.gstin).isEmpty())
        out.line(QStringLiteral("GSTIN") + separator + *c.gstin);
    out.emptyLine();
}

void csvHeader(CsvText& out, const SheetContext& context, const QString& title, const QString& periodLine)
{
    csvCompanyLines(out, context, context.company.businessName);
    out.line(title);
    out.emptyLine();
    if (!periodLine.isEmpty())
        out.line(periodLine);
    out.line(generatedOnLine(context.now));
    out.emptyLine();
}

void thinBlackBorder(Style& s)
{
    s.border = true;
    s.borderColour = QStringLiteral("#000000");
}

int xlsxHeader(Sheet& sheet, const SheetContext& context, const XlsxHeading& heading)
{
    const CompanyModel& c = context.company;
    // With at least one column the last column never falls before the first; for a single column
    // merge() does nothing and the text stays in a plain cell.
    const int n = std::max(1, heading.columns);
    // Only the first cell is styled, because a merged range is written with the style of its first
    // cell.
    const auto mergedLine = [&](int row, const QString& text, const std::function<void(Style&)>& style) {
        sheet.setText(row, 1, text);
        sheet.merge(row, 1, row, n);
        sheet.style(row, 1, style);
    };
    mergedLine(1, c.businessName, [](Style& s) {
        s.size = 16;
        s.bold = true;
        s.align = HAlign::centre;
    });
    const auto small = [](Style& s) {
        s.size = 10;
        s.align = HAlign::centre;
    };
    // Two company lines put the phone row at 4 and the title at 6; with a gap of 3 the period line
    // is in row 9, the stamp in 10, the empty cell in 11, and 12 is returned.
    int row = 2;
    for (const QString& line : heading.companyLines)
        mergedLine(row++, line, small);
    QString contact = QStringLiteral("Phone no : ") + known(c.phoneNo);
    if (!known(c.email).isEmpty())
        contact += heading.emailJoin + *c.email;
    mergedLine(row, contact, small);
    const int title = row + 2;
    mergedLine(title, heading.title, [](Style& s) {
        s.size = 14;
        s.bold = true;
        s.align = HAlign::centre;
        thinBlackBorder(s);
    });
    // The period row is reserved even when its text is empty, so the rows below do not move up.
    const int period = title + heading.periodGap;
    if (!heading.periodLine.isEmpty()) {
        sheet.setText(period, 1, heading.periodLine);
        sheet.style(period, 1, [](Style& s) {
            s.size = 11;
            s.bold = true;
        });
    }
    if (!heading.stamp)
        return period + 1;
    sheet.setText(period + 1, 1, generatedOnLine(context.now));
    sheet.style(period + 1, 1, [](Style& s) {
        s.size = 10;
        s.italic = true;
    });
    // An empty text still creates the cell, so this row belongs to the used range even when no
    // table follows.
    sheet.setText(period + 2, 1, QString());
    return period + 3;
}

void xlsxHeaderRow(Sheet& sheet, int row, const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i)
        sheet.setText(row, i + 1, titles[i]);
    sheet.styleRange(row, 1, row, int(titles.size()), [](Style& s) {
        s.fill = QStringLiteral("#D3D3D3");
        s.bold = true;
        s.align = HAlign::centre;
        s.vCentre = true;
        thinBlackBorder(s);
    });
}

void fontPass(Sheet& sheet, int columns, const QString& font, double size, int indent)
{
    // Cells of the range that do not exist yet are created and get the font too. A size above 0
    // replaces the sizes xlsxHeader set for the name and the title as well.
    sheet.styleRange(1, 1, sheet.lastRow(), columns, [&](Style& s) {
        s.font = font;
        if (size > 0)
            s.size = size;
        if (indent > 0)
            s.indent = indent;
    });
}

void widthsInCharacters(Sheet& sheet, const std::vector<double>& widths)
{
    for (std::size_t i = 0; i < widths.size(); ++i)
        sheet.setColumnWidth(int(i) + 1, widths[i]);
}

void widthsInPixels(Sheet& sheet, const std::vector<int>& widths)
{
    for (std::size_t i = 0; i < widths.size(); ++i)
        sheet.setColumnWidthPixels(int(i) + 1, widths[i]);
}

void fitColumns(Sheet& sheet, int columns)
{
    // Measuring starts at row 1, so the period and generated-on lines, which are not merged, count
    // towards the width of column 1.
    for (int c = 1; c <= columns; ++c)
        sheet.fitColumn(c, 1, sheet.lastRow());
}

} // namespace sheets
