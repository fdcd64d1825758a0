/*
 * Runs the master-data pulls against the in-process test server and checks what reaches the local
 * repositories. Most tests go through referencePull(), which awaits the cubit directly; one goes
 * through the adapter made by the start hook and records its signals. Server content comes from
 * serverCompany() or from a route the test adds, so it must be in place before the pull starts.
 * The tests also cover a refused answer, a local edit that is still queued and the hook that
 * reports the connection.
 */
#include "wire_fixture.h"

#include "app/master_data_pull_adapter.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/state_repository.h"
#include "sync/sync_helper.h"

#include <QDate>
#include <QSignalSpy>

namespace {

// The year runs from April to March: 10 February 2026 gives start 2025 and "2025-26", 1 April 2026
// gives "2026-27". The remainder and the zero padding keep the second part at two digits, so a
// start of 2099 gives "2099-00".
QString currentYearLabel()
{
    const QDate today = QDate::currentDate();
    const int start = today.month() >= 4 ? today.year() : today.year() - 1;
    return QStringLiteral("%1-%2").arg(start).arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// Each call makes a new cubit, so no state carries over from an earlier pull. It blocks until the
// task ends and returns a copy of the final state, which outlives the cubit.
MasterDataSyncState referencePull()
{
    auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(cubit->syncMasterDataForSyncQueue());
    return cubit->state();
}

} // namespace

TEST_F(WireTest, TheReferencePullStoresWhatANewUserNeeds)
{
    signIn();
    // A logo the pull does not fetch (not https) and one it cannot fetch stay as received.
    const QString plainLogo = server->baseUrl() + QStringLiteral("/logo.png");
    serverCompany(kCompanyId, QStringLiteral("Shree Traders"), plainLogo);
    // The parent argument makes this a child firm: serverCompany() then fills parent_company_id
    // and writes is_default as false.
    serverCompany(QStringLiteral("firm-1"), QStringLiteral("Shree Traders Retail"), QStringLiteral("https://127.0.0.1:1/logo.png"),
                  kCompanyId);

    // A second pull stores the same again: nothing is duplicated and nothing is refused.
    for (int run = 0; run < 2; ++run) {
        // An assertion rather than an expectation, because the lookups below dereference rows that
        // exist only after a successful pull.
        ASSERT_EQ(referencePull(), MasterDataSyncState(MasterDataSyncSuccess{})) << "run " << run;

        auto states = getIt().get<StateRepository>();
        // Exact counts are what expose duplicates in the second run: inserting the states again
        // would give 72 here.
        EXPECT_EQ(states->getAll().size(), 36u);
        EXPECT_EQ(states->fetchStateName(QStringLiteral("24")), QStringLiteral("Gujarat"));
        EXPECT_EQ(states->fetchStateName(QStringLiteral("27")), QStringLiteral("Maharashtra"));
        ASSERT_TRUE(states->getById(QStringLiteral("24")));
        EXPECT_TRUE(states->getById(QStringLiteral("24"))->isSynced);

        const auto year = getIt().get<FinancialYearRepository>()->getCurrentFinancialYear();
        ASSERT_TRUE(year);
        // The expected label is worked out from today's date, so the test does not expire when a
        // new financial year begins.
        EXPECT_EQ(year->year, currentYearLabel());
        EXPECT_TRUE(year->isSynced);

        auto groups = getIt().get<ModuleGroupRepository>()->getAllModuleGroups();
        ASSERT_EQ(groups.size(), 6u);
        const auto reports = getIt().get<ModuleGroupRepository>()->getModuleGroupByName(QStringLiteral("Reports"));
        ASSERT_TRUE(reports);
        EXPECT_EQ(reports->moduleGroupId, QStringLiteral("mg-reports"));
        EXPECT_TRUE(reports->isSync);

        auto modules = getIt().get<ModuleRepository>();
        EXPECT_EQ(modules->getAllModules().size(), 32u);
        const auto pos = modules->getModulesByGroupId(QStringLiteral("mg-pos"));
        ASSERT_EQ(pos.size(), 5u);
        const auto gst = modules->getModuleByNameAndGroup(QStringLiteral("GST Reports"), QStringLiteral("mg-reports"));
        ASSERT_TRUE(gst);
        EXPECT_EQ(gst->moduleId, QStringLiteral("mod-gst_reports"));
        EXPECT_EQ(gst->moduleKey, QStringLiteral("gst_reports"));
        EXPECT_TRUE(gst->isSync);

        const auto categories = getIt().get<BusinessCategoryRepository>()->getAllBusinessCategories();
        EXPECT_EQ(categories.size(), 5u);

        auto companies = getIt().get<CompanyRepository>();
        const auto company = companies->getCompanyById(kCompanyId);
        ASSERT_TRUE(company);
        EXPECT_EQ(company->businessName, QStringLiteral("Shree Traders"));
        EXPECT_EQ(company->stateId, QStringLiteral("24"));
        // Both logo addresses must come back unchanged. A failed logo download therefore neither
        // blanks the field nor fails the pull.
        EXPECT_EQ(company->logo, plainLogo);
        EXPECT_TRUE(company->isSynced);
        const auto firm = companies->getCompanyById(QStringLiteral("firm-1"));
        ASSERT_TRUE(firm);
        EXPECT_EQ(firm->parentCompanyId, kCompanyId);
        EXPECT_EQ(firm->logo, QStringLiteral("https://127.0.0.1:1/logo.png"));
    }
}

// The answer carries one valid state but a null financialYears. The pull must fail with a message
// naming that key, and the state must not be stored, which shows that the check comes before the
// first write.
TEST_F(WireTest, AMissingFinancialYearFailsThePullBeforeAnythingIsStored)
{
    signIn();
    server->addRoute("POST", QStringLiteral("/sync/master-data"), [](const testserver::ServerRequest&) {
        const nlohmann::ordered_json state = {{"id", "24"}, {"name", "Gujarat"}, {"created_at", "2026-04-01T00:00:00Z"}};
        return testserver::ServerReply::ok(QStringLiteral("Master data"), {{"states", {state}}, {"financialYears", nullptr}});
    }, false);

    const auto state = referencePull();
    ASSERT_TRUE(std::holds_alternative<MasterDataSyncFailure>(state));
    EXPECT_TRUE(std::get<MasterDataSyncFailure>(state).message.contains(QStringLiteral("financialYears")));
    EXPECT_TRUE(getIt().get<StateRepository>()->getAll().empty());
    EXPECT_FALSE(getIt().get<FinancialYearRepository>()->getCurrentFinancialYear());
}

// The first pull creates the local row, which is then edited and queued. The server still holds
// "Shree Traders", so a second pull that overwrote the row would bring that name back.
TEST_F(WireTest, AServerCompanyDoesNotReplaceALocalEditStillQueued)
{
    signIn();
    serverCompany(kCompanyId, QStringLiteral("Shree Traders"), QString());
    ASSERT_EQ(referencePull(), MasterDataSyncState(MasterDataSyncSuccess{}));
    auto companies = getIt().get<CompanyRepository>();
    CompanyModel edited = *companies->getCompanyById(kCompanyId);
    edited.businessName = QStringLiteral("Shree Traders & Sons");
    companies->updateCompany(edited);
    // The entry is queued while the connection is overridden to offline, so it is still waiting
    // when the next pull runs. The override goes back to online because that pull needs the
    // server.
    NetworkHelper::setOverrideForTests(false);
    SyncJson body = {{"id", kCompanyId.toStdString()}, {"business_name", "Shree Traders & Sons"}};
    SyncHelper::enqueue(body, QStringLiteral("company"));
    NetworkHelper::setOverrideForTests(true);

    ASSERT_EQ(referencePull(), MasterDataSyncState(MasterDataSyncSuccess{}));
    EXPECT_EQ(companies->getCompanyById(kCompanyId)->businessName, QStringLiteral("Shree Traders & Sons"));
}

// Each finished pull leaves two entries in seen, the loading text and then the outcome, so a size
// of 2 marks its end. The list is cleared between pulls to keep that count valid.
TEST_F(WireTest, TheAdapterForwardsTheStatesOfBothPulls)
{
    signIn();
    ASSERT_TRUE(StartHooks::instance().createMasterDataPull);
    std::unique_ptr<MasterDataPull> pull = StartHooks::instance().createMasterDataPull();
    ASSERT_TRUE(pull);
    QStringList seen;
    // The signals are connected before any pull starts, since the loading text is emitted while
    // the starting call is still running.
    QObject::connect(pull.get(), &MasterDataPull::loading, [&](const QString& text) { seen << text; });
    QObject::connect(pull.get(), &MasterDataPull::succeeded, [&] { seen << QStringLiteral("ok"); });
    QObject::connect(pull.get(), &MasterDataPull::failed, [&](const QString& error) { seen << QStringLiteral("failed: ") + error; });

    pull->syncMasterDataForSyncQueue();
    ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList{"Initializing Master Data...", "ok"}));

    // Only the company-data pull posts to /sync. Its failure text is the program's own "Sync
    // failed", not the "down" sent by the server.
    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(500, QStringLiteral("down"));
    });
    seen.clear();
    pull->syncMasterData();
    ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList{"Syncing Master Data...", "failed: Exception: Sync failed"}));

    // Gone before its pull ends: the pull finishes and stores, but reports to nobody.
    seen.clear();
    pull->syncMasterDataForSyncQueue();
    pull.reset();
    // The first reference pull made one request to this path, so a count of 2 means the orphaned
    // pull has reached the server.
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("/sync/master-data")) == 2; }));
    // The next reference pull waits for the orphaned one to end.
    EXPECT_EQ(referencePull(), MasterDataSyncState(MasterDataSyncSuccess{}));
    // Only the loading text is there, because it was emitted before reset() destroyed the sender
    // and its connections.
    EXPECT_EQ(seen, QStringList{"Initializing Master Data..."});
}

// The hook is called anew after each change of the override, so an answer kept from the first call
// would fail the second check.
TEST_F(WireTest, TheNetworkHookFollowsTheConnection)
{
    NetworkHelper::setOverrideForTests(false);
    EXPECT_FALSE(waitForTask(StartHooks::instance().isOnline()));
    NetworkHelper::setOverrideForTests(true);
    EXPECT_TRUE(waitForTask(StartHooks::instance().isOnline()));
}
