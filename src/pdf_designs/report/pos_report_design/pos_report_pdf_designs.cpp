/*
 * Builds the pages of four point-of-sale day reports from maps of loosely typed values: sales by
 * counter, daily sales, tax and payment modes. Three of them take a list of rows, and in one pass
 * over it collect the cell texts and add up the totals, which then go through dayPage as a summary
 * box and a table. The daily sales page has a single map of figures, which posDailyFigures checks
 * before anything is laid out. Gaps are treated differently on the two paths: a missing value in a
 * row prints a fallback or counts as 0, while a missing daily figure throws.
 */
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"

#include "generated/app_localizations.h"
#include "pdf_designs/report/report_figure_blocks.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

const Align L = Align::Left, C = Align::Center, R = Align::Right;

// A value that is present but can't be read as a date gives the same dash as a missing one.
QString dayOf(const QVariantMap& row)
{
    if (!posRowHas(row, "date"))
        return QStringLiteral("-");
    const QDateTime d = row.value(QStringLiteral("date")).toDateTime();
    return d.isValid() ? dateText(d) : QStringLiteral("-");
}

// Whole values print without decimals and others keep them: 3.0 gives "3" and 2.5 gives "2.5".
QString countText(double value)
{
    if (std::fmod(value, 1.0) == 0.0)
        return QString::number(qint64(value));
    // The shortest form uses the fewest digits that read back as the same double, so 0.1 doesn't
    // print as a long tail of digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A figure of the daily summary, which always carries all its keys.
double required(const QVariantMap& summary, const char* key)
{
    // Looked up with constFind because value() would hand back an empty variant for a missing key,
    // and that would turn into a believable 0.
    const auto it = summary.constFind(QString::fromLatin1(key));
    if (it == summary.constEnd() || it->isNull())
        throw std::runtime_error(std::string("the daily sales summary has no ") + key);
    if (!isNumber(*it))
        throw std::runtime_error(std::string("the daily sales summary's ") + key + " is not a number");
    return it->toDouble();
}

// Midnight in local time, because the day header is given a QDateTime while the reports hold a
// bare date.
QDateTime dayTime(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

// The day's table, or the grey line that stands in for it.
BlockPtr dayTable(const std::vector<ColumnSpec>& columns, const std::vector<QStringList>& texts, const char* emptyKey, const TableLook& look,
                  const ReportTheme& theme)
{
    if (texts.empty() && emptyKey)
        return pdfkit::named(pdfkit::text(loc(emptyKey), textStyle(10, false, greyText())), QStringLiteral("emptyData"));
    std::vector<CellRow> rows;
    rows.reserve(texts.size());
    // Each list must hold its texts in the order of the columns.
    for (const QStringList& t : texts)
        rows.push_back(textRow(columns, t, look.cells));
    return table(columns, std::move(rows), look, theme);
}

// The frame shared by the four reports. The day in the header comes from the report's own date and
// not from its rows, so a day without rows is still labelled.
std::vector<BlockPtr> dayPage(const PageHeading& heading, const QDate& date, BlockPtr summary, BlockPtr body)
{
    return {dayHeader(heading, dayTime(date), QStringLiteral("dayHeader")), pdfkit::space(10), std::move(summary), pdfkit::space(15),
            std::move(body)};
}

} // namespace


// Throws std::runtime_error at the first entry that fails, so a caller gets either a full set of
// figures or none. The fields are filled by position and ten of them are plain numbers, so two
// swapped keys would compile and print under the wrong headings.
PosDailyFigures posDailyFigures(const PosDaySummary& day)
{
    const QVariantMap& m = day.summary;
    const auto it = m.constFind(QStringLiteral("date"));
    // A null or unreadable value converts to an invalid QDateTime, so this one test covers those
    // cases as well as the missing key.
    if (it == m.constEnd() || !it->toDateTime().isValid())
        throw std::runtime_error("the daily sales summary has no date");
    // A braced list is read left to right: the figures are checked in their fields' order.
    return {it->toDateTime(),              required(m, "totalBills"),  required(m, "totalItemsSold"), required(m, "grossSales"),
            required(m, "discounts"),      required(m, "netSales"),    required(m, "taxAmount"),      required(m, "returns"),
            required(m, "finalSalesTotal"), required(m, "openingCash"), required(m, "closingCash")};
}

// A missing key, an invalid variant and a null one all count as absent. An empty but non-null
// string counts as present, so it prints as a blank and not as the fallback.
bool posRowHas(const QVariantMap& row, const char* key)
{
    const auto it = row.constFind(QString::fromLatin1(key));
    return it != row.constEnd() && it->isValid() && !it->isNull();
}

QString posRowText(const QVariantMap& row, const char* key, const QString& absent)
{
    return posRowHas(row, key) ? row.value(QString::fromLatin1(key)).toString() : absent;
}

// More lenient than required(): the text "12.5" is read as 12.5, and text that is no number gives
// 0 without an error.
double posRowNumber(const QVariantMap& row, const char* key)
{
    return posRowHas(row, key) ? row.value(QString::fromLatin1(key)).toDouble() : 0.0;
}

// Shows at least one decimal on ordinary rates: 18 becomes "18", then "18.0%", while 2.5 already
// has its point and becomes "2.5%".
QString posTaxRateText(double rate)
{
    QString t = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    // A very small rate comes out in exponent form, such as "1e-05"; adding ".0" to that would
    // spoil the number, so it is left alone.
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t + QLatin1Char('%');
}

std::vector<BlockPtr> counterWiseSalesReportPage(const PageHeading& heading, const PosDayRows& day)
{
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1, L, L},          {loc("rpd2ColCounterId"), 1, L, L},
                                             {loc("rpd2ColCounterName"), 1, L, L},   {loc("rpd2ColCashierName"), 1, L, L},
                                             {loc("rpdfTotalBills"), 1, R, R},       {loc("rpdfTotalSales"), 1, R, R},
                                             {loc("rpd2ColDiscounts"), 1, R, R},     {loc("rpd2ColNetSales"), 1, R, R},
                                             {loc("rpd2ColTaxAmount"), 1, R, R},     {loc("rpd2ColRefunds"), 1, R, R},
                                             {loc("rpd2ColFinalCollection"), 1, R, R}};
    double bills = 0, sales = 0, discounts = 0, tax = 0, refunds = 0, collection = 0;
    std::vector<QStringList> texts;
    texts.reserve(day.rows.size());
    for (const QVariantMap& r : day.rows) {
        const double rowSales = posRowNumber(r, "totalSalesAmount"), rowDiscounts = posRowNumber(r, "discounts");
        const double rowTax = posRowNumber(r, "taxAmount"), rowRefunds = posRowNumber(r, "refunds");
        // Discounts come off before tax is added and refunds are taken away. Sales of 1000 with
        // discounts of 100, tax of 162 and refunds of 62 give a net of 900 and a collection of
        // 1000.
        const double net = rowSales - rowDiscounts;
        const double rowCollection = net + rowTax - rowRefunds;
        // Amounts become text only here; the sums below use the unformatted numbers, so formatting
        // doesn't add up in the totals.
        texts.push_back({dayOf(r), posRowText(r, "counterId"), posRowText(r, "counterName"), posRowText(r, "cashierName"),
                         countText(posRowNumber(r, "totalBills")), amountText(rowSales), amountText(rowDiscounts), amountText(net),
                         amountText(rowTax), amountText(rowRefunds), amountText(rowCollection)});
        bills += posRowNumber(r, "totalBills");
        sales += rowSales;
        discounts += rowDiscounts;
        tax += rowTax;
        refunds += rowRefunds;
        collection += rowCollection;
    }
    // Two lines of figures, each with a label, a text and a colour; an empty colour sets none. The
    // counter figure is the number of rows, so a counter listed in two rows counts as two.
    SpreadSummary s = daySummary({{{loc("rpd2TotalCounters"), QString::number(day.rows.size()), {}},
                                   {loc("rpdfTotalBills"), countText(bills), {}},
                                   {loc("rpdfTotalSales"), amountText(sales), green()},
                                   {loc("rpd2TotalCollection"), amountText(collection), heading.theme.primary}},
                                  {{loc("rpd2TotalDiscounts"), amountText(discounts), red()},
                                   {loc("rpdfColTotalTax"), amountText(tax), {}},
                                   {loc("rpd2TotalRefunds"), amountText(refunds), red()}}});
    // Has to be set before spreadSummaryBox reads the summary, which is why this one isn't const
    // as in the other reports.
    s.trailingSpace = 100;
    return dayPage(heading, day.date, spreadSummaryBox(s, heading.theme),
                   dayTable(columns, texts, "rpd2NoCounterData", dayTableLook(), heading.theme));
}

std::vector<BlockPtr> dailySalesReportPage(const PageHeading& heading, const PosDaySummary& day)
{
    // The names are bound by position, so they must follow the field order of PosDailyFigures. An
    // incomplete summary throws here, before any block is made, and the exception passes on to the
    // caller.
    const auto [date, bills, items, gross, discounts, net, tax, returns, finalTotal, opening, closing] = posDailyFigures(day);
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1, C, C},          {loc("rpdfTotalBills"), 1, C, C},
                                             {loc("rpd2ItemsSold"), 1, C, C},        {loc("rpd2GrossSales"), 1, R, R},
                                             {loc("rpd2ColDiscounts"), 1, R, R},     {loc("rpd2ColNetSales"), 1, R, R},
                                             {loc("rpd2ColTaxAmount"), 1, R, R},     {loc("rpd2ColReturns"), 1, R, R},
                                             {loc("rpd2FinalTotal"), 1, R, R},       {loc("rpd2ColOpeningCash"), 1, R, R},
                                             {loc("rpd2ColClosingCash"), 1, R, R}};
    // A single row, printed as delivered: net sales and the final total are not recalculated from
    // the other figures. The date in it is the summary's own, while the page header uses day.date.
    const std::vector<QStringList> texts = {{dateText(date), countText(bills), countText(items), amountText(gross),
                                             amountText(discounts), amountText(net), amountText(tax), amountText(returns), amountText(finalTotal),
                                             amountText(opening), amountText(closing)}};
    const SpreadSummary s = daySummary({{{loc("rpdfTotalBills"), countText(bills), {}},
                                         {loc("rpd2ItemsSold"), countText(items), green()},
                                         {loc("rpd2GrossSales"), amountText(gross), {}},
                                         {loc("rpd2FinalTotal"), amountText(finalTotal), green()}}});
    return dayPage(heading, day.date, spreadSummaryBox(s, heading.theme), dayTable(columns, texts, nullptr, dayTableLook(8, 7), heading.theme));
}

// Tax amounts are read from the rows and not calculated from the rate, so the rate column is for
// display only.
std::vector<BlockPtr> taxSummaryReportPage(const PageHeading& heading, const PosDayRows& day)
{
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1, L, L},           {loc("rpd2ColBillNumber"), 1, L, L},
                                             {loc("rpdfColBillAmount"), 1, R, R},     {loc("rpd2ColTaxType"), 1, R, R},
                                             {loc("rpd2ColTaxRatePercent"), 1, R, R}, {loc("rpd2ColTaxAmount"), 1, R, R},
                                             {loc("rpd2ColExemptSales"), 1, R, R},    {loc("rpdfTotalSales"), 1, R, R}};
    double tax = 0, exempt = 0, total = 0;
    std::vector<QStringList> texts;
    texts.reserve(day.rows.size());
    for (const QVariantMap& r : day.rows) {
        // A row without a tax type prints as GST, and one without a rate prints "0.0%", since the
        // missing number reads as 0.
        texts.push_back({dayOf(r), posRowText(r, "billNumber"), amountText(posRowNumber(r, "billAmount")), posRowText(r, "taxType", QStringLiteral("GST")),
                         posTaxRateText(posRowNumber(r, "taxRate")), amountText(posRowNumber(r, "taxAmountCollected")),
                         amountText(posRowNumber(r, "exemptSalesAmount")), amountText(posRowNumber(r, "totalSalesIncludingTax"))});
        tax += posRowNumber(r, "taxAmountCollected");
        exempt += posRowNumber(r, "exemptSalesAmount");
        total += posRowNumber(r, "totalSalesIncludingTax");
    }
    // The record count is the number of rows, not of different bills: a bill listed once for each
    // of two tax types adds two. Bill amounts are shown in the table but have no total here.
    const SpreadSummary s = daySummary({{{loc("rpd2TotalTaxCollected"), amountText(tax), green()},
                                         {loc("rpd2TotalExemptSales"), amountText(exempt), {}},
                                         {loc("rpd2TotalSalesIncTax"), amountText(total), heading.theme.primary},
                                         {loc("rpd2TaxRecords"), QString::number(day.rows.size()), {}}}});
    return dayPage(heading, day.date, spreadSummaryBox(s, heading.theme),
                   dayTable(columns, texts, "rpd2NoTaxData", dayTableLook(), heading.theme));
}

// Each row is printed as it comes: rows with the same payment mode are not merged, and the
// transaction figure in the summary counts rows.
std::vector<BlockPtr> paymentModeReportPage(const PageHeading& heading, const PosDayRows& day)
{
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1, L, L},         {loc("rpdfColPaymentMode"), 1, L, L},
                                             {loc("rpd2ColAccount"), 1, L, L},      {loc("rpd2ColReferenceId"), 1, L, L},
                                             {loc("rpd2ColCollected"), 1, R, R},    {loc("rpd2ColRefund"), 1, R, R},
                                             {loc("rpd2NetAmount"), 1, R, R}};
    double collected = 0, refunds = 0;
    std::vector<QStringList> texts;
    texts.reserve(day.rows.size());
    for (const QVariantMap& r : day.rows) {
        // Both default to 0, so a row with only a refund of 50 shows a net of -50.
        const double in = posRowNumber(r, "totalCollected"), out = posRowNumber(r, "refundAmount");
        texts.push_back({dayOf(r), posRowText(r, "paymentMode"), posRowText(r, "accountName"), posRowText(r, "referenceId"), amountText(in),
                         amountText(out), amountText(in - out)});
        collected += in;
        refunds += out;
    }
    // The net is taken from the two sums, which matches adding up the rows: 500 less 50 and 300
    // less 0 give 450 and 300, and 800 less 50 is the same 750.
    const SpreadSummary s = daySummary({{{loc("rpd2TotalTransactions"), QString::number(day.rows.size()), {}},
                                         {loc("rpd2TotalCollected"), amountText(collected), green()},
                                         {loc("rpd2TotalRefunds"), amountText(refunds), red()},
                                         {loc("rpd2NetAmount"), amountText(collected - refunds), heading.theme.primary}}});
    return dayPage(heading, day.date, spreadSummaryBox(s, heading.theme),
                   dayTable(columns, texts, "rpd2NoPaymentData", dayTableLook(), heading.theme));
}

} // namespace report_pdf
