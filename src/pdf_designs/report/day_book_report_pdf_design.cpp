#include "pdf_designs/report/day_book_report_pdf_design.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "pdf_designs/report/report_figure_blocks.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

BlockPtr summary(const DayBookReport& report, const ReportTheme& theme)
{
    return spreadSummaryBox(daySummary({{{loc("rpdfTotalAmount"), amountText(report.totalMoneyIn - report.totalMoneyOut), Qt::black},
                                         {loc("rpdfMoneyIn"), amountText(report.totalMoneyIn), green()},
                                         {loc("rpdfMoneyOut"), amountText(report.totalMoneyOut), red()}}}),
                            theme);
}

} // namespace

QString debitCreditText(double value)
{
    return value > 0 ? amountText(value) : QStringLiteral("0.00");
}

QString dayBookPartyText(const DayBookTransactionItem& entry)
{
    if (!hasBusinessName(entry.businessName))
        return entry.partyName;
    if (*entry.businessName != entry.partyName)
        return *entry.businessName + QStringLiteral("\n(") + entry.partyName + QLatin1Char(')');
    return *entry.businessName;
}

std::vector<BlockPtr> dayBookReportPage(const PageHeading& heading, const DayBookReport& report)
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1, C, C},         {loc("rpdfColVoucherType"), 1, C, C},
                                             {loc("rpdfColVoucherNo"), 1, L, L},    {loc("rpdfColPartyName"), 1, L, L},
                                             {loc("rpdfColDescription"), 1, L, L},  {loc("rpdfColPaymentMode"), 1, C, C},
                                             {loc("rpdfColBillAmount"), 1, R, R},   {loc("rpdfColDebit"), 1, R, R},
                                             {loc("rpdfColCredit"), 1, R, R},       {loc("rpdfColBalance"), 1, R, R}};
    const TableLook look = dayTableLook();
    std::vector<CellRow> rows;
    rows.reserve(report.entries.size() + 1);
    for (const DayBookTransactionItem& e : report.entries)
        rows.push_back(textRow(columns,
                               {dateText(e.date), e.voucherType, e.voucherNo, dayBookPartyText(e),
                                locFormat("rpdfTransactionOf", {e.voucherType}), e.paymentMode.value_or(QStringLiteral("Cash")),
                                amountText(e.billAmount), debitCreditText(e.moneyOut), debitCreditText(e.moneyIn),
                                amountText(e.totalAmount)},
                               look.cells));
    rows.push_back(textRow(columns,
                           {QString(), QString(), QString(), QString(), QString(), QString(), loc("rpdfTotal"),
                            amountText(report.totalMoneyOut), amountText(report.totalMoneyIn), QString()},
                           look.cells));
    auto header = dayHeader(heading, report.date, QStringLiteral("dayBookHeader"));
    return {header, pdfkit::space(10), summary(report, heading.theme), pdfkit::space(15), table(columns, std::move(rows), look, heading.theme)};
}

} // namespace report_pdf
