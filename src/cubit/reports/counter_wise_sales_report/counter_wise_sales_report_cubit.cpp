#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "repositories/sale_repository.h"
#include "generated/app_localizations.h"

CounterWiseSalesReportCubit::CounterWiseSalesReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : PosDayReportCubit(std::move(repository), parent)
{
}

QCoro::Task<void> CounterWiseSalesReportCubit::fetchCounterWiseSalesReport()
{
    // The terminal of this request (as its day), whatever later requests choose.
    const std::optional<QString> terminal = m_selectedTerminalId;
    DayTexts texts{loc("posRptCompanyIdNotFound"), QStringLiteral("[Report] CounterWiseSalesReportCubit fetchCounterWiseSalesReport"),
                   loc("posRptCounterWiseFailed") + QStringLiteral(": ")};
    const ReadDay read = [this, terminal](const QString& company, const QDateTime& date) {
        if (terminal && !m_repository->isTerminalOfCompany(*terminal, company))
            throw reports::ReportRefusal(reports::notOfCompanyText());
        std::vector<QVariantMap> rows = m_repository->getCounterWiseSalesReport(company, date, terminal);
        return CounterWiseSalesReportLoaded{std::move(rows), pos_reports::dayOf(date), terminal};
    };
    auto load = loadDay(std::move(texts), read);
    co_await std::move(load);
}

QCoro::Task<void> CounterWiseSalesReportCubit::updateTerminal(std::optional<QString> terminalId)
{
    if (terminalId && terminalId->isEmpty())
        terminalId.reset();
    m_selectedTerminalId = std::move(terminalId);
    auto load = fetchCounterWiseSalesReport();
    co_await std::move(load);
}

reports::ReportDocument CounterWiseSalesReportCubit::documentOf(const CounterWiseSalesReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument d = pos_reports::documentFor(ReportType::counterWiseSales, loc("posRptCounterWiseTitle"),
                                                         QStringLiteral("counter_wise_sales_report_"), loaded.date);
    d.landscape = true;
    if (loaded.terminalId) {
        QString name = *loaded.terminalId;
        for (const QVariantMap& row : loaded.data)
            if (row.value(QStringLiteral("counterId")).toString() == *loaded.terminalId)
                name = row.value(QStringLiteral("counterName")).toString();
        d.subtitleLines << locFormat("posRptTerminalLine", {name});
    } else {
        d.subtitleLines << loc("posRptAllTerminals");
    }
    reports::ReportTable table;
    table.columns = {{loc("posRptColCounter"), ColumnKind::text},  {loc("posRptColLocation"), ColumnKind::text},
                     {loc("posRptColCashier"), ColumnKind::text},  {loc("posRptColBills"), ColumnKind::number},
                     {loc("posRptColSales"), ColumnKind::amount},  {loc("posRptColDiscounts"), ColumnKind::amount},
                     {loc("posRptColTax"), ColumnKind::amount},    {loc("posRptColRefunds"), ColumnKind::amount}};
    qint64 bills = 0;
    for (const QVariantMap& row : loaded.data) {
        bills += row.value(QStringLiteral("totalBills")).toLongLong();
        table.rows.push_back({row.value(QStringLiteral("counterName")), row.value(QStringLiteral("counterLocation")),
                              row.value(QStringLiteral("cashierName")), row.value(QStringLiteral("totalBills")),
                              row.value(QStringLiteral("totalSalesAmount")), row.value(QStringLiteral("discounts")),
                              row.value(QStringLiteral("taxAmount")), row.value(QStringLiteral("refunds"))});
    }
    table.totals = {loc("posRptTotal"), QVariant(), QVariant(), bills,
                    pos_reports::columnTotal(loaded.data, QStringLiteral("totalSalesAmount")),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("discounts")),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("taxAmount")),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("refunds"))};
    d.tables.push_back(std::move(table));
    d.source = report_pdf::PosDayRows{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> CounterWiseSalesReportCubit::document() const
{
    if (const auto* loaded = std::get_if<CounterWiseSalesReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

QCoro::Task<void> CounterWiseSalesReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    auto run = exportLoaded(flags, screen, QStringLiteral("[CounterWiseSalesReport]"), true, &documentOf);
    co_await std::move(run);
}
