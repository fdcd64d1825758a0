/*
 * Lays out one day's DayBookReport twice, as CSV text and as a worksheet, with the same summary,
 * the same ten columns and a closing Total row. Both functions walk report.entries in the order
 * given and share the small helpers and kTitles, so a column added to one needs the same change in
 * the other. Money out goes under Debit and money in under Credit. The totals are read from the
 * report and are not added up from the entries.
 */
#include "sheet_designs/report/day_book_sheet_design.h"

namespace report_sheets {

using sheets::CsvCell;
using sheets::figure;
using sheets::HAlign;
using sheets::Style;

namespace {

// A debit or credit of one entry: the amount when above zero, else "0.00".
QString debitCredit(double value)
{
    // Zero, a negative value and NaN all fail this test and come out as the plain text.
    return value > 0 ? sheets::amountText(value) : QStringLiteral("0.00");
}

// The worksheet's form of the same: zero shows as 0.00 without the sign.
const QString kDebitCreditFormat = QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;0.00");

// Shared by both outputs, so a party reads the same in the CSV and in the worksheet.
QString partyText(const DayBookTransactionItem& e)
{
    return sheets::customerLabel(e.partyName, e.businessName);
}

// Only an entry with no payment mode at all becomes Cash; one that is set but empty stays empty.
QString paymentModeOf(const DayBookTransactionItem& e)
{
    return e.paymentMode ? *e.paymentMode : QStringLiteral("Cash");
}

// One title for each cell of an entry row, in the same order; their count must agree with n in
// dayBookReportSheet.
const QStringList kTitles = {QStringLiteral("Date"),         QStringLiteral("Voucher Type"), QStringLiteral("Voucher No"),
                             QStringLiteral("Party Name"),   QStringLiteral("Description"),  QStringLiteral("Payment Mode"),
                             QStringLiteral("Bill Amount"),  QStringLiteral("Debit"),        QStringLiteral("Credit"),
                             QStringLiteral("Balance")};


void amountCell(sheets::Sheet& sheet, int row, int column, double value, const QString& format = sheets::kAmountFormat)
{
    sheet.setNumber(row, column, value);
    sheet.style(row, column, [&format](Style& s) { s.numberFormat = format; });
}

} // namespace

void dayBookReportCsv(const sheets::SheetContext& context, const DayBookReport& report, sheets::CsvText& out)
{
    // Starts afresh with every cell quoted, so text already in out is dropped.
    out = sheets::CsvText(true);
    sheets::csvCompanyLines(out, context, context.company.businessName, QStringLiteral(": "));
    out.line(QStringLiteral("Day Book Report"));
    out.line(QStringLiteral("Date: ") + sheets::dateText(report.date));
    out.emptyLine();
    out.line(QStringLiteral("Summary"));
    // The net of the day: 500 in and 200 out gives 300, and more out than in gives a negative
    // amount.
    out.row({QStringLiteral("Total Amount"), figure(sheets::amountText(report.totalMoneyIn - report.totalMoneyOut))});
    out.row({QStringLiteral("Total Money In"), figure(sheets::amountText(report.totalMoneyIn))});
    out.row({QStringLiteral("Total Money Out"), figure(sheets::amountText(report.totalMoneyOut))});
    out.emptyLine();
    out.titles(kTitles);
    for (const DayBookTransactionItem& e : report.entries)
        out.row({figure(sheets::dateText(e.date)), e.voucherType, e.voucherNo, partyText(e), e.voucherType + QStringLiteral(" Transaction"),
                 paymentModeOf(e), figure(sheets::amountText(e.billAmount)), figure(debitCredit(e.moneyOut)), figure(debitCredit(e.moneyIn)),
                 figure(sheets::amountText(e.totalAmount))});
    out.emptyLine();
    // Five empty cells put the label under Payment Mode and the empty seventh skips Bill Amount,
    // so the sums land under Debit and Credit.
    out.row({QString(), QString(), QString(), QString(), QString(), figure(QStringLiteral("Total")), QString(),
             figure(sheets::amountText(report.totalMoneyOut)), figure(sheets::amountText(report.totalMoneyIn)), QString()});
}

// Rows are fixed down to the titles in row 14; the entries start in row 15 and the Total row
// follows the last of them. Three entries fill rows 15 to 17 and put the total in row 18; with no
// entries it stands in row 15.
void dayBookReportSheet(const sheets::SheetContext& context, const DayBookReport& report, sheets::Sheet& sheet)
{
    constexpr int n = 10;
    sheet.name = QStringLiteral("Day Book");
    sheets::xlsxHeader(sheet, context,
                       {.columns = n,
                        .title = QStringLiteral("Day Book Report"),
                        .periodLine = QStringLiteral("Date: ") + sheets::dateText(report.date),
                        .periodGap = 2,
                        .stamp = false});
    // No generated-on line: the summary starts in row 8.
    sheet.setText(8, 1, QStringLiteral("Summary"));
    sheet.style(8, 1, [](Style& s) {
        s.size = 12;
        s.bold = true;
    });
    sheet.setText(9, 1, QStringLiteral("Total Amount:"));
    amountCell(sheet, 9, 2, report.totalMoneyIn - report.totalMoneyOut);
    sheet.setText(10, 1, QStringLiteral("Total Money In:"));
    amountCell(sheet, 10, 2, report.totalMoneyIn);
    sheet.setText(11, 1, QStringLiteral("Total Money Out:"));
    amountCell(sheet, 11, 2, report.totalMoneyOut);

    sheets::xlsxHeaderRow(sheet, 14, kTitles);
    sheet.styleRange(14, 1, 14, n, [](Style& s) { s.size = 11; });
    int row = 15;
    for (const DayBookTransactionItem& e : report.entries) {
        if (e.date.isValid())
            sheet.setDate(row, 1, e.date.date());
        else
            sheet.setText(row, 1, QString());
        sheet.setText(row, 2, e.voucherType);
        sheet.setText(row, 3, e.voucherNo);
        sheet.setText(row, 4, partyText(e));
        sheet.style(row, 4, [](Style& s) { s.wrap = true; });
        sheet.setText(row, 5, e.voucherType + QStringLiteral(" Transaction"));
        sheet.setText(row, 6, paymentModeOf(e));
        amountCell(sheet, row, 7, e.billAmount);
        amountCell(sheet, row, 8, e.moneyOut, kDebitCreditFormat);
        amountCell(sheet, row, 9, e.moneyIn, kDebitCreditFormat);
        amountCell(sheet, row, 10, e.totalAmount);
        sheet.styleRange(row, 1, row, n, [](Style& s) { sheets::thinBlackBorder(s); });
        ++row;
    }
    sheet.setText(row, 1, QStringLiteral("Total"));
    // The label spans the seven columns before Debit, so its right alignment sets it beside the
    // totals.
    sheet.merge(row, 1, row, 7);
    sheet.style(row, 1, [](Style& s) {
        s.bold = true;
        s.align = HAlign::right;
    });
    amountCell(sheet, row, 8, report.totalMoneyOut);
    amountCell(sheet, row, 9, report.totalMoneyIn);
    sheet.styleRange(row, 8, row, 9, [](Style& s) { s.bold = true; });
    sheet.setText(row, 10, QString());
    sheet.styleRange(row, 1, row, n, [](Style& s) { sheets::thinBlackBorder(s); });
    sheets::fontPass(sheet, n, QStringLiteral("Arial"));
    sheets::fitColumns(sheet, n);
}

} // namespace report_sheets
