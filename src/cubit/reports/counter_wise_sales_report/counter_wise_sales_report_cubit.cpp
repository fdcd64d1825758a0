#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "db/repositories/sale_repository.h"
#include "generated/app_localizations.h"

CounterWiseSalesReportCubit::CounterWiseSalesReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : Cubit(CounterWiseSalesReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_selectedDate(QDateTime::currentDateTime())
{
}

QCoro::Task<void> CounterWiseSalesReportCubit::fetchCounterWiseSalesReport()
{
    // The day and terminal of this request, whatever later requests choose.
    const QDateTime date = m_selectedDate;
    const std::optional<QString> terminal = m_selectedTerminalId;
    pos_reports::DayLoad day;
    day.loading = [this] { emitState(CounterWiseSalesReportLoading{}, true); };
    day.failed = [this](const QString& message) { emitState(CounterWiseSalesReportError{message}); };
    day.companyMissing = loc("posRptCompanyIdNotFound");
    day.read = [this, date, terminal](const QString& company) {
        if (terminal && !m_repository->isTerminalOfCompany(*terminal, company))
            throw reports::ReportRefusal(reports::notOfCompanyText());
        std::vector<QVariantMap> rows = m_repository->getCounterWiseSalesReport(company, date, terminal);
        emitState(CounterWiseSalesReportLoaded{std::move(rows), pos_reports::dayOf(date), terminal});
    };
    day.logTag = QStringLiteral("[Report] CounterWiseSalesReportCubit fetchCounterWiseSalesReport");
    day.errorPrefix = loc("posRptCounterWiseFailed") + QStringLiteral(": ");
    reports::LoadSteps steps = pos_reports::dayLoadSteps(date, std::move(day));
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> CounterWiseSalesReportCubit::updateDate(QDateTime date)
{
    m_selectedDate = std::move(date);
    auto load = fetchCounterWiseSalesReport();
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
    // The report as it stands when the export starts.
    const CounterWiseSalesReportState taken = state();
    auto document = [taken]() -> std::optional<reports::ReportDocument> {
        const auto* loaded = std::get_if<CounterWiseSalesReportLoaded>(&taken);
        if (!loaded || loaded->data.empty())
            return std::nullopt;
        return documentOf(*loaded);
    };
    auto run = reports::runExport(this, ModuleKey::posReports, document, flags,
                                  pos_reports::exportTexts(QStringLiteral("[CounterWiseSalesReport]")), screen);
    co_await std::move(run);
}
