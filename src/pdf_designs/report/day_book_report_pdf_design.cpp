#include "pdf_designs/report/day_book_report_pdf_design.h"

#include "generated/app_localizations.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

pdfkit::TextStyle style(double size, bool bold, QColor color)
{
    return textStyle(size, bold, color);
}

BlockPtr figure(const QString& label, double amount, QColor color)
{
    auto one = pdfkit::column({pdfkit::text(label, style(10, false, darkText()), Align::Center), pdfkit::space(4, 0),
                               pdfkit::text(amountText(amount), style(12, true, color), Align::Center)},
                              0, Align::Center);
    one->name = QStringLiteral("summaryItem");
    return one;
}

BlockPtr summary(const DayBookReport& report, const ReportTheme& theme)
{
    // Equal space around each figure: half a share at both ends.
    std::vector<pdfkit::RowBlock::Item> items{{pdfkit::space(0), 0.5, -1},
                                              {figure(loc("rpdfTotalAmount"), report.totalMoneyIn - report.totalMoneyOut, Qt::black), 0, -1},
                                              {pdfkit::space(0), 1, -1},
                                              {figure(loc("rpdfMoneyIn"), report.totalMoneyIn, green()), 0, -1},
                                              {pdfkit::space(0), 1, -1},
                                              {figure(loc("rpdfMoneyOut"), report.totalMoneyOut, red()), 0, -1},
                                              {pdfkit::space(0), 0.5, -1}};
    auto row = std::make_shared<pdfkit::RowBlock>(std::move(items), 0, pdfkit::VAlign::Center);
    auto b = pdfkit::box(row);
    b->padding(10).fill(theme.light).border(pdfkit::Borders::all(0.5, lineColor())).radius(4);
    b->name = QStringLiteral("summary");
    return b;
}

} // namespace

QString debitCreditText(double value)
{
    return value > 0 ? amountText(value) : QStringLiteral("0.00");
}

QString dayBookPartyText(const DayBookTransactionItem& entry)
{
    if (!entry.businessName || entry.businessName->isEmpty())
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
    TableLook look;
    look.repeatHeader = true;
    look.contentWidths = true;
    look.minRowHeight = 25;
    look.cells.padX = 5;
    look.cells.padY = 5;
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
    auto header = pdfkit::named(pdfkit::column({headerBlock(heading), pdfkit::space(10),
                                                pdfkit::named(pdfkit::text(locFormat("rpdfDateLine", {dateText(report.date)}),
                                                                           style(11, true, darkText())),
                                                              QStringLiteral("dateLine"))}),
                                QStringLiteral("dayBookHeader"));
    return {header, pdfkit::space(10), summary(report, heading.theme), pdfkit::space(15), table(columns, std::move(rows), look, heading.theme)};
}

} // namespace report_pdf
