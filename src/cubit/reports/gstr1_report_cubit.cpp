/*
 * Loads the totals of a range of months with the first page of sale and return lines, turns single
 * pages afterwards, and exports the result. A load reads beside the window and hands back a
 * function that publishes what was read. Page turns reuse the row pages kept in the loaded state,
 * so they need a finished load before them. Loads and page turns share one load sequence, so a
 * newer one of either kind supersedes an older one. Exports ignore the shown page: they either
 * stream from the repository or read all rows again.
 */
#include "cubit/reports/gstr1_report_cubit.h"

#include "cubit/reports/report_support.h"
#include "generated/app_localizations.h"
#include "models/report_models/report_type.h"
#include "models/reports_model/report_page.h"
#include "services/reports/gstr1_report_stream.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QDate>

#include <algorithm>

namespace {

using reports::ColumnKind;
using reports::ReportColumn;

QString monthsRefusedText()
{
    return loc("gstr1MonthsReversed");
}

// Must hold for both ends before they are compared as month counts: month 13 of 2023 gives 2023 *
// 12 + 13 = 24289, the same as January 2024.
bool validMonth(int month, int year)
{
    return month >= 1 && month <= 12 && year >= 1900 && year <= 2999;
}

// An invalid date becomes an empty cell instead of a date value that cannot be shown.
QVariant optionalDate(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// These three lead both tables, so each row in documentOf starts with name, GSTIN and place of
// supply in this order.
std::vector<ReportColumn> receiverColumns()
{
    return {{loc("gstr1ReceiverName"), ColumnKind::text}, {loc("gstr1ReceiverGstin"), ColumnKind::text},
            {loc("gstr1PlaceOfSupply"), ColumnKind::text}};
}

// These ten close both tables. Cells are matched to columns by position alone, so a change here
// needs the same change in itemAndTaxCells and taxTotalCells.
std::vector<ReportColumn> itemAndTaxColumns()
{
    return {{loc("gstr1HsnSac"), ColumnKind::text},          {loc("gstr1ItemDescription"), ColumnKind::text},
            {QStringLiteral("UQC"), ColumnKind::text},       {loc("gstr1Qty"), ColumnKind::quantity},
            {loc("gstr1TaxableValue"), ColumnKind::amount},  {loc("gstr1TaxRate"), ColumnKind::percent},
            {QStringLiteral("IGST"), ColumnKind::amount},    {QStringLiteral("CGST"), ColumnKind::amount},
            {QStringLiteral("SGST"), ColumnKind::amount},    {loc("gstr1Cess"), ColumnKind::amount}};
}

// A template because sale and return lines are separate types that offer the same members.
template <typename Row>
std::vector<QVariant> itemAndTaxCells(const Row& r)
{
    return {r.hsnCode(), r.itemName(), r.unitName(), r.quantity, r.taxableValue, r.rate, r.igst, r.cgst, r.sgst, r.cess};
}

// Ten cells again, left empty under the columns that have no total: HSN, description, UQC,
// quantity and rate.
std::vector<QVariant> taxTotalCells(double taxable, const Gstr1TaxTotals& t)
{
    return {QVariant(), QVariant(), QVariant(), QVariant(), taxable, QVariant(), t.igst, t.cgst, t.sgst, t.cess};
}

// `loaded` with every row of its filter, read again.
Gstr1ReportLoaded wholeOf(Gstr1ReportRepository& repository, const QString& companyId, const Gstr1ReportLoaded& loaded)
{
    // Starting from a copy keeps the totals, warnings and customer of the load; only the lines,
    // their counts and the page numbers are replaced.
    Gstr1ReportLoaded whole = loaded;
    const Gstr1Report& r = loaded.report;
    // The filter comes from the loaded state itself, so the rows belong to the same months and
    // customer as its totals.
    Gstr1Report all = repository.fetchGstr1Report(companyId, loaded.customerId, r.fromMonth, r.fromYear, r.toMonth, r.toYear);
    whole.report.saleLines = std::move(all.saleLines);
    whole.report.saleReturnLines = std::move(all.saleReturnLines);
    whole.saleRows = qint64(whole.report.saleLines.size());
    whole.returnRows = qint64(whole.report.saleReturnLines.size());
    whole.salePage = whole.returnPage = 0;
    return whole;
}

} // namespace

Gstr1ReportCubit::Gstr1ReportCubit(std::shared_ptr<Gstr1ReportRepository> repository, std::shared_ptr<AppDatabase> database,
                                   WriterSource writer, QObject* parent)
    : Cubit(Gstr1ReportInitial{}, parent)
    , m_repository(std::move(repository))
    , m_database(std::move(database))
    , m_writer(std::move(writer))
{
}

// Only prepares the steps; runLoad carries them out. A refusal is thrown as ReportRefusal from
// within a step, so no check here emits an error state itself.
QCoro::Task<void> Gstr1ReportCubit::fetchReport(std::optional<QString> customerId, int fromMonth, int fromYear, int toMonth, int toYear)
{
    // A blank id means all customers; left in place, it would be looked up as a customer below.
    if (customerId && customerId->trimmed().isEmpty())
        customerId.reset();
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::gstr1);
    steps.loading = [this] {
        emitState(Gstr1ReportLoading{}, true);
        // Without a company there is nothing to check the right against: say so first.
        reports::requireCompanyId(QStringLiteral("Company not found"));
    };
    steps.failed = [this](const QString& message) { emitState(Gstr1ReportError{message}, true); };
    steps.logTag = QStringLiteral("[GSTR1] Gstr1ReportCubit fetchReport");
    // A year's totals and first page take a tenth of a second on a busy shop: read beside the
    // window, shown on its thread.
    const QString sessionCompany = SessionManager::getCompanyId().value_or(QString());
    steps.database = m_database;
    // The inputs are captured by value, and neither the state nor m_companyId is touched here.
    // Both are left to the returned function, so a read that throws publishes nothing.
    steps.readBeside = [this, repository = m_repository, sessionCompany, customerId, fromMonth, fromYear, toMonth,
                        toYear]() -> std::function<void()> {
        // A missing session company was turned into an empty string above, so this one test covers
        // both cases.
        if (sessionCompany.isEmpty())
            throw reports::ReportRefusal(QStringLiteral("Company not found"));
        const QString companyId = sessionCompany;
        if (!validMonth(fromMonth, fromYear) || !validMonth(toMonth, toYear))
            throw reports::ReportRefusal(loc("gstr1MonthOutOfRange"));
        // Months are compared as one running count: December 2023 is 24288 and January 2024 is
        // 24289, so that range passes and its reverse is refused. Equal counts pass, which allows
        // a single month.
        if (fromYear * 12 + fromMonth > toYear * 12 + toMonth)
            throw reports::ReportRefusal(monthsRefusedText());
        std::optional<QString> customerName;
        if (customerId) {
            // One lookup does two jobs: no name means the customer is refused, and a found name is
            // kept for the document's subtitle.
            customerName = repository->partyDisplayName(companyId, *customerId);
            if (!customerName)
                throw reports::ReportRefusal(reports::notOfCompanyText());
        }
        // The totals from the GST sums, the rows a page at a time from the period's documents.
        std::shared_ptr<Gstr1RowPages> pages = repository->openRowPages(companyId, customerId, fromMonth, fromYear, toMonth, toYear);
        Gstr1ReportLoaded loaded{pages->report(), customerId, customerName};
        // Everything needed from `pages` is taken before the pointer is moved into `loaded` below.
        const QStringList unreadable = pages->unreadableDocuments();
        loaded.saleRows = pages->saleRows();
        loaded.returnRows = pages->returnRows();
        loaded.report.saleLines = pages->saleRowsAt(0, reports::kReportPageSize);
        loaded.report.saleReturnLines = pages->returnRowsAt(0, reports::kReportPageSize);
        // The state now shares ownership of the row pages, which lets loadPage read on without
        // opening the period again.
        loaded.pages = std::move(pages);
        // Mutable because the function adds warnings to its own copy of `loaded` and then moves it
        // into the state.
        return [this, loaded = std::move(loaded), companyId, unreadable]() mutable {
            for (const QString& number : unreadable) {
                loggerDavuveZaz().warning(
                    QStringLiteral("[GSTR1] Tax split of document %1 could not be read; shown by the receiver's state").arg(number));
                // Added before the state is emitted, so the warning is part of the loaded report
                // and documentOf prints it under the title.
                loaded.report.warnings << locFormat("gstTaxSplitUnreadable", {number});
            }
            // Set together with the state it belongs to: the whole-row export reads with this id,
            // not with the session's company of that later moment.
            m_companyId = companyId;
            emitState(std::move(loaded), true);
        };
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

QCoro::Task<void> Gstr1ReportCubit::loadPage(int tab, int page)
{
    const auto* shown = std::get_if<Gstr1ReportLoaded>(&state());
    if (!shown || !shown->pages)
        co_return;
    // A copy is needed because emitting the loading state replaces the value `shown` points into.
    // The row pages are shared by the copy, not duplicated.
    const Gstr1ReportLoaded current = *shown;
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::gstr1);
    steps.loading = [this] { emitState(Gstr1ReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(Gstr1ReportError{message}, true); };
    steps.logTag = QStringLiteral("[GSTR1] Gstr1ReportCubit loadPage");
    // The filter is not checked again, since the kept row pages exist only for a period and
    // customer already accepted.
    steps.run = [this, current, tab, page] {
        Gstr1ReportLoaded loaded = current;
        const int size = reports::kReportPageSize;
        if (tab == 1) {
            // Rounds up to whole pages, then turns the count into the last index from 0. Were the
            // page size 50, 101 rows would give 150 / 50 = 3 pages and last index 2; no rows would
            // give -1, raised to 0.
            const int last = std::max<int>(0, int((loaded.returnRows + size - 1) / size) - 1);
            // A page below 0 or past the end shows the nearest existing one.
            loaded.returnPage = std::clamp(page, 0, last);
            // Widened before multiplying, so the row offset is computed in 64 bits.
            loaded.report.saleReturnLines = loaded.pages->returnRowsAt(qint64(loaded.returnPage) * size, size);
        } else {
            // Any tab other than 1 is handled as sales, which matches how `turned` is set below.
            const int last = std::max<int>(0, int((loaded.saleRows + size - 1) / size) - 1);
            loaded.salePage = std::clamp(page, 0, last);
            loaded.report.saleLines = loaded.pages->saleRowsAt(qint64(loaded.salePage) * size, size);
        }
        loaded.turned = tab == 1 ? 1 : 0;
        emitState(std::move(loaded), true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

// The rows are read during this call, so its cost grows with the period and not with the shown
// page.
std::optional<reports::ReportDocument> Gstr1ReportCubit::exportDocument() const
{
    if (const auto* loaded = std::get_if<Gstr1ReportLoaded>(&state()))
        return documentOf(wholeOf(*m_repository, m_companyId, *loaded));
    return std::nullopt;
}

// Rows are taken as `loaded` holds them, so callers that want all of them pass the result of
// wholeOf. Totals come from the report's own sums and are never added up from the rows, so they
// stay right for a single page too.
reports::ReportDocument Gstr1ReportCubit::documentOf(const Gstr1ReportLoaded& loaded)
{
    const Gstr1Report& r = loaded.report;
    // One second is taken off the period's end so that an end at midnight of 1 April is given as
    // 31 March 23:59:59.
    reports::ReportDocument doc = reports::documentHead(ReportType::gstr1, loc("gstr1ReportTitle"), QStringLiteral("gstr1_report_"), true,
                                                        r.periodStart(), r.periodEnd().addSecs(-1));
    if (!r.gstin.isEmpty())
        doc.subtitleLines << locFormat("gstr1CompanyGstin", {r.gstin});
    if (loaded.customerName)
        doc.subtitleLines << locFormat("gstr1CustomerLine", {*loaded.customerName});
    doc.subtitleLines << r.warnings;

    reports::ReportTable sales;
    sales.caption = loc("gstr1SaleTab");
    sales.columns = receiverColumns();
    // With the three receiver columns before and the ten item and tax columns after, a sale row
    // has 16 cells.
    for (const ReportColumn& c : std::vector<ReportColumn>{{loc("gstr1InvoiceDate"), ColumnKind::date},
                                                           {loc("gstr1InvoiceNo"), ColumnKind::text},
                                                           {loc("gstr1InvoiceValue"), ColumnKind::amount}})
        sales.columns.push_back(c);
    for (const ReportColumn& c : itemAndTaxColumns())
        sales.columns.push_back(c);
    sales.rows.reserve(r.saleLines.size());
    for (const Gstr1SaleItem& s : r.saleLines) {
        std::vector<QVariant> row{s.displayName(), s.gstin(), s.placeOfSupply(), optionalDate(s.invoiceDate()), s.invoiceNo(), s.value()};
        for (QVariant& v : itemAndTaxCells(s))
            row.push_back(std::move(v));
        sales.rows.push_back(std::move(row));
    }
    // Six cells, then the ten of taxTotalCells: the label stands under place of supply and the sum
    // under invoice value.
    sales.totals = {QVariant(), QVariant(), loc("gstr1Total"), QVariant(), QVariant(), r.totalInvoiceValue};
    for (QVariant& v : taxTotalCells(r.totalTaxableValue, r.saleTax))
        sales.totals.push_back(std::move(v));

    reports::ReportTable returns;
    returns.caption = loc("gstr1SaleReturnTab");
    returns.columns = receiverColumns();
    // Two columns more than the sales table, for the original invoice, which makes 18 cells a row.
    for (const ReportColumn& c : std::vector<ReportColumn>{{loc("gstr1ReturnDate"), ColumnKind::date},
                                                           {loc("gstr1ReturnNo"), ColumnKind::text},
                                                           {loc("gstr1ReturnValue"), ColumnKind::amount},
                                                           {loc("gstr1OriginalInvoiceNo"), ColumnKind::text},
                                                           {loc("gstr1OriginalInvoiceDate"), ColumnKind::date}})
        returns.columns.push_back(c);
    for (const ReportColumn& c : itemAndTaxColumns())
        returns.columns.push_back(c);
    returns.rows.reserve(r.saleReturnLines.size());
    for (const Gstr1SaleReturnItem& s : r.saleReturnLines) {
        std::vector<QVariant> row{s.displayName(), s.gstin(), s.placeOfSupply(), optionalDate(s.returnDate()), s.returnNo(), s.value(),
                                  s.invoiceNo(), optionalDate(s.invoiceDate())};
        for (QVariant& v : itemAndTaxCells(s))
            row.push_back(std::move(v));
        returns.rows.push_back(std::move(row));
    }
    // The two empty cells at the end stand under the original invoice's number and date; without
    // them the tax totals would shift left.
    returns.totals = {QVariant(), QVariant(), loc("gstr1Total"), QVariant(), QVariant(), r.totalReturnValue, QVariant(), QVariant()};
    for (QVariant& v : taxTotalCells(r.totalReturnTaxableValue, r.returnTax))
        returns.totals.push_back(std::move(v));

    doc.tables.push_back(std::move(sales));
    doc.tables.push_back(std::move(returns));
    doc.summary = {{loc("gstr1InvoiceValue"), r.totalInvoiceValue},
                   {loc("gstr1TotalTaxableValue"), r.totalTaxableValue},
                   {loc("gstr1TotalTax"), r.saleTax.total()},
                   {loc("gstr1ReturnValue"), r.totalReturnValue},
                   {loc("gstr1TotalReturnTaxableValue"), r.totalReturnTaxableValue},
                   {loc("gstr1TotalReturnTax"), r.returnTax.total()}};
    doc.source = r;
    return doc;
}

QCoro::Task<void> Gstr1ReportCubit::generateExport(reports::ExportScreen screen, bool isCsv, bool isPrint, bool isXlsx)
{
    reports::ExportTexts texts = reports::gstExportTexts(QStringLiteral("[GSTR1] generateExport"));
    const reports::ExportFlags flags{isCsv, isPrint, isXlsx};
    // Points into the current state, so both ways below copy what they need from it before the
    // first co_await, after which another state may be in place.
    const auto* loaded = std::get_if<Gstr1ReportLoaded>(&state());
    // A year's lines are streamed to the file a page at a time where the file designs can, unless
    // the rows are to be put in an order of the screen's own.
    const std::shared_ptr<reports::ReportFileWriter> writer = m_writer ? m_writer() : nullptr;
    if (!screen.arrange && writer && writer->streams(ReportType::gstr1, flags.format())) {
        // Stays empty when nothing is loaded; the export is still started and is handed the empty
        // value.
        std::optional<reports::StreamedReport> report;
        if (loaded) {
            const Gstr1Report& r = loaded->report;
            report = reports::gstr1StreamedReport(m_repository, writer, SessionManager::getCompanyId().value_or(QString()),
                                                  reports::Gstr1Period{loaded->customerId, r.fromMonth, r.fromYear, r.toMonth, r.toYear});
        }
        auto task = reports::runStreamedExport(this, reportSectionKey(ReportType::gstr1), std::move(report), flags, std::move(texts),
                                               std::move(screen));
        co_await std::move(task);
        co_return;
    }
    // The filter loaded when the export starts, whatever a later load brings, every row read again.
    std::function<std::optional<reports::ReportDocument>()> document = [] { return std::optional<reports::ReportDocument>(); };
    // The function owns copies of the repository pointer, company and loaded state, and reads the
    // rows only when it is called.
    if (loaded)
        document = [repository = m_repository, companyId = m_companyId, kept = *loaded] {
            return std::optional<reports::ReportDocument>(documentOf(wholeOf(*repository, companyId, kept)));
        };
    auto task = reports::runExport(this, reportSectionKey(ReportType::gstr1), std::move(document), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
