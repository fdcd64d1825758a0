/*
 * Loads the day book for one day and search text, and builds the document that an export writes.
 * The fetch and both update methods end in load(), which copies the day and search, queries the
 * repository and emits the result together with the search used. Exports work from the loaded
 * state and not from the selected date or query, which may already belong to a newer request.
 */
#include "cubit/reports/day_book_report_cubit.h"

#include "cubit/reports/report_support.h"
#include "repositories/day_book_report_repository.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"

#include <QTime>

DayBookReportCubit::DayBookReportCubit(std::shared_ptr<DayBookReportRepository> repository, QDateTime selectedDate)
    : Cubit<DayBookReportState>(DayBookReportInitial{})
    , m_repository(std::move(repository))
    , m_selectedDate(std::move(selectedDate))
{
}

QCoro::Task<void> DayBookReportCubit::load(bool showLoading)
{
    // Day and search are copied before the load starts, so the query, the log and the emitted
    // state describe the same request even if an update changes the members meanwhile.
    const QDateTime day = m_selectedDate;
    const QString search = m_searchQuery;
    reports::LoadSteps steps;
    steps.section = ModuleKey::partyReport;
    // Without the loading state the previous report stays current until the new one or an error
    // replaces it.
    steps.loading = [this, showLoading] {
        if (showLoading)
            emitState(DayBookReportLoading{}, true);
    };
    steps.failed = [this](const QString& message) { emitState(DayBookReportError{message}, true); };
    steps.run = [this, day, search] {
        const QString company = reports::requireCompanyId(loc("rpCompanyNotFound"));
        // The one day serves as both start and end of the period.
        reports::checkPeriod(day, day);
        loggerDavuveZaz().info(QStringLiteral("[Report] DayBookReportCubit fetchDayBookReport date:") + day.toString(Qt::ISODate)
                               + QStringLiteral(" search:") + search);
        DayBookReport report = m_repository->fetchDayBookReport(company, day, search);
        loggerDavuveZaz().info(QStringLiteral("[Report] DayBookReportCubit fetchDayBookReport count:") + QString::number(report.entries.size()));
        // The report is moved into the state, so the entry count has to be logged before this
        // line.
        emitState(DayBookReportLoaded{std::move(report), search}, true);
    };
    steps.logTag = QStringLiteral("[DayBookReportCubit] Error fetching day book report");
    // Filling the placeholder with an empty string leaves the fixed part of the message as the
    // prefix for the error.
    steps.errorPrefix = locFormat("rpDayBookLoadFailed", {QString()});
    // All loads of this cubit share one sequence; that is what lets a newer load overtake an older
    // one.
    auto task = reports::runLoad(this, &m_sequence, std::move(steps));
    co_await std::move(task);
}

QCoro::Task<void> DayBookReportCubit::fetchDayBookReport()
{
    auto task = load(true);
    co_await std::move(task);
}

QCoro::Task<void> DayBookReportCubit::updateDate(QDateTime date)
{
    // load() copies the member, so the new date must be stored first.
    m_selectedDate = std::move(date);
    auto task = load(true);
    co_await std::move(task);
}

QCoro::Task<void> DayBookReportCubit::updateSearchQuery(QString text)
{
    // "  tea " becomes "tea", and a text of spaces only becomes empty, which also drops the search
    // line from the export.
    m_searchQuery = text.trimmed();
    auto task = load(false);
    co_await std::move(task);
}

reports::ReportDocument DayBookReportCubit::document(const DayBookReportLoaded& loaded)
{
    using reports::ColumnKind;
    // Rows, totals, source and summary below are all taken from this narrowed copy; mixing in
    // figures from `loaded.report` could make them disagree.
    const DayBookReport report = DayBookReportRepository::narrowed(loaded.report, loaded.searchQuery);
    // The period spans the report's own day, from 00:00:00 to 23:59:59, whatever time
    // `report.date` carries.
    reports::ReportDocument doc =
        reports::documentHead(ReportType::dayBook, QStringLiteral("Day Book"), QStringLiteral("day_book_report_"), false,
                              QDateTime(report.date.date(), QTime(0, 0)), QDateTime(report.date.date(), QTime(23, 59, 59)));
    if (!loaded.searchQuery.isEmpty())
        doc.subtitleLines << QStringLiteral("Search: ") + loaded.searchQuery;
    reports::ReportTable table;
    table.columns = {{QStringLiteral("Date"), ColumnKind::date},          {QStringLiteral("Party"), ColumnKind::text},
                     {QStringLiteral("Voucher Type"), ColumnKind::text},  {QStringLiteral("Voucher No"), ColumnKind::text},
                     {QStringLiteral("Bill Amount"), ColumnKind::amount}, {QStringLiteral("Total Amount"), ColumnKind::amount},
                     {QStringLiteral("Money In"), ColumnKind::amount},    {QStringLiteral("Money Out"), ColumnKind::amount},
                     {QStringLiteral("Payment Mode"), ColumnKind::text}};
    // Each row fills the nine columns in order; an entry without a payment mode gets an empty
    // string.
    for (const DayBookTransactionItem& e : report.entries)
        table.rows.push_back({e.date, e.displayName(), e.voucherType, e.voucherNo, e.billAmount, e.totalAmount, e.moneyIn, e.moneyOut,
                              e.paymentMode.value_or(QString())});
    // The totals row needs nine cells too: the label, five blanks, money in, money out and one
    // blank. The bill and total amount columns are thus left without a sum.
    table.totals = {QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), report.totalMoneyIn,
                    report.totalMoneyOut, QVariant()};
    doc.tables.push_back(std::move(table));
    // This has to stay a copy, because the summary below still reads `report`.
    doc.source = report;
    doc.summary = {{QStringLiteral("Total Money In"), report.totalMoneyIn},
                   {QStringLiteral("Total Money Out"), report.totalMoneyOut},
                   {QStringLiteral("Net Amount"), report.totalAmount},
                   {QStringLiteral("Sale Payments"), report.salePaymentTotal},
                   {QStringLiteral("Sale Returns"), report.saleReturnTotal},
                   {QStringLiteral("Sale Side Total"), report.saleSideTotal},
                   {QStringLiteral("Purchase Payments"), report.purchasePaymentTotal},
                   {QStringLiteral("Purchase Returns"), report.purchaseReturnTotal},
                   {QStringLiteral("Purchase Side Total"), report.purchaseSideTotal}};
    return doc;
}

QCoro::Task<void> DayBookReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = reports::partyExportTexts(QStringLiteral("[DayBookReport] generateExport"));
    // The report as it stands when the export starts; a later load does not change this file.
    std::optional<reports::ReportDocument> loaded;
    // `this->` is needed because the new variable `state` is already in scope in its own
    // initializer and hides the method.
    if (const auto* state = std::get_if<DayBookReportLoaded>(&this->state()))
        loaded = document(*state);
    // Outside the loaded state the captured optional is empty, so the export gets no document.
    auto documentOf = [loaded] { return loaded; };
    auto task = reports::runExport(this, ModuleKey::partyReport, std::move(documentOf), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
