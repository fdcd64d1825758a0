#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "db/repositories/sale_repository.h"
#include "generated/app_localizations.h"

TaxSummaryReportCubit::TaxSummaryReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : Cubit(TaxSummaryReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_selectedDate(QDateTime::currentDateTime())
{
}

QCoro::Task<void> TaxSummaryReportCubit::fetchTaxSummaryReport()
{
    const QDateTime date = m_selectedDate;
    pos_reports::DayLoad day;
    day.loading = [this] { emitState(TaxSummaryReportLoading{}, true); };
    day.failed = [this](const QString& message) { emitState(TaxSummaryReportError{message}); };
    day.companyMissing = loc("posRptCompanyIdNotFound");
    day.read = [this, date](const QString& company) {
        std::vector<QVariantMap> rows = m_repository->getTaxSummaryReport(company, date);
        emitState(TaxSummaryReportLoaded{std::move(rows), pos_reports::dayOf(date)});
    };
    day.logTag = QStringLiteral("[Report] TaxSummaryReportCubit fetchTaxSummaryReport");
    day.errorPrefix = loc("posRptTaxSummaryFailed") + QStringLiteral(": ");
    reports::LoadSteps steps = pos_reports::dayLoadSteps(date, std::move(day));
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> TaxSummaryReportCubit::updateDate(QDateTime date)
{
    m_selectedDate = std::move(date);
    auto load = fetchTaxSummaryReport();
    co_await std::move(load);
}

reports::ReportDocument TaxSummaryReportCubit::documentOf(const TaxSummaryReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument d = pos_reports::documentFor(ReportType::taxSummaryReport, loc("posRptTaxSummaryTitle"),
                                                         QStringLiteral("tax_summary_report_"), loaded.date);
    reports::ReportTable table;
    table.columns = {{loc("posRptColDate"), ColumnKind::date},           {loc("posRptColBillNo"), ColumnKind::text},
                     {loc("posRptColBillAmount"), ColumnKind::amount},   {loc("posRptColTaxType"), ColumnKind::text},
                     {loc("posRptColTaxRate"), ColumnKind::percent},     {loc("posRptColTaxCollected"), ColumnKind::amount},
                     {loc("posRptColExemptSales"), ColumnKind::amount},  {loc("posRptColTotalSales"), ColumnKind::amount}};
    for (const QVariantMap& row : loaded.data)
        table.rows.push_back({row.value(QStringLiteral("date")), row.value(QStringLiteral("billNumber")),
                              row.value(QStringLiteral("billAmount")), row.value(QStringLiteral("taxType")),
                              row.value(QStringLiteral("taxRate")), row.value(QStringLiteral("taxAmountCollected")),
                              row.value(QStringLiteral("exemptSalesAmount")), row.value(QStringLiteral("totalSalesIncludingTax"))});
    table.totals = {loc("posRptTotal"),
                    QVariant(),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("billAmount")),
                    QVariant(),
                    QVariant(),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("taxAmountCollected")),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("exemptSalesAmount")),
                    pos_reports::columnTotal(loaded.data, QStringLiteral("totalSalesIncludingTax"))};
    d.tables.push_back(std::move(table));
    d.summary.emplace_back(loc("rpd2TotalTaxCollected"), pos_reports::columnTotal(loaded.data, QStringLiteral("taxAmountCollected")));
    d.summary.emplace_back(loc("rpd2TotalExemptSales"), pos_reports::columnTotal(loaded.data, QStringLiteral("exemptSalesAmount")));
    d.summary.emplace_back(loc("rpd2TotalSalesIncTax"), pos_reports::columnTotal(loaded.data, QStringLiteral("totalSalesIncludingTax")));
    d.summary.emplace_back(loc("rpd2TaxRecords"), qint64(loaded.data.size()));
    d.source = report_pdf::PosDayRows{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> TaxSummaryReportCubit::document() const
{
    if (const auto* loaded = std::get_if<TaxSummaryReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

QCoro::Task<void> TaxSummaryReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const TaxSummaryReportState taken = state();
    auto document = [taken]() -> std::optional<reports::ReportDocument> {
        const auto* loaded = std::get_if<TaxSummaryReportLoaded>(&taken);
        if (!loaded || loaded->data.empty())
            return std::nullopt;
        return documentOf(*loaded);
    };
    auto run = reports::runExport(this, ModuleKey::posReports, document, flags,
                                  pos_reports::exportTexts(QStringLiteral("[TaxSummaryReport]")), screen);
    co_await std::move(run);
}
