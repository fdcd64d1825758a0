/*
 * Writes four point-of-sale reports of one day, each as CSV text and as a worksheet: counter-wise
 * sales, daily sales, tax summary and payment modes. The three reports with many lines first turn
 * the day's loosely typed maps into small structs, add those up with totalsOf, and then write a
 * head, a summary and the table; the daily report has a single line and takes its figures from
 * posDailyFigures. Since both versions of a report go through the same readers and sums, their
 * numbers agree. All input is read before the first output, so a row without its date throws while
 * the output is still untouched. Row numbers are fixed offsets from the header, which ties each
 * table's start to the length of its summary.
 */
#include "sheet_designs/report/pos_sheet_designs.h"

#include "sheet_designs/report/sheet_table.h"
#include "utils/amounts/sum_of.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace report_sheets {

using report_pdf::PosDayRows;
using report_pdf::PosDailyFigures;
using report_pdf::PosDaySummary;
using report_pdf::posDailyFigures;
using report_pdf::posRowHas;
using report_pdf::posRowNumber;
using report_pdf::posRowText;
using sheets::CsvCell;
using sheets::figure;
using amounts::sumOf;

namespace {

// Turns an absent text into an empty one, so callers can test both cases with a single isEmpty.
QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

// The date every map of a day's report carries.
QDate dateOf(const QVariantMap& row, const char* what)
{
    // A missing key and a value that can't be read as a date both end as an invalid QDateTime and
    // so meet the same throw; `what` names the report in the message. The time of day is dropped.
    const auto it = row.constFind(QStringLiteral("date"));
    const QDateTime d = it == row.constEnd() ? QDateTime() : it->toDateTime();
    if (!d.isValid())
        throw std::runtime_error(std::string(what) + " has a row without its date");
    return d.date();
}

// An invalid date gives an empty text instead of an error. It can only come from the report's own
// day or the daily figures, as the dates of the rows have passed dateOf.
QString dayText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Shows a count without needless decimals: 12.0 gives "12" and 2.5 gives "2.5". The finite check
// comes first because a NaN or an infinity can't be converted to an integer; both show as "NaN".
QString countText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NaN");
    if (std::fmod(value, 1.0) == 0.0)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The CSV counterpart of amountCell: the value goes out as finished text instead of a number with
// a format.
CsvCell amount(double value)
{
    return figure(sheets::amountText(value));
}

// Worksheet cells of the point-of-sale sheets.
void amountCell(Sheet& sheet, int row, int column, double value)
{
    sheet.setNumber(row, column, value);
    // Looks at what setNumber made of the value and sets the format only if the cell holds a
    // number. countCell and rateCell follow the same rule.
    if (sheet.cell(row, column)->kind == sheets::Cell::Kind::number)
        sheet.style(row, column, [](Style& s) { s.numberFormat = sheets::kAmountFormat; });
}

void countCell(Sheet& sheet, int row, int column, double value)
{
    sheet.setNumber(row, column, value);
    if (sheet.cell(row, column)->kind == sheets::Cell::Kind::number)
        sheet.style(row, column, [](Style& s) { s.numberFormat = sheets::kCountFormat; });
}

void rateCell(Sheet& sheet, int row, int column, double rate)
{
    // The rate shows as its shortest form with one decimal at least: 18.0%, 2.5%.
    sheet.setNumber(row, column, rate);
    // Asks whether one decimal is enough. 18 * 10 = 180 and 2.5 * 10 = 25 have no fraction and use
    // the short format, while 0.25 * 10 = 2.5 has one and uses the longer format, which shows
    // 0.25%.
    const bool whole = std::isfinite(rate) && std::fmod(rate * 10, 1.0) == 0.0;
    // The percent sign is quoted, so it is plain text to the spreadsheet. Unquoted, it would
    // multiply the value by 100 and show a rate of 18 as 1800%.
    const QString format = whole ? QStringLiteral("0.0\"%\"") : QStringLiteral("0.0##\"%\"");
    if (sheet.cell(row, column)->kind == sheets::Cell::Kind::number)
        sheet.style(row, column, [&format](Style& s) { s.numberFormat = format; });
}

// The style is optional: an empty std::function is skipped, because calling one would throw.
void textCell(Sheet& sheet, int row, int column, const QString& text, const std::function<void(Style&)>& style = {})
{
    sheet.setText(row, column, text);
    if (style)
        sheet.style(row, column, style);
}

// One cell of a data row: a date, a text, an amount, a count or a tax rate.
struct RowCell {
    enum class Kind { date, text, amount, count, rate };
    Kind kind;
    QDate date;
    QString text;
    double value = 0;

    // These three constructors are implicit on purpose of use: a row can be listed as plain dates,
    // texts and doubles. A bare double therefore becomes an amount, and a count or a rate has to
    // be named through the factories below.
    RowCell(const QDate& d) : kind(Kind::date), date(d) {}
    RowCell(const QString& t) : kind(Kind::text), text(t) {}
    RowCell(double amount) : kind(Kind::amount), value(amount) {}
    static RowCell count(double value) { return RowCell(Kind::count, value); }
    static RowCell rate(double value) { return RowCell(Kind::rate, value); }

private:
    // Private, so that a kind can't be paired with a number from outside; count and rate are the
    // ways in.
    RowCell(Kind k, double v) : kind(k), value(v) {}
};

// The cells of `row`, from column 1 on.
void rowCells(Sheet& sheet, int row, std::initializer_list<RowCell> cells)
{
    int column = 1;
    // The place in the list is the column, so leaving out a cell would shift all those after it
    // one column to the left.
    for (const RowCell& c : cells) {
        switch (c.kind) {
        case RowCell::Kind::date: sheet.setDate(row, column, c.date); break;
        case RowCell::Kind::text: textCell(sheet, row, column, c.text); break;
        case RowCell::Kind::amount: amountCell(sheet, row, column, c.value); break;
        case RowCell::Kind::count: countCell(sheet, row, column, c.value); break;
        case RowCell::Kind::rate: rateCell(sheet, row, column, c.value); break;
        }
        ++column;
    }
}

// One figure of a sheet's summary block: its label and its value, an amount or a count.
struct SummaryFigure {
    QString label;
    double value = 0;
    // False unless given, so a figure listed with only a label and a value is shown as an amount.
    bool count = false;
};

// The summary block: each figure's label with its value beside it, `perRow` figures a row (in
// columns 1-2, 3-4) from `row` down.
void summaryCells(Sheet& sheet, int row, int perRow, const std::vector<SummaryFigure>& figures)
{
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // With two figures a row, figure 3 goes to row + 1 with its label in column 3 and its
        // value in column 4, and figure 6 starts row + 3 in column 1. With one figure a row, the
        // column stays 1 and each figure takes its own row.
        const int r = row + int(i) / perRow;
        const int c = 1 + 2 * (int(i) % perRow);
        textCell(sheet, r, c, figures[i].label);
        if (figures[i].count)
            countCell(sheet, r, c + 1, figures[i].value);
        else
            amountCell(sheet, r, c + 1, figures[i].value);
    }
}

// The header of the counter-wise and tax summary sheets: the company's own name, its location,
// the title in row T and the date in column `dateColumn` of that row. Returns T.
int plainHeader(Sheet& sheet, const sheets::SheetContext& context, const QString& title, int dateColumn, const QDate& day)
{
    const CompanyModel& c = context.company;
    textCell(sheet, 1, 1, known(c.name), [](Style& s) {
        s.bold = true;
        s.size = 16;
    });
    // The title moves down one row when there is a location, so callers must build on the returned
    // row and not on a fixed number. With a location the title is in row 4 and "Summary" in row 6,
    // without one in rows 3 and 5.
    int t = 3;
    if (!known(c.location).isEmpty()) {
        textCell(sheet, 2, 1, *c.location);
        t = 4;
    }
    textCell(sheet, t, 1, title, [](Style& s) {
        s.bold = true;
        s.size = 14;
    });
    // Shares the title's row, so dateColumn must not be 1, or the date would replace the title.
    textCell(sheet, t, dateColumn, QStringLiteral("Date: ") + dayText(day));
    textCell(sheet, t + 2, 1, QStringLiteral("Summary"), [](Style& s) { s.bold = true; });
    return t;
}

void greyTitles(Sheet& sheet, int row, const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i)
        sheet.setText(row, i + 1, titles[i]);
    // Styles exactly as many columns as there are titles, after their texts are set.
    sheet.styleRange(row, 1, row, int(titles.size()), [](Style& s) {
        s.bold = true;
        s.fill = QStringLiteral("#E0E0E0");
        s.align = HAlign::centre;
    });
}

// The CSV head of the counter-wise and tax summary files.
void plainCsvHead(sheets::CsvText& out, const sheets::SheetContext& context, const QString& title, const QDate& day)
{
    const CompanyModel& c = context.company;
    out.line(known(c.name));
    // The location line is left out when it is absent or empty. The test also guards the
    // dereference below it, since known gives an empty text for an absent value.
    if (!known(c.location).isEmpty())
        out.line(*c.location);
    out.emptyLine();
    out.line(title);
    out.line(QStringLiteral("Date: ") + dayText(day));
    out.emptyLine();
    out.line(QStringLiteral("Summary"));
}

// The CSV head of the daily sales and payment mode files (every cell quoted).
void quotedCsvHead(sheets::CsvText& out, const sheets::SheetContext& context, const QString& title, const QDate& day)
{
    // Replaces the whole output with a fresh one that quotes its cells. Anything written to `out`
    // before this call is lost, so the head has to come first.
    out = sheets::CsvText(true);
    // The company's state by its name: the stored key means nothing to the reader.
    sheets::csvCompanyLines(out, context, context.company.businessName, QStringLiteral(": "));
    out.line(title);
    out.line(QStringLiteral("Date: ") + dayText(day));
    out.emptyLine();
    out.line(QStringLiteral("Summary"));
}

// The header of the daily sales and payment mode sheets, merged over `columns`: the standard
// worksheet header with the date line two rows under the title, then "Summary" in row 8.
void mergedHeader(Sheet& sheet, const sheets::SheetContext& context, int columns, const QString& title, const QDate& day)
{
    sheets::xlsxHeader(sheet, context,
                       {.columns = columns,
                        .title = title,
                        .periodLine = QStringLiteral("Date: ") + dayText(day),
                        .periodGap = 2,
                        .stamp = false});
    // Row 8 is fixed here, and the callers start their figures in row 9 and their titles in row
    // 14. Four figures in rows 9 to 12 leave row 13 empty; a sixth figure would run into the
    // titles.
    textCell(sheet, 8, 1, QStringLiteral("Summary"), [](Style& s) {
        s.size = 12;
        s.bold = true;
    });
}

// What the counter-wise report shows of one counter.
struct Counter {
    QDate date;
    QString id, name, cashier;
    // The doubles have no default and are filled by position in countersOf. Two swapped fields
    // would compile without a word, so both places have to change together.
    double bills, sales, discounts, net, tax, refunds, collection;
};

// Reads one Counter from each map, in the order of the rows. The two zeros in the list hold the
// places of net and collection, which the maps aren't asked for and which are worked out
// afterwards.
std::vector<Counter> countersOf(const PosDayRows& day)
{
    std::vector<Counter> v;
    v.reserve(day.rows.size());
    for (const QVariantMap& r : day.rows) {
        Counter c{dateOf(r, "the counter-wise sales report"),
                  posRowText(r, "counterId"),
                  posRowText(r, "counterName"),
                  posRowText(r, "cashierName"),
                  posRowNumber(r, "totalBills"),
                  posRowNumber(r, "totalSalesAmount"),
                  posRowNumber(r, "discounts"),
                  0,
                  posRowNumber(r, "taxAmount"),
                  posRowNumber(r, "refunds"),
                  0};
        // The net comes first because the collection builds on it. Sales of 1000 with discounts of
        // 100 give a net of 900; with 162 of tax and 50 of refunds the collection is 900 + 162 -
        // 50 = 1012.
        c.net = c.sales - c.discounts;
        c.collection = c.net + c.tax - c.refunds;
        v.push_back(std::move(c));
    }
    return v;
}

struct CounterTotals {
    double bills = 0, sales = 0, collection = 0, discounts = 0, tax = 0, refunds = 0;
};

// Rounds to two decimals, so 10.126 becomes 1012.6, then 1013, then 10.13. A value that isn't
// finite comes back unchanged and still shows up as such in the report.
double paise(double v)
{
    return std::isfinite(v) ? std::round(v * 100) / 100 : v;
}

// The counters' totals, the amounts rounded to paise.
CounterTotals totalsOf(const std::vector<Counter>& counters)
{
    CounterTotals t;
    // The number of bills is a count and is left unrounded; a fraction in the data would show
    // through countText.
    t.bills = sumOf(counters, &Counter::bills);
    t.sales = paise(sumOf(counters, &Counter::sales));
    // Adds up the unrounded collections of the counters and rounds once. It isn't derived from the
    // other rounded totals, so it can differ from them by a paisa.
    t.collection = paise(sumOf(counters, &Counter::collection));
    t.discounts = paise(sumOf(counters, &Counter::discounts));
    t.tax = paise(sumOf(counters, &Counter::tax));
    t.refunds = paise(sumOf(counters, &Counter::refunds));
    return t;
}

// Eleven titles in the order in which both versions list a counter's cells. The sheet's date
// column and its fitted width also use the number 11.
const QStringList kCounterTitles = {QStringLiteral("Date"),        QStringLiteral("Counter ID"),         QStringLiteral("Counter Name"),
                                    QStringLiteral("Cashier Name"), QStringLiteral("Total Bills"),        QStringLiteral("Total Sales Amount"),
                                    QStringLiteral("Discounts"),    QStringLiteral("Net Sales Amount"),   QStringLiteral("Tax Amount"),
                                    QStringLiteral("Refunds"),      QStringLiteral("Final Collection Amount")};

// Eight titles in the order of the cells. The rate stands in column 5 after the tax type, although
// TaxBill holds its fields in another order.
const QStringList kTaxTitles = {QStringLiteral("Date"),           QStringLiteral("Bill Number"),          QStringLiteral("Bill Amount"),
                                QStringLiteral("Tax Type"),       QStringLiteral("Tax Rate (%)"),         QStringLiteral("Tax Amount Collected"),
                                QStringLiteral("Exempt Sales Amount"), QStringLiteral("Total Sales Including Tax")};

// The last column, the net amount, has no field in Payment; each version works it out as it writes
// the row.
const QStringList kPaymentTitles = {QStringLiteral("Date"),           QStringLiteral("Payment Mode"),  QStringLiteral("Account Name"),
                                    QStringLiteral("Reference ID"),   QStringLiteral("Amount Collected"), QStringLiteral("Refund Amount"),
                                    QStringLiteral("Net Amount")};

struct TaxBill {
    QDate date;
    QString number, type;
    // All of these come from the row as stored. The total is not recomputed from amount and tax,
    // so a bill shows what its record says.
    double amount, rate, tax, exempt, total;
};

std::vector<TaxBill> billsOf(const PosDayRows& day)
{
    std::vector<TaxBill> v;
    v.reserve(day.rows.size());
    // The braced list follows the field order of TaxBill, with the date, the two texts and then
    // five doubles, where a swapped pair would go unnoticed by the compiler.
    for (const QVariantMap& r : day.rows)
        v.push_back({dateOf(r, "the tax summary report"), posRowText(r, "billNumber"), posRowText(r, "taxType", QStringLiteral("GST")),
                     posRowNumber(r, "billAmount"), posRowNumber(r, "taxRate"), posRowNumber(r, "taxAmountCollected"), posRowNumber(r, "exemptSalesAmount"),
                     posRowNumber(r, "totalSalesIncludingTax")});
    return v;
}

// What the day's tax bills add up to (unrounded).
struct TaxTotals {
    double tax = 0, exempt = 0, total = 0;
};

// Left unrounded so that the caller rounds where it shows a figure.
TaxTotals totalsOf(const std::vector<TaxBill>& bills)
{
    return {sumOf(bills, &TaxBill::tax), sumOf(bills, &TaxBill::exempt), sumOf(bills, &TaxBill::total)};
}

struct Payment {
    QDate date;
    QString mode, account, reference;
    double collected, refund;
};

std::vector<Payment> paymentsOf(const PosDayRows& day)
{
    std::vector<Payment> v;
    v.reserve(day.rows.size());
    // The date is checked first, so a payment without one stops the whole report instead of
    // showing an empty cell.
    for (const QVariantMap& r : day.rows)
        v.push_back({dateOf(r, "the payment mode report"), posRowText(r, "paymentMode"), posRowText(r, "accountName"), posRowText(r, "referenceId"),
                     posRowNumber(r, "totalCollected"), posRowNumber(r, "refundAmount")});
    return v;
}

// What the day's payments add up to (unrounded).
struct PaymentTotals {
    double collected = 0, refunds = 0;
};

// The raw sums matter for the net amount, which the callers get by subtracting before they round.
PaymentTotals totalsOf(const std::vector<Payment>& payments)
{
    return {sumOf(payments, &Payment::collected), sumOf(payments, &Payment::refund)};
}

} // namespace

void counterWiseSalesCsv(const sheets::SheetContext& context, const PosDayRows& day, sheets::CsvText& out)
{
    // Read ahead of any output: if a row has no date, this throws and `out` still holds what it
    // held before.
    const std::vector<Counter> counters = countersOf(day);
    const CounterTotals t = totalsOf(counters);
    plainCsvHead(out, context, QStringLiteral("Counter Wise Sales Report"), day.date);
    out.row({figure(QStringLiteral("Total Counters")), figure(QString::number(counters.size()))});
    out.row({figure(QStringLiteral("Total Bills")), figure(countText(t.bills))});
    out.row({figure(QStringLiteral("Total Sales")), amount(t.sales)});
    out.row({figure(QStringLiteral("Total Collection")), amount(t.collection)});
    out.row({figure(QStringLiteral("Total Discounts")), amount(t.discounts)});
    out.row({figure(QStringLiteral("Total Tax")), amount(t.tax)});
    out.row({figure(QStringLiteral("Total Refunds")), amount(t.refunds)});
    out.emptyLine();
    out.titles(kCounterTitles);
    for (const Counter& c : counters)
        out.row({figure(dayText(c.date)), c.id, c.name, c.cashier, figure(countText(c.bills)), amount(c.sales), amount(c.discounts),
                 amount(c.net), amount(c.tax), amount(c.refunds), amount(c.collection)});
}

void counterWiseSalesSheet(const sheets::SheetContext& context, const PosDayRows& day, Sheet& sheet)
{
    const std::vector<Counter> counters = countersOf(day);
    const CounterTotals t = totalsOf(counters);
    sheet.name = QStringLiteral("Counter Wise Sales");
    // The date goes in column 11, the last one of the table, which puts it at the right edge.
    const int title = plainHeader(sheet, context, QStringLiteral("Counter Wise Sales Report"), 11, day.date);
    summaryCells(sheet, title + 3, 2,
                 {{QStringLiteral("Total Counters:"), double(counters.size()), true},
                  {QStringLiteral("Total Bills:"), t.bills, true},
                  {QStringLiteral("Total Sales:"), t.sales},
                  {QStringLiteral("Total Collection:"), t.collection},
                  {QStringLiteral("Total Discounts:"), t.discounts},
                  {QStringLiteral("Total Tax:"), t.tax},
                  {QStringLiteral("Total Refunds:"), t.refunds}});
    // Seven figures, two a row, take the four rows title + 3 to title + 6, and title + 7 stays
    // empty. An eighth figure would still fit; a ninth would use up the empty row.
    greyTitles(sheet, title + 8, kCounterTitles);
    int row = title + 9;
    for (const Counter& c : counters) {
        // The number of bills is wrapped in RowCell::count, as a bare double would get the amount
        // format. The remaining doubles are amounts.
        rowCells(sheet, row++, {c.date, c.id, c.name, c.cashier, RowCell::count(c.bills), c.sales, c.discounts, c.net, c.tax,
                                c.refunds, c.collection});
    }
    sheets::fitColumns(sheet, 11);
}

void dailySalesCsv(const sheets::SheetContext& context, const PosDaySummary& day, sheets::CsvText& out)
{
    // One set of figures feeds both the summary and the single table row, so the two can't
    // disagree.
    const PosDailyFigures f = posDailyFigures(day);
    quotedCsvHead(out, context, QStringLiteral("Daily Sales Report"), day.date);
    out.row({figure(QStringLiteral("Total Bills")), figure(countText(f.bills))});
    out.row({figure(QStringLiteral("Items Sold")), figure(countText(f.items))});
    out.row({figure(QStringLiteral("Gross Sales")), amount(f.gross)});
    out.row({figure(QStringLiteral("Final Total")), amount(f.finalTotal)});
    out.emptyLine();
    out.titles({QStringLiteral("Date"), QStringLiteral("Total Bills / Transactions"), QStringLiteral("Total Items Sold"),
                    QStringLiteral("Gross Sales Amount"), QStringLiteral("Discounts Given"), QStringLiteral("Net Sales Amount"),
                    QStringLiteral("Tax Amount"), QStringLiteral("Returns / Refunds"), QStringLiteral("Final Sales Total"),
                    QStringLiteral("Opening Cash Balance"), QStringLiteral("Closing Cash Balance")});
    // This date comes from the figures, while the head shows the date of the day's summary itself.
    out.row({figure(dayText(f.date.date())), figure(countText(f.bills)), figure(countText(f.items)), amount(f.gross), amount(f.discounts),
             amount(f.net), amount(f.tax), amount(f.returns), amount(f.finalTotal), amount(f.opening), amount(f.closing)});
}

void dailySalesSheet(const sheets::SheetContext& context, const PosDaySummary& day, Sheet& sheet)
{
    const PosDailyFigures f = posDailyFigures(day);
    sheet.name = QStringLiteral("Daily Sales");
    mergedHeader(sheet, context, 11, QStringLiteral("Daily Sales Report"), day.date);
    summaryCells(sheet, 9, 1,
                 {{QStringLiteral("Total Bills:"), f.bills, true},
                  {QStringLiteral("Items Sold:"), f.items, true},
                  {QStringLiteral("Gross Sales:"), f.gross},
                  {QStringLiteral("Final Total:"), f.finalTotal}});
    // The line breaks inside these titles need the wrap set in the style below to show as two
    // lines. The CSV version spells the same titles without breaks.
    const QStringList titles = {QStringLiteral("Date"),
                                QStringLiteral("Total Bills /\nTransactions"),
                                QStringLiteral("Total Items\nSold"),
                                QStringLiteral("Gross Sales\nAmount"),
                                QStringLiteral("Discounts\nGiven"),
                                QStringLiteral("Net Sales\nAmount"),
                                QStringLiteral("Tax\nAmount"),
                                QStringLiteral("Returns /\nRefunds"),
                                QStringLiteral("Final Sales\nTotal"),
                                QStringLiteral("Opening Cash\nBalance"),
                                QStringLiteral("Closing Cash\nBalance")};
    for (int i = 0; i < titles.size(); ++i)
        sheet.setText(14, i + 1, titles[i]);
    sheet.styleRange(14, 1, 14, 11, [](Style& s) {
        s.size = 11;
        s.bold = true;
        s.align = HAlign::centre;
        s.vCentre = true;
        s.wrap = true;
        s.fill = QStringLiteral("#D3D3D3");
        sheets::thinBlackBorder(s);
    });
    rowCells(sheet, 15, {f.date.date(), RowCell::count(f.bills), RowCell::count(f.items), f.gross, f.discounts, f.net, f.tax, f.returns,
                         f.finalTotal, f.opening, f.closing});
    // Runs after rowCells and sets only alignment and border, so the number formats of the cells
    // stay.
    sheet.styleRange(15, 1, 15, 11, [](Style& s) {
        s.align = HAlign::centre;
        sheets::thinBlackBorder(s);
    });
    // Takes its width from the last used column, after all the cells are in place.
    sheets::fontPass(sheet, sheet.lastColumn(), QStringLiteral("Arial"));
    sheets::fitColumns(sheet, 11);
}

void taxSummaryCsv(const sheets::SheetContext& context, const PosDayRows& day, sheets::CsvText& out)
{
    const std::vector<TaxBill> bills = billsOf(day);
    const TaxTotals sums = totalsOf(bills);
    plainCsvHead(out, context, QStringLiteral("Tax Summary Report"), day.date);
    // Each sum is rounded here, at the point where it is shown, since totalsOf leaves it raw.
    out.row({figure(QStringLiteral("Total Tax Collected")), amount(paise(sums.tax))});
    out.row({figure(QStringLiteral("Total Exempt Sales")), amount(paise(sums.exempt))});
    out.row({figure(QStringLiteral("Total Sales (Inc. Tax)")), amount(paise(sums.total))});
    out.row({figure(QStringLiteral("Tax Records")), figure(QString::number(bills.size()))});
    out.emptyLine();
    out.titles(kTaxTitles);
    for (const TaxBill& b : bills)
        out.row({figure(dayText(b.date)), b.number, amount(b.amount), b.type, figure(report_pdf::posTaxRateText(b.rate)), amount(b.tax),
                 amount(b.exempt), amount(b.total)});
}

void taxSummarySheet(const sheets::SheetContext& context, const PosDayRows& day, Sheet& sheet)
{
    const std::vector<TaxBill> bills = billsOf(day);
    const TaxTotals sums = totalsOf(bills);
    sheet.name = QStringLiteral("Tax Summary");
    const int title = plainHeader(sheet, context, QStringLiteral("Tax Summary Report"), 6, day.date);
    summaryCells(sheet, title + 3, 2,
                 {{QStringLiteral("Total Tax Collected:"), paise(sums.tax)},
                  {QStringLiteral("Total Exempt Sales:"), paise(sums.exempt)},
                  {QStringLiteral("Total Sales (Inc. Tax):"), paise(sums.total)},
                  {QStringLiteral("Tax Records:"), double(bills.size()), true}});
    // Four figures, two a row, take title + 3 and title + 4, and title + 5 stays empty. With a
    // company location the title is in row 4, so the table's titles stand in row 10 and the first
    // bill in row 11.
    greyTitles(sheet, title + 6, kTaxTitles);
    int row = title + 7;
    for (const TaxBill& b : bills) {
        rowCells(sheet, row++, {b.date, b.number, b.amount, b.type, RowCell::rate(b.rate), b.tax, b.exempt, b.total});
    }
    sheets::fitColumns(sheet, 8);
}

void paymentModeCsv(const sheets::SheetContext& context, const PosDayRows& day, sheets::CsvText& out)
{
    const std::vector<Payment> payments = paymentsOf(day);
    const PaymentTotals sums = totalsOf(payments);
    quotedCsvHead(out, context, QStringLiteral("Payment Mode Report"), day.date);
    out.row({figure(QStringLiteral("Total Transactions")), figure(QString::number(payments.size()))});
    out.row({figure(QStringLiteral("Total Collected")), amount(paise(sums.collected))});
    out.row({figure(QStringLiteral("Total Refunds")), amount(paise(sums.refunds))});
    // Subtracts first and rounds after. With 100.006 collected and 50.002 refunded the net is
    // 50.004 and shows 50.00, while rounding both first would give 100.01 - 50.00 = 50.01.
    out.row({figure(QStringLiteral("Net Amount")), amount(paise(sums.collected - sums.refunds))});
    out.emptyLine();
    out.titles(kPaymentTitles);
    for (const Payment& p : payments)
        out.row({figure(dayText(p.date)), p.mode, p.account, p.reference, amount(p.collected), amount(p.refund),
                 amount(p.collected - p.refund)});
}

void paymentModeSheet(const sheets::SheetContext& context, const PosDayRows& day, Sheet& sheet)
{
    const std::vector<Payment> payments = paymentsOf(day);
    const PaymentTotals sums = totalsOf(payments);
    sheet.name = QStringLiteral("Payment Mode Report");
    mergedHeader(sheet, context, 7, QStringLiteral("Payment Mode Report"), day.date);
    summaryCells(sheet, 9, 1,
                 {{QStringLiteral("Total Transactions:"), double(payments.size()), true},
                  {QStringLiteral("Total Collected:"), paise(sums.collected)},
                  {QStringLiteral("Total Refunds:"), paise(sums.refunds)},
                  {QStringLiteral("Net Amount:"), paise(sums.collected - sums.refunds)}});
    // Row 12 holds the fourth figure, the net amount, because the summary starts in row 9 with one
    // figure a row. A figure added before it would move it away from this style.
    sheet.styleRange(12, 1, 12, 2, [](Style& s) { s.bold = true; });
    for (int i = 0; i < kPaymentTitles.size(); ++i)
        sheet.setText(14, i + 1, kPaymentTitles[i]);
    sheet.styleRange(14, 1, 14, 7, [](Style& s) {
        s.size = 11;
        s.bold = true;
        s.align = HAlign::centre;
        s.fill = QStringLiteral("#D3D3D3");
        s.border = true;
    });
    // A day without payments gets one merged line across the seven columns where the first payment
    // would stand. The loop below then has nothing to write, so row 15 is never used twice.
    if (payments.empty()) {
        sheet.setText(15, 1, QStringLiteral("No payment data available"));
        sheet.merge(15, 1, 15, 7);
        sheet.styleRange(15, 1, 15, 7, [](Style& s) {
            s.align = HAlign::centre;
            s.border = true;
        });
    }
    int row = 15;
    for (const Payment& p : payments) {
        // The net of each payment is worked out here from unrounded values, and the cell's format
        // alone limits the decimals shown.
        rowCells(sheet, row, {p.date, p.mode, p.account, p.reference, p.collected, p.refund, p.collected - p.refund});
        sheet.styleRange(row, 1, row, 7, [](Style& s) { s.border = true; });
        ++row;
    }
    // The font covers every used row, not a fixed block of a hundred.
    sheets::fontPass(sheet, 7, QStringLiteral("Arial"));
    sheets::fitColumns(sheet, 7);
}

} // namespace report_sheets
