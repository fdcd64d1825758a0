/*
 * Loads one day's point-of-sale summary and turns it into an export document. A fetch hands its
 * texts and a read function to the base's loadDay, and the map read is kept in the loaded state.
 * documentOf builds the document from that state alone, without another query; document() and
 * generateExport() both go through it, so they give the same content for the same format.
 */
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"

#include "cubit/reports/pos_report_support.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "repositories/sale_repository.h"
#include "generated/app_localizations.h"

DailySalesReportCubit::DailySalesReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : PosDayReportCubit(std::move(repository), parent)
{
}

QCoro::Task<void> DailySalesReportCubit::fetchDailySalesReport()
{
    DayTexts texts{loc("posRptCompanyInfoNotFound"), QStringLiteral("[DailySalesReportCubit] Error fetching daily sales report"),
                   loc("posRptDailyFailed") + QStringLiteral(": ")};
    // The query gets the full date-time, while the state keeps just its day. The lambda uses the
    // repository through `this`, so the cubit has to be alive when it runs.
    const ReadDay read = [this](const QString& company, const QDateTime& date) {
        QVariantMap summary = m_repository->getPosSalesDataForDate(company, date);
        return DailySalesReportLoaded{std::move(summary), pos_reports::dayOf(date)};
    };
    // `texts` is moved from here and must not be read afterwards.
    auto load = loadDay(std::move(texts), read);
    co_await std::move(load);
}

reports::ReportDocument DailySalesReportCubit::documentOf(const DailySalesReportLoaded& loaded, reports::ReportFileFormat format)
{
    // PDF takes the first stem; every other format takes the second.
    const QString stem = format == reports::ReportFileFormat::pdf ? QStringLiteral("daily_sales_report_")
                                                                  : QStringLiteral("daily_sales_pos_report_");
    reports::ReportDocument d = pos_reports::documentFor(ReportType::dailySalesSummary, loc("posRptDailyTitle"), stem, loaded.date);
    const QVariantMap& m = loaded.data;
    // A key absent from the map gives an invalid QVariant, which converts to 0. An empty map
    // therefore still fills the summary and the row with zeros.
    const auto value = [&](const char* key) { return m.value(QString::fromLatin1(key)); };
    // Four figures over the day's one row.
    d.summary.emplace_back(loc("posRptTotalBills"), value("totalBills").toLongLong());
    d.summary.emplace_back(loc("posRptItemsSold"), value("totalItemsSold").toDouble());
    d.summary.emplace_back(loc("posRptGrossSales"), value("grossSales").toDouble());
    d.summary.emplace_back(loc("rssFinalTotal"), value("finalSalesTotal").toDouble());
    using reports::ColumnKind;
    reports::ReportTable table;
    // Headings and cells are matched by position: eleven columns here, eleven values in the row
    // below. A column added or moved in one list needs the same change in the other.
    table.columns = {{loc("posRptColDate"), ColumnKind::date},     {loc("rssDsTotalBills"), ColumnKind::number},
                     {loc("rssDsItemsSold"), ColumnKind::quantity}, {loc("rssDsGross"), ColumnKind::amount},
                     {loc("rssDsDiscounts"), ColumnKind::amount},   {loc("rssDsNet"), ColumnKind::amount},
                     {loc("rssDsTax"), ColumnKind::amount},         {loc("rssDsReturns"), ColumnKind::amount},
                     {loc("rssDsFinal"), ColumnKind::amount},       {loc("rssDsOpening"), ColumnKind::amount},
                     {loc("rssDsClosing"), ColumnKind::amount}};
    table.rows.push_back({QVariant(loaded.date), value("totalBills").toLongLong(), value("totalItemsSold").toDouble(),
                          value("grossSales").toDouble(), value("discounts").toDouble(), value("netSales").toDouble(),
                          value("taxAmount").toDouble(), value("returns").toDouble(), value("finalSalesTotal").toDouble(),
                          value("openingCash").toDouble(), value("closingCash").toDouble()});
    d.tables.push_back(std::move(table));
    // The whole map travels along as the source, so code that reads the source is not limited to
    // the figures picked for the table.
    d.source = report_pdf::PosDaySummary{loaded.data, loaded.date};
    return d;
}

std::optional<reports::ReportDocument> DailySalesReportCubit::document(reports::ReportFileFormat format) const
{
    // get_if gives null for the initial, loading and error states, so those have no document.
    if (const auto* loaded = std::get_if<DailySalesReportLoaded>(&state()))
        return documentOf(*loaded, format);
    return std::nullopt;
}

QCoro::Task<void> DailySalesReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const reports::ReportFileFormat format = flags.format();
    // The format is captured by value from the same flags that go to the export, which keeps the
    // file stem in step with the format written.
    const MakeDocument make = [format](const DailySalesReportLoaded& loaded) { return documentOf(loaded, format); };
    auto run = exportLoaded(flags, screen, QStringLiteral("[DailySalesReport]"), false, make);
    co_await std::move(run);
}
