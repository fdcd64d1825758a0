/*
 * Writes the party report and the party statement, each once as CSV lines and once as worksheet
 * cells, from rows that arrive ready made. Both versions of the party report take their totals
 * from sumsOf, which splits each balance into a receivable and a payable side, so the two files
 * agree. Both versions of the statement add up debit and credit while they walk the entries and
 * take the closing balance from the last one. Cells are placed by fixed column numbers that must
 * agree with the title lists, and the styling of the data ranges follows the data because its last
 * row depends on how many lines were written.
 */
#include "sheet_designs/report/party_sheet_designs.h"

#include "models/stored_codes.h"
#include "sheet_designs/report/sheet_table.h"

namespace report_sheets {

using sheets::CsvCell;
using sheets::figure;

namespace {

// Keeps a column from looking forgotten: an empty text shows as "-". A text of blanks is not empty
// and stays as it is.
QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Tests only whether a value is present. An optional that holds an empty text gives that empty
// text back, not the "-" of the overload above.
QString orDash(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("-");
}


// The company lines of both CSV files.
void companyLines(sheets::CsvText& out, const sheets::SheetContext& context)
{
    sheets::csvCompanyLines(out, context, context.company.businessName);
}

// The field order matters: sumsOf fills this struct from a braced list, and as all the fields are
// doubles, a swapped pair would compile and show sums under the wrong titles.
struct PartySums {
    double sales = 0, purchases = 0, receivable = 0, payable = 0;
};

// Balance code 1 puts the whole balance on the receivable side, code 2 on the payable side in
// payableOf, and any other code gives 0 in both. A party with code 1 and a balance of 250 gives
// 250 here and 0 there, so no balance is counted twice.
double receivableOf(const PartyReport& p)
{
    return p.typeOfBalance == 1 ? p.totalBalance : 0.0;
}

double payableOf(const PartyReport& p)
{
    return p.typeOfBalance == 2 ? p.totalBalance : 0.0;
}

// Adds the raw values and splits the balances with the same two helpers that fill the rows, so a
// total can't follow another rule than its column.
PartySums sumsOf(const std::vector<PartyReport>& parties)
{
    PartySums s;
    for (const PartyReport& p : parties) {
        s.sales += p.totalSales;
        s.purchases += p.totalPurchases;
        s.receivable += receivableOf(p);
        s.payable += payableOf(p);
    }
    // Rounds once, on the finished sum. Two sales of 0.004 add up to 0.008 and give 0.01, while
    // rounding each of them first would give 0.
    const auto paise = [](double v) { return std::round(v * 100) / 100; };
    return {paise(s.sales), paise(s.purchases), paise(s.receivable), paise(s.payable)};
}

// Twelve titles in column order. The CSV row, the worksheet's column numbers and its constant n
// all rely on this order and count, so a new column has to be added in each of them.
const QStringList kPartyTitles = {QStringLiteral("Sr No"),          QStringLiteral("Party Name"),     QStringLiteral("Type"),
                                  QStringLiteral("GST No"),         QStringLiteral("State"),          QStringLiteral("City"),
                                  QStringLiteral("Mobile No"),      QStringLiteral("Email"),          QStringLiteral("Total Sale (₹)"),
                                  QStringLiteral("Total Purchase (₹)"), QStringLiteral("Outstanding Receivable (₹)"),
                                  QStringLiteral("Outstanding Payable (₹)")};

// Eleven titles in column order, shared by both statement versions; the cells of each entry and
// the "Total" label are placed to match them.
const QStringList kStatementTitles = {QStringLiteral("Sr No"),       QStringLiteral("Date"),          QStringLiteral("Particulars"),
                                      QStringLiteral("Voucher Type"), QStringLiteral("Voucher No"),   QStringLiteral("GST No"),
                                      QStringLiteral("Debit (₹)"),   QStringLiteral("Credit (₹)"),    QStringLiteral("Balance (₹)"),
                                      QStringLiteral("Payment Mode"), QStringLiteral("Payment Ref no")};

// A debit or credit that is not above zero shows "-".
const QString kDashForZeroFormat = QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;\"-\"");

// Sets the number first and the format after it, so the cell keeps its full value and only the
// display is cut to the format's decimals.
void amount(Sheet& sheet, int row, int column, double value, const QString& format = sheets::kAmountFormat)
{
    sheet.setNumber(row, column, value);
    sheet.style(row, column, [&format](Style& s) { s.numberFormat = format; });
}

void titlesRow(Sheet& sheet, int row, const QStringList& titles, const QString& fill)
{
    sheets::xlsxHeaderRow(sheet, row, titles);
    // Runs after xlsxHeaderRow so that the fill and size given here replace whatever that call
    // set. The range is as wide as the title list.
    sheet.styleRange(row, 1, row, int(titles.size()), [&fill](Style& s) {
        s.fill = fill;
        s.size = 11;
    });
}

} // namespace

void partyReportCsv(const sheets::SheetContext& context, const std::optional<QString>& filter, const std::vector<PartyReport>& parties,
                    sheets::CsvText& out)
{
    companyLines(out, context);
    out.line(QStringLiteral("Party Report"));
    // Without a filter the line is left out altogether, so the lines below it move up by one.
    if (filter)
        out.line(QStringLiteral("Filter: ") + *filter);
    out.line(QStringLiteral("Generated on: ") + context.now.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    out.emptyLine();
    out.titles(kPartyTitles);
    for (std::size_t i = 0; i < parties.size(); ++i) {
        const PartyReport& p = parties[i];
        // Texts that come from the data, such as the name and the GST number, go in as plain
        // cells, while texts made here go through figure. State, city and email are a fixed "-",
        // which keeps the cells in step with the titles.
        out.row({figure(QString::number(i + 1)), sheets::customerLabel(p.name, p.businessName),
                 figure(p.type == PartyType::customer ? QStringLiteral("Customer") : QStringLiteral("Supplier")), orDash(p.gstin), figure(QStringLiteral("-")),
                 figure(QStringLiteral("-")), orDash(p.mobileNo), figure(QStringLiteral("-")), figure(sheets::amountText(p.totalSales)),
                 figure(sheets::amountText(p.totalPurchases)), figure(sheets::amountText(receivableOf(p))),
                 figure(sheets::amountText(payableOf(p)))});
    }
    const PartySums s = sumsOf(parties);
    out.emptyLine();
    // Seven empty cells put "Total" in column 8, so that the four sums fall under columns 9 to 12,
    // the amounts they belong to.
    out.row({QString(), QString(), QString(), QString(), QString(), QString(), QString(), figure(QStringLiteral("Total")),
             figure(sheets::amountText(s.sales)), figure(sheets::amountText(s.purchases)), figure(sheets::amountText(s.receivable)),
             figure(sheets::amountText(s.payable))});
    out.emptyLine();
    out.line(QStringLiteral("Summary"));
    out.row({QStringLiteral("Total Parties"), figure(QString::number(parties.size()))});
    out.row({QStringLiteral("Total Sales"), figure(sheets::amountText(s.sales))});
    out.row({QStringLiteral("Total Purchases"), figure(sheets::amountText(s.purchases))});
    out.row({QStringLiteral("Total Receivable"), figure(sheets::amountText(s.receivable))});
    out.row({QStringLiteral("Total Payable"), figure(sheets::amountText(s.payable))});
}

void partyReportSheet(const sheets::SheetContext& context, const std::optional<QString>& filter, const std::vector<PartyReport>& parties,
                      Sheet& sheet)
{
    constexpr int n = 12;
    sheet.name = QStringLiteral("Party Report");
    // With a filter its line stands in A6 and the stamp in A7; without, the stamp in A6.
    sheets::xlsxHeader(sheet, context,
                       {.columns = n,
                        .title = sheet.name,
                        .periodLine = filter ? QStringLiteral("Filter: ") + *filter : QString(),
                        .periodGap = filter ? 2 : 1});
    titlesRow(sheet, 9, kPartyTitles, QStringLiteral("#E8F4F8"));
    int row = 10;
    // Keeps row at the first free line after the data. With three parties they fill rows 10 to 12
    // and row ends at 13; the totals then stand in 14, the "Summary" title in 16 and its figures
    // in 17 to 21.
    for (std::size_t i = 0; i < parties.size(); ++i, ++row) {
        const PartyReport& p = parties[i];
        sheet.setNumber(row, 1, double(i + 1));
        sheet.style(row, 1, [](Style& s) { s.numberFormat = sheets::kCountFormat; });
        sheet.setText(row, 2, sheets::customerLabel(p.name, p.businessName));
        sheet.setText(row, 3, p.type == PartyType::customer ? QStringLiteral("Customer") : QStringLiteral("Supplier"));
        sheet.setText(row, 4, orDash(p.gstin));
        sheet.setText(row, 5, QStringLiteral("-"));
        sheet.setText(row, 6, QStringLiteral("-"));
        sheet.setText(row, 7, orDash(p.mobileNo));
        sheet.setText(row, 8, QStringLiteral("-"));
        amount(sheet, row, 9, p.totalSales);
        amount(sheet, row, 10, p.totalPurchases);
        amount(sheet, row, 11, receivableOf(p));
        amount(sheet, row, 12, payableOf(p));
    }
    // With no parties row is still 10, and a range from 10 to row - 1 would run backwards into the
    // title row 9.
    if (row > 10) {
        sheet.styleRange(10, 1, row - 1, n, [](Style& s) {
            s.size = 10;
            s.border = true;
            s.borderColour = QStringLiteral("#CCCCCC");
        });
        sheet.styleRange(10, 2, row - 1, 2, [](Style& s) { s.wrap = true; });
        sheet.styleRange(10, 9, row - 1, 12, [](Style& s) { s.align = HAlign::right; });
    }
    const PartySums sums = sumsOf(parties);
    // Leaves one empty row between the last party and the totals.
    const int total = row + 1;
    for (int c = 1; c <= 7; ++c)
        sheet.setText(total, c, QString());
    sheet.setText(total, 8, QStringLiteral("Total"));
    amount(sheet, total, 9, sums.sales);
    amount(sheet, total, 10, sums.purchases);
    amount(sheet, total, 11, sums.receivable);
    amount(sheet, total, 12, sums.payable);
    sheet.styleRange(total, 1, total, n, [](Style& s) {
        s.size = 11;
        s.bold = true;
        s.fill = QStringLiteral("#F0F0F0");
        sheets::thinBlackBorder(s);
    });
    // Follows the styling of the whole totals row and changes only the alignment, so fill, font
    // and border stay.
    sheet.style(total, 8, [](Style& s) { s.align = HAlign::centre; });
    sheet.styleRange(total, 9, total, 12, [](Style& s) { s.align = HAlign::right; });

    const int summary = total + 2;
    sheet.setText(summary, 1, QStringLiteral("Summary"));
    sheet.style(summary, 1, [](Style& s) {
        s.size = 12;
        s.bold = true;
        s.fill = QStringLiteral("#E8F4F8");
    });
    const QStringList labels = {QStringLiteral("Total Parties"), QStringLiteral("Total Sales"), QStringLiteral("Total Purchases"),
                                QStringLiteral("Total Receivable"), QStringLiteral("Total Payable")};
    // Runs parallel to labels: entry i of one belongs to entry i of the other, and the loop below
    // is bounded by labels alone.
    const double values[] = {double(parties.size()), sums.sales, sums.purchases, sums.receivable, sums.payable};
    for (int i = 0; i < labels.size(); ++i) {
        const int r = summary + 1 + i;
        sheet.setText(r, 1, labels[i]);
        sheet.style(r, 1, [](Style& s) {
            s.size = 10;
            s.bold = true;
        });
        // Only the first figure, the number of parties, is a count; the other four are amounts.
        amount(sheet, r, 2, values[i], i == 0 ? sheets::kCountFormat : sheets::kAmountFormat);
        sheet.style(r, 2, [](Style& s) {
            s.size = 10;
            s.align = HAlign::right;
        });
    }
    // Comes after the last cell is written, because lastRow has to include the summary for its
    // rows to get the height too.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        sheet.setRowHeight(r, 18);
    sheets::fitColumns(sheet, n);
    // Set after fitColumns so that these widths win. Columns 5, 6 and 8 aren't listed and keep the
    // width that fitColumns gave them.
    const std::pair<int, double> widths[] = {{1, 8}, {2, 25}, {3, 12}, {4, 18}, {7, 15}, {9, 15}, {10, 18}, {11, 20}, {12, 18}};
    for (const auto& [column, width] : widths)
        sheet.setColumnWidth(column, width);
}

void partyStatementCsv(const sheets::SheetContext& context, const QString& partyName, const std::vector<PartyStatementReportRow>& rows,
                       sheets::CsvText& out)
{
    companyLines(out, context);
    out.line(QStringLiteral("Party Statement Report"));
    out.line(QStringLiteral("Party Name: ") + partyName);
    out.line(QStringLiteral("Period: ") + sheets::dateText(context.from) + QStringLiteral(" to ") + sheets::dateText(context.to));
    out.emptyLine();
    out.titles(kStatementTitles);
    double debit = 0, credit = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PartyStatementReportRow& r = rows[i];
        debit += r.debit;
        credit += r.credit;
        out.row({figure(QString::number(i + 1)), figure(sheets::dateText(r.date)), r.particulars, r.voucherType, r.voucherNo, orDash(r.gstNo),
                 figure(sheets::amountText(r.debit)), figure(sheets::amountText(r.credit)), figure(sheets::amountText(r.balance)),
                 orDash(r.paymentMode), orDash(r.paymentRefNo)});
    }
    // The closing balance is the running balance of the last entry, not debit minus credit, so the
    // rows must arrive in the order in which that balance was built up. A statement without
    // entries closes at 0.
    const double closing = rows.empty() ? 0.0 : rows.back().balance;
    out.emptyLine();
    // Five empty cells put "Total" in column 6 and the sums under debit, credit and balance; the
    // two empty cells at the end fill the row up to its eleven columns.
    out.row({QString(), QString(), QString(), QString(), QString(), figure(QStringLiteral("Total")),
             figure(sheets::amountText(std::round(debit * 100) / 100)), figure(sheets::amountText(std::round(credit * 100) / 100)),
             figure(sheets::amountText(closing)), QString(), QString()});
}

void partyStatementSheet(const sheets::SheetContext& context, const QString& partyName, const std::vector<PartyStatementReportRow>& rows,
                         Sheet& sheet)
{
    constexpr int n = 11;
    sheet.name = QStringLiteral("Party Statement");
    sheets::xlsxHeader(sheet, context,
                       {.columns = n,
                        .title = QStringLiteral("Party Statement Report"),
                        .periodLine = QStringLiteral("Period: ") + sheets::dateText(context.from) + QStringLiteral(" to ")
                                      + sheets::dateText(context.to)});
    sheet.setText(6, 1, QStringLiteral("Party Name: ") + partyName);
    sheet.style(6, 1, [](Style& s) {
        s.size = 11;
        s.bold = true;
    });
    titlesRow(sheet, 10, kStatementTitles, QStringLiteral("#E8F4FF"));
    // The first entry stands right under the titles in row 10. With two entries they fill rows 11
    // and 12, row ends at 13 and the totals go into row 14.
    int row = 11;
    double debit = 0, credit = 0;
    for (std::size_t i = 0; i < rows.size(); ++i, ++row) {
        const PartyStatementReportRow& r = rows[i];
        debit += r.debit;
        credit += r.credit;
        sheet.setNumber(row, 1, double(i + 1));
        sheet.style(row, 1, [](Style& s) { s.numberFormat = sheets::kCountFormat; });
        // An entry without a valid date leaves its date cell unset, while the other cells of the
        // row are still written.
        if (r.date.isValid())
            sheet.setDate(row, 2, r.date.date());
        sheet.setText(row, 3, r.particulars);
        sheet.setText(row, 4, r.voucherType);
        sheet.setText(row, 5, r.voucherNo);
        sheet.setText(row, 6, orDash(r.gstNo));
        // The cell holds the number 0 even where the format shows a dash, so it can still be
        // summed. A negative entry uses the format's second part and keeps its minus sign.
        amount(sheet, row, 7, r.debit, kDashForZeroFormat);
        amount(sheet, row, 8, r.credit, kDashForZeroFormat);
        amount(sheet, row, 9, r.balance);
        sheet.setText(row, 10, orDash(r.paymentMode));
        sheet.setText(row, 11, orDash(r.paymentRefNo));
    }
    const int total = row + 1;
    sheet.setText(total, 6, QStringLiteral("Total"));
    sheet.style(total, 6, [](Style& s) {
        s.bold = true;
        s.size = 11;
        s.align = HAlign::right;
    });
    amount(sheet, total, 7, std::round(debit * 100) / 100);
    amount(sheet, total, 8, std::round(credit * 100) / 100);
    amount(sheet, total, 9, rows.empty() ? 0.0 : rows.back().balance);
    sheet.styleRange(total, 7, total, 9, [](Style& s) {
        s.bold = true;
        s.size = 11;
    });
    // Needs no check for an empty statement: total is at least 12, so the range is never reversed.
    // The empty row before the totals gets the border as well.
    sheet.styleRange(11, 1, total, n, [](Style& s) {
        s.border = true;
        s.borderColour = QStringLiteral("#CCCCCC");
    });
    sheets::fontPass(sheet, n, QStringLiteral("Calibri"));
    // The alignment starts at row 11 to leave the header lines and the titles alone, and runs to
    // the last row, so it takes in the totals.
    for (const int column : {1, 2, 4})
        sheet.styleRange(11, column, sheet.lastRow(), column, [](Style& s) { s.align = HAlign::centre; });
    for (const int column : {7, 8, 9})
        sheet.styleRange(11, column, sheet.lastRow(), column, [](Style& s) { s.align = HAlign::right; });
    // One width for each of the eleven columns, in order.
    sheets::widthsInCharacters(sheet, {8, 12, 30, 15, 15, 18, 15, 15, 15, 15, 15});
}

} // namespace report_sheets
