/*
 * Loads the party report a page at a time and exports it whole. A change of type, a search and a
 * request for more all go through fetchPartyReport, which either starts again from the first party
 * or appends to the list shown. The loaded state carries the type and search text it was read
 * with, and both later pages and exports follow that filter, not the members, which may already
 * hold a newer one.
 */
#include "cubit/reports/party_report_cubit.h"
#include "utils/search_text.h"

#include "cubit/reports/report_support.h"
#include "pdf_designs/report/party_pdf_designs.h"

#include "repositories/report_amounts.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "session/session_manager.h"

#include <QPointer>

PartyReportCubit::PartyReportCubit(std::shared_ptr<PartyReportRepository> repository)
    : Cubit<PartyReportState>(PartyReportInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> PartyReportCubit::fetchPartyReport(std::optional<qint64> partyType, bool loadMore)
{
    // A further page is asked for only when none is being read, a list is loaded and it is short
    // of the count: 40 parties of 95 go on, 95 of 95 return here. The flag is set before the first
    // suspension, so a second request made meanwhile stops at this test.
    if (loadMore) {
        const auto* loaded = std::get_if<PartyReportLoaded>(&state());
        if (m_loadingMore || !loaded || qint64(loaded->parties.size()) >= loaded->totalCount)
            co_return;
        m_loadingMore = true;
    }
    // The cubit may be destroyed while the load is awaited; this pointer then turns null and tells
    // the code after the await not to touch members.
    QPointer<PartyReportCubit> self(this);
    // The search text is captured now, so the rows read and the text stored beside them belong
    // together even if m_searchQuery changes before the read.
    const QString search = m_searchQuery;
    reports::LoadSteps steps;
    steps.section = ModuleKey::partyReport;
    // A further page leaves the list on screen and skips the Loading state, because the run step
    // still needs the loaded parties to append to. Only a fresh load records the type and resets
    // the offset.
    steps.loading = [this, loadMore, partyType] {
        if (loadMore)
            return;
        m_partyType = partyType;
        m_offset = 0;
        emitState(PartyReportLoading{}, true);
    };
    steps.failed = [this](const QString& message) { emitState(PartyReportError{message}, true); };
    steps.run = [this, loadMore, partyType, search] {
        const QString company = reports::requireCompanyId(loc("rpCompanyNotFound"));
        // No type means all parties; a number other than the customer and supplier codes is
        // refused before the repository is asked.
        if (partyType && *partyType != PartyType::customer && *partyType != PartyType::supplier)
            throw reports::ReportRefusal(loc("rpUnknownPartyType"));
        if (loadMore) {
            // The next page of the filter the shown pages belong to.
            const auto* loaded = std::get_if<PartyReportLoaded>(&state());
            // The state is looked at again because it may have changed since the request was
            // accepted; without a loaded list there is nothing to append to.
            if (!loaded)
                return;
            const PartyReportRepository::Filter shown{company, loaded->partyType, loaded->searchQuery};
            // The number of parties already held is the offset of the next page: with 40 loaded,
            // reading starts at offset 40.
            PartyReportRepository::Page page = m_repository->fetchPage(shown, qint64(loaded->parties.size()));
            PartyReportLoaded next = *loaded;
            next.parties.insert(next.parties.end(), page.parties.begin(), page.parties.end());
            // The count and summary come from the newest read, so they replace the earlier ones
            // instead of being added to them.
            next.totalCount = page.totalCount;
            next.summary = page.summary;
            m_offset = qint64(next.parties.size());
            emitState(std::move(next), true);
            return;
        }
        PartyReportRepository::Page page = m_repository->fetchPage(PartyReportRepository::Filter{company, partyType, search}, 0);
        m_offset = qint64(page.parties.size());
        emitState(PartyReportLoaded{std::move(page.parties), page.totalCount, page.summary, partyType, search}, true);
    };
    steps.logTag = QStringLiteral("[PartyReportCubit] Error fetching party report");
    // The placeholder is filled with an empty string, which leaves the text usable as a prefix.
    steps.errorPrefix = locFormat("rpPartyReportLoadFailed", {QString()});
    auto task = reports::runLoad(this, &m_sequence, std::move(steps));
    co_await std::move(task);
    // Cleared once the load has ended, or later pages would be refused for good. A fresh load
    // leaves the flag alone, since it may belong to a further page still being read.
    if (self && loadMore)
        m_loadingMore = false;
}

QCoro::Task<void> PartyReportCubit::loadMore()
{
    auto task = fetchPartyReport(m_partyType, true);
    co_await std::move(task);
}

QCoro::Task<void> PartyReportCubit::filterByType(std::optional<qint64> partyType)
{
    auto task = fetchPartyReport(partyType, false);
    co_await std::move(task);
}

QCoro::Task<void> PartyReportCubit::updateSearchQuery(QString text)
{
    // The query is stored before the load starts because fetchPartyReport takes it from the
    // member. The type last recorded is kept, so a search narrows the current type.
    m_searchQuery = SearchText::fromInput(text).trimmed();
    auto task = fetchPartyReport(m_partyType, false);
    co_await std::move(task);
}

reports::ReportDocument PartyReportCubit::document(const std::vector<PartyReport>& parties, const PartyReportSummary& summary,
                                                   const std::optional<qint64>& partyType)
{
    using reports::ColumnKind;
    reports::ReportDocument doc =
        reports::documentHead(ReportType::allPartyReport, QStringLiteral("Party Report"), QStringLiteral("party_report_"), false);
    // Without a type no line is added; otherwise every type but customer reads as Suppliers, here
    // and in the label below.
    if (partyType)
        doc.subtitleLines << (*partyType == PartyType::customer ? QStringLiteral("Customers") : QStringLiteral("Suppliers"));
    reports::ReportTable table;
    table.columns = {{QStringLiteral("Name"), ColumnKind::text},           {QStringLiteral("Mobile No"), ColumnKind::text},
                     {QStringLiteral("Type"), ColumnKind::text},           {QStringLiteral("Group"), ColumnKind::text},
                     {QStringLiteral("GSTIN"), ColumnKind::text},          {QStringLiteral("Credit Limit (₹)"), ColumnKind::amount},
                     {QStringLiteral("Balance (₹)"), ColumnKind::amount},  {QStringLiteral("Balance Type"), ColumnKind::text},
                     {QStringLiteral("Transactions"), ColumnKind::number}, {QStringLiteral("Total Sale (₹)"), ColumnKind::amount},
                     {QStringLiteral("Total Purchase (₹)"), ColumnKind::amount}};
    // Sales and purchases are summed from the parties passed in, and the same sums fill the totals
    // row and the summary, so the two agree.
    report_amounts::Paise sales, purchases;
    for (const PartyReport& p : parties) {
        sales += p.totalSales;
        purchases += p.totalPurchases;
        table.rows.push_back({p.displayName(), p.mobileNo, p.type == PartyType::customer ? QStringLiteral("Customer") : QStringLiteral("Supplier"), p.groupName,
                              p.gstin, p.creditLimit, p.totalBalance,
                              p.typeOfBalance == BalanceDirection::toReceive ? QStringLiteral("Receivable") : QStringLiteral("Payable"), p.totalTransactions,
                              p.totalSales, p.totalPurchases});
    }
    // The totals row needs one cell for each of the 11 columns: the label, eight blanks and the
    // two sums. Balances are left blank because their direction stands in a separate column, and a
    // plain sum would mix receivable with payable.
    table.totals = {QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    sales.rupees(), purchases.rupees()};
    doc.tables.push_back(std::move(table));
    // The counts, receivable and payable are taken from the given summary, while sales and
    // purchases are the sums made above.
    doc.summary = {{QStringLiteral("Total Parties"), summary.totalParties},
                   {QStringLiteral("Total Customers"), summary.totalCustomers},
                   {QStringLiteral("Total Suppliers"), summary.totalSuppliers},
                   {QStringLiteral("Total Receivable"), summary.totalReceivable},
                   {QStringLiteral("Total Payable"), summary.totalPayable},
                   {QStringLiteral("Total Sales"), sales.rupees()},
                   {QStringLiteral("Total Purchases"), purchases.rupees()}};
    std::optional<QString> label;
    if (partyType)
        label = *partyType == PartyType::customer ? QStringLiteral("Customers") : QStringLiteral("Suppliers");
    doc.source = report_pdf::PartyReportPdfInput{label, parties, QDateTime::currentDateTime()};
    return doc;
}

QCoro::Task<void> PartyReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = reports::partyExportTexts(QStringLiteral("[Report] PartyReportScreenDesktop generatePdf"));
    // The filter as loaded when the export starts; its parties are read in full once the right is checked.
    std::optional<std::pair<std::optional<qint64>, QString>> loadedFilter;
    if (const auto* loaded = std::get_if<PartyReportLoaded>(&state()))
        loadedFilter = std::make_pair(loaded->partyType, loaded->searchQuery);
    // Captures the repository and the filter by value, so a later change of state does not alter
    // what is exported. Before any load it yields no document.
    auto documentOf = [repository = m_repository, loadedFilter]() -> std::optional<reports::ReportDocument> {
        if (!loadedFilter)
            return std::nullopt;
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            return document({}, {}, loadedFilter->first); // the export refuses it for want of a company
        const PartyReportRepository::Filter filter{*company, loadedFilter->first, loadedFilter->second};
        const std::vector<PartyReport> parties = repository->fetchAll(filter);
        // The summary is read with the same filter as the parties, so its counts cover the rows
        // written.
        return document(parties, repository->getPartySummary(filter), loadedFilter->first);
    };
    auto task = reports::runExport(this, ModuleKey::partyReport, std::move(documentOf), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
