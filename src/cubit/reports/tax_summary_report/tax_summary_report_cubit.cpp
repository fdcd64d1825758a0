/*
 * Loads the tax rows of one day's sales and turns them into a report document that can be shown or
 * exported. The load passes a read function and its messages to the base class's loadDay, and the
 * read yields the loaded state. The same static documentOf builds the document for document() and
 * for generateExport, so both give the same columns, totals and summary. It works from the loaded
 * state alone and does not query the repository again.
 */
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "repositories/sale_repository.h"
#include "generated/app_localizations.h"

TaxSummaryReportCubit::TaxSummaryReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : PosDayReportCubit(std::move(repository), parent)
{
}

QCoro::Task<void> TaxSummaryReportCubit::fetchTaxSummaryReport()
{
    DayTexts texts{loc("posRptCompanyIdNotFound"), QStringLiteral("[Report] TaxSummaryReportCubit fetchTaxSummaryReport"),
                   loc("posRptTaxSummaryFailed") + QStringLiteral(": ")};
    // The rows and the day they belong to go into one state, so the document takes its date from
    // the load and not from the time of the export.
    const ReadDay read = [this](const QString& company, const QDateTime& date) {
        std::vector<QVariantMap> rows = m_repository->getTaxSummaryReport(company, date);
        return TaxSummaryReportLoaded{std::move(rows), pos_reports::dayOf(date)};
    };
    // The read function stays in this coroutine's frame until the awaited load ends, so it can be
    // called at any point of the load.
    auto load = loadDay(std::move(texts), read);
    co_await std::move(load);
}

reports::ReportDocument TaxSummaryReportCubit::documentOf(const TaxSummaryReportLoaded& loaded)
{
    using reports::ColumnKind;
    reports::ReportDocument d = pos_reports::documentFor(ReportType::taxSummaryReport, loc("posRptTaxSummaryTitle"),
                                                         QStringLiteral("tax_summary_report_"), loaded.date);
    reports::ReportTable table;
    // Eight columns. Each row below and the totals give their eight cells in this same order, so a
    // column added, moved or dropped must change in all three places.
    table.columns = {{loc("posRptColDate"), ColumnKind::date},           {loc("posRptColBillNo"), ColumnKind::text},
                     {loc("posRptColBillAmount"), ColumnKind::amount},   {loc("posRptColTaxType"), ColumnKind::text},
                     {loc("posRptColTaxRate"), ColumnKind::percent},     {loc("posRptColTaxCollected"), ColumnKind::amount},
                     {loc("posRptColExemptSales"), ColumnKind::amount},  {loc("posRptColTotalSales"), ColumnKind::amount}};
    for (const QVariantMap& row : loaded.data)
        table.rows.push_back({row.value(QStringLiteral("date")), row.value(QStringLiteral("billNumber")),
                              row.value(QStringLiteral("billAmount")), row.value(QStringLiteral("taxType")),
                              row.value(QStringLiteral("taxRate")), row.value(QStringLiteral("taxAmountCollected")),
                              row.value(QStringLiteral("exemptSalesAmount")), row.value(QStringLiteral("totalSalesIncludingTax"))});
    // The label stands under the date. Bill number, tax type and tax rate get empty cells, because
    // a sum of them would mean nothing; they still have to be there to keep the amounts under
    // their own columns.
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
    // Counts rows, not money: three loaded rows give 3, and an empty day gives 0.
    d.summary.emplace_back(loc("rpd2TaxRecords"), qint64(loaded.data.size()));
    // Besides the formatted table, the document carries the raw rows and their day.
    d.source = report_pdf::PosDayRows{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> TaxSummaryReportCubit::document() const
{
    // In the initial, loading and error states get_if gives null, so there is no document.
    if (const auto* loaded = std::get_if<TaxSummaryReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

QCoro::Task<void> TaxSummaryReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    auto run = exportLoaded(flags, screen, QStringLiteral("[TaxSummaryReport]"), true, &documentOf);
    co_await std::move(run);
}
