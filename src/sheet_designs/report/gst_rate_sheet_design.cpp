/*
 * Lays out tax figures per tax and rate, with the bill numbers behind them, as CSV text or as a
 * worksheet. Both functions take the column titles, company name, rate text and period line from
 * the same helpers, so the wording agrees between the formats. The line figures come from the rate
 * items and the last row from the report's own totals; nothing is added up here. The worksheet
 * counts its rows downwards, since the company block above the table varies in height.
 */
#include "sheet_designs/report/gst_rate_sheet_design.h"

#include "sheet_designs/report/sheet_table.h"

namespace report_sheets {

using sheets::figure;

namespace {

// The order is the column order of both formats. The cells are written by position, so a change
// here needs the same change in the CSV rows, in the worksheet's column numbers and in its n of 7.
const QStringList kTitles = {QStringLiteral("Invoice No."),        QStringLiteral("Tax name"),
                             QStringLiteral("Rate"),               QStringLiteral("Sale Taxable Amount"),
                             QStringLiteral("Total Tax in"),       QStringLiteral("Purchase/Expense Taxable Amount"),
                             QStringLiteral("Total Tax Out")};

// Shows 1234.5 as ₹1,234.50 while the cell keeps a plain number that formulas can use.
const QString kRupeeFormat = QStringLiteral("\"₹\"#,##0.00");

// The company's own name, else its business name.
QString companyName(const CompanyModel& c)
{
    return c.name && !c.name->isEmpty() ? *c.name : c.businessName;
}

// Turns a missing value into an empty string, so one isEmpty test covers both cases. Where that
// test finds text, the optional holds a value and can be dereferenced.
QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

// Joins all the bill numbers for the CSV cell; a rate without bills shows "-" instead of a blank.
QString invoicesOf(const GstRateItem& item)
{
    return item.invoiceNumbers.isEmpty() ? QStringLiteral("-") : item.invoiceNumbers.join(QStringLiteral(", "));
}

// One decimal and a percent sign: 18 gives "18.0%" and 2.5 gives "2.5%". The result is text, in
// the worksheet as well.
QString rateText(double rate)
{
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

QString periodOf(const GstRateReport& report)
{
    return QStringLiteral("Duration: From ") + sheets::dateText(report.fromDate) + QStringLiteral(" to ") + sheets::dateText(report.toDate);
}

} // namespace

void gstRateCsv(const sheets::SheetContext& context, const GstRateReport& report, sheets::CsvText& out)
{
    // Starts from a fresh text, so whatever the caller had in out is dropped.
    out = sheets::CsvText(true);
    sheets::csvCompanyLines(out, context, companyName(context.company));
    out.line(QStringLiteral("GST Rate Report"));
    out.emptyLine();
    out.line(periodOf(report));
    out.emptyLine();
    // Fixed titles, rates and amounts go through figure, while bill numbers and tax names, which
    // come from the data, are passed as plain strings. Keep that split when adding a cell.
    std::vector<sheets::CsvCell> header;
    for (const QString& t : kTitles)
        header.push_back(figure(t));
    out.row(header);
    for (const GstRateItem& item : report.rateItems)
        out.row({invoicesOf(item), item.taxName, figure(rateText(item.rate)), figure(sheets::plainText(item.saleTaxableAmount())),
                 figure(sheets::plainText(item.saleTax())), figure(sheets::plainText(item.purchaseTaxableAmount())),
                 figure(sheets::plainText(item.purchaseTax()))});
    // The label stands in the third column, under Rate, so the four totals fall under their own
    // titles.
    out.row({QString(), QString(), figure(QStringLiteral("Total Tax")), figure(sheets::plainText(report.totalSaleTaxableAmount())),
             figure(sheets::plainText(report.totalSaleTax())), figure(sheets::plainText(report.totalPurchaseTaxableAmount())),
             figure(sheets::plainText(report.totalPurchaseTax()))});
}

void gstRateSheet(const sheets::SheetContext& context, const GstRateReport& report, Sheet& sheet)
{
    // Must equal the number of titles, as it sets the width of the merged lines, the borders and
    // the column fitting.
    constexpr int n = 7;
    const CompanyModel& c = context.company;
    // Writes one centred line across the full table width; the text goes into the first cell of
    // the merged range.
    const auto merged = [&sheet](int row, const QString& text) {
        sheet.setText(row, 1, text);
        sheet.merge(row, 1, row, n);
        sheet.style(row, 1, [](Style& s) { s.align = HAlign::centre; });
    };
    merged(1, companyName(c));
    sheet.style(1, 1, [](Style& s) {
        s.size = 16;
        s.bold = true;
    });
    // The next free row under the company name. It moves on only for a line that is really
    // written, so missing details leave no gaps.
    int row = 2;
    if (!known(c.location).isEmpty())
        merged(row++, *c.location);
    if (!context.stateName.isEmpty())
        merged(row++, context.stateName);
    if (!known(c.phoneNo).isEmpty())
        merged(row++, QStringLiteral("Phone: ") + *c.phoneNo);
    if (!known(c.gstin).isEmpty())
        merged(row++, QStringLiteral("GSTIN: ") + *c.gstin);
    // Skips one row after the company block. With no details row is 2, which puts the title in row
    // 3, the period in 5, the header in 7 and the first item in 8. With all four details the title
    // is in row 7 and the first item in 12.
    const int title = row + 1;
    merged(title, QStringLiteral("GST Rate Report"));
    sheet.style(title, 1, [](Style& s) {
        s.size = 14;
        s.bold = true;
    });
    merged(title + 2, periodOf(report));
    const int header = title + 4;
    for (int i = 0; i < kTitles.size(); ++i)
        sheet.setText(header, i + 1, kTitles[i]);
    sheet.styleRange(header, 1, header, n, [](Style& s) {
        s.bold = true;
        s.fill = QStringLiteral("#D3D3D3");
        s.align = HAlign::centre;
        sheets::thinBlackBorder(s);
    });
    const auto money = [&sheet](int r, int column, double value) {
        sheet.setNumber(r, column, value);
        sheet.style(r, column, [](Style& s) {
            s.numberFormat = kRupeeFormat;
            s.align = HAlign::right;
        });
    };
    int r = header + 1;
    // With no items the loop is skipped and the totals land directly under the header.
    for (const GstRateItem& item : report.rateItems) {
        // A year of bills makes a long list: the cell keeps the numbers that fit and says how
        // many are left out.
        if (item.invoiceNumbers.isEmpty())
            sheet.setText(r, 1, invoicesOf(item));
        else
            sheet.setList(r, 1, item.invoiceNumbers, QStringLiteral(", "));
        sheet.style(r, 1, [](Style& s) { s.align = HAlign::centre; });
        sheet.setText(r, 2, item.taxName);
        sheet.setText(r, 3, rateText(item.rate));
        sheet.style(r, 3, [](Style& s) { s.align = HAlign::centre; });
        money(r, 4, item.saleTaxableAmount());
        money(r, 5, item.saleTax());
        money(r, 6, item.purchaseTaxableAmount());
        money(r, 7, item.purchaseTax());
        // Adds the border after the cells have their formats; the lambda touches nothing but the
        // border, so alignment and number format are left as set.
        sheet.styleRange(r, 1, r, n, [](Style& s) { sheets::thinBlackBorder(s); });
        ++r;
    }
    // The first two cells become one blank cell, which keeps the label in the third column as in
    // the CSV.
    sheet.setText(r, 1, QString());
    sheet.merge(r, 1, r, 2);
    sheet.setText(r, 3, QStringLiteral("Total Tax"));
    sheet.style(r, 3, [](Style& s) { s.align = HAlign::centre; });
    money(r, 4, report.totalSaleTaxableAmount());
    money(r, 5, report.totalSaleTax());
    money(r, 6, report.totalPurchaseTaxableAmount());
    money(r, 7, report.totalPurchaseTax());
    sheet.styleRange(r, 1, r, n, [](Style& s) {
        s.bold = true;
        s.fill = QStringLiteral("#E0E0E0");
        sheets::thinBlackBorder(s);
    });
    // Has to follow the range style above, which has just made this cell bold.
    sheet.style(r, 1, [](Style& s) { s.bold = false; });
    // Stays last so that the totals row is in place when the columns are fitted.
    sheets::fitColumns(sheet, n);
}

} // namespace report_sheets
