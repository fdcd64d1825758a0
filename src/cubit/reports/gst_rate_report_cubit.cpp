/*
 * Loads the GST rate report for a period and turns the loaded result into an export document.
 * fetchReport hands its steps to reports::runLoad, and the state moves through loading to loaded
 * or error. Exports read the loaded state and never ask the repository again, so they show the
 * figures and the period of that load. The tables are built by position, so headings, row cells
 * and totals must keep the same order.
 */
#include "cubit/reports/gst_rate_report_cubit.h"

#include "cubit/reports/report_support.h"
#include "generated/app_localizations.h"
#include "models/report_models/report_type.h"
#include "session/session_manager.h"

#include <QDate>
#include <QTime>

#include <memory>

namespace {

using reports::ColumnKind;

// Gives the six cells of one side in the order of its headings: taxable value, IGST, CGST, SGST,
// cess, total tax. It serves sale, purchase and both totals, so a change here needs the same
// change in both heading groups.
std::vector<QVariant> sideCells(const GstRateSide& s)
{
    return {s.taxableAmount, s.igst, s.cgst, s.sgst, s.cess, s.tax()};
}

} // namespace

// The period starts as the current month so far. The first day comes from adding 1 minus the day
// of the month: on the 17th that is -16 days, which gives the 1st. The end is the present moment,
// not the end of the day.
GstRateReportCubit::GstRateReportCubit(std::shared_ptr<GstRateReportRepository> repository, std::shared_ptr<AppDatabase> database, QObject* parent)
    : Cubit(GstRateReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_database(std::move(database))
    , m_fromDate(QDateTime(QDate::currentDate().addDays(1 - QDate::currentDate().day()), QTime(0, 0)))
    , m_toDate(QDateTime::currentDateTime())
{
}

QCoro::Task<void> GstRateReportCubit::fetchReport(QDateTime from, QDateTime to)
{
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::gstrRateReport);
    // Emitting the loading state replaces a report loaded earlier, so exportDocument gives none
    // until a load succeeds.
    steps.loading = [this, from, to] {
        // The period shown is the one asked for last (set before the state, whose listeners may
        // already ask again).
        m_fromDate = from;
        m_toDate = to;
        emitState(GstRateReportLoading{}, true);
        // Without a company there is nothing to check the right against: say so first.
        reports::requireCompanyId(QStringLiteral("Company not found"));
    };
    steps.failed = [this](const QString& message) { emitState(GstRateReportError{message}, true); };
    steps.logTag = QStringLiteral("[GST_RATE_REPORT] GstRateReportCubit fetchReport");
    // A year's rates take a third of a second on a busy shop: read beside the window.
    steps.database = m_database;
    // The company id is captured when the steps are built, so a later change in the session does
    // not alter which company this read is for. The outer function reads and the function it
    // returns publishes, which keeps emitState out of the read.
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), from, to]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, QStringLiteral("Company not found"));
        reports::checkPeriod(std::optional<QDateTime>(from), std::optional<QDateTime>(to));
        // The report is held by a shared pointer so that the returned function can be copied
        // cheaply and can still move the report out. That move empties it, so the returned
        // function is good for one call.
        auto report = std::make_shared<GstRateReport>(repository->fetchGstRateReport(companyId, from, to));
        return [this, report, from, to] { emitState(GstRateReportLoaded{std::move(*report), from, to}, true); };
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

// Gives none while the state is initial, loading or failed.
std::optional<reports::ReportDocument> GstRateReportCubit::exportDocument() const
{
    if (const auto* loaded = std::get_if<GstRateReportLoaded>(&state()))
        return documentOf(*loaded);
    return std::nullopt;
}

// Works from the given state alone, which lets generateExport call it from a closure that does not
// hold the cubit.
reports::ReportDocument GstRateReportCubit::documentOf(const GstRateReportLoaded& loaded)
{
    const GstRateReport& r = loaded.report;
    reports::ReportDocument doc = reports::documentHead(ReportType::gstrRateReport, loc("gstRateReportTitle"),
                                                        QStringLiteral("gst_rate_report_"), true, loaded.fromDate, loaded.toDate);
    doc.subtitleLines << r.warnings;

    // The column headings stay in English, as on the screen.
    reports::ReportTable rates;
    rates.columns = {{QStringLiteral("GST Rate"), ColumnKind::text},
                     {QStringLiteral("Invoices"), ColumnKind::number},
                     {QStringLiteral("Sale Taxable Value (₹)"), ColumnKind::amount},
                     {QStringLiteral("Sale IGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Sale CGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Sale SGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Sale Cess (₹)"), ColumnKind::amount},
                     {QStringLiteral("Sale Total Tax (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase Taxable Value (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase IGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase CGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase SGST (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase Cess (₹)"), ColumnKind::amount},
                     {QStringLiteral("Purchase Total Tax (₹)"), ColumnKind::amount}};
    for (const GstRateItem& item : r.rateItems) {
        // Two leading cells, six for sales and six for purchases make 14, matching the 14 headings
        // above.
        std::vector<QVariant> row{item.taxName, qint64(item.invoiceNumbers.size())};
        for (QVariant& v : sideCells(item.sale))
            row.push_back(std::move(v));
        for (QVariant& v : sideCells(item.purchase))
            row.push_back(std::move(v));
        rates.rows.push_back(std::move(row));
    }
    // The empty value stands under Invoices, which has no total here. Without it the twelve sums
    // would shift one column to the left.
    rates.totals = {loc("gstRateTotalTax"), QVariant()};
    for (QVariant& v : sideCells(r.totalSale))
        rates.totals.push_back(std::move(v));
    for (QVariant& v : sideCells(r.totalPurchase))
        rates.totals.push_back(std::move(v));
    doc.tables.push_back(std::move(rates));

    // Every sale bill of each rate, one row each (a cell of all the numbers would not fit a file).
    reports::ReportTable invoices;
    invoices.caption = QStringLiteral("Invoice No.");
    invoices.columns = {{QStringLiteral("GST Rate"), ColumnKind::text}, {QStringLiteral("Invoice No."), ColumnKind::text}};
    // A rate with three invoice numbers gives three rows, and one without numbers gives none here
    // though it still has its row in the rates table.
    for (const GstRateItem& item : r.rateItems)
        for (const QString& number : item.invoiceNumbers)
            invoices.rows.push_back({item.taxName, number});
    doc.tables.push_back(std::move(invoices));

    doc.summary = {{QStringLiteral("Sale Taxable Value (₹)"), r.totalSaleTaxableAmount()},
                   {QStringLiteral("Sale Total Tax (₹)"), r.totalSaleTax()},
                   {QStringLiteral("Purchase Taxable Value (₹)"), r.totalPurchaseTaxableAmount()},
                   {QStringLiteral("Purchase Total Tax (₹)"), r.totalPurchaseTax()}};
    // The report as loaded, for the PDF page of its own (its period that of the load).
    GstRateReport shown = r;
    // The period is written on a copy, because the loaded state is const and must stay as it was.
    shown.fromDate = loaded.fromDate;
    shown.toDate = loaded.toDate;
    doc.source = std::move(shown);
    return doc;
}

QCoro::Task<void> GstRateReportCubit::generateExport(reports::ExportScreen screen, bool isCsv, bool isPrint, bool isXlsx)
{
    reports::ExportTexts texts = reports::gstExportTexts(QStringLiteral("[GST_RATE_REPORT] generateExport"));
    const reports::ExportFlags flags{isCsv, isPrint, isXlsx};
    std::function<std::optional<reports::ReportDocument>()> document = [] { return std::optional<reports::ReportDocument>(); };
    // The loaded state is copied into the closure, so a fetch that replaces the state during the
    // export does not change what is exported. Without a loaded report the function set above
    // stays and yields no document.
    if (const auto* loaded = std::get_if<GstRateReportLoaded>(&state()))
        document = [kept = *loaded] { return std::optional<reports::ReportDocument>(documentOf(kept)); };
    auto task = reports::runExport(this, reportSectionKey(ReportType::gstrRateReport), std::move(document), flags, std::move(texts),
                                   std::move(screen));
    co_await std::move(task);
}
