/*
 * Adds companies and firms through their holders and checks the local rows, the sync queue, the
 * session and, in one test, a running test server. Adding a company also creates its warehouse and
 * cash account and moves the session to it, so tests read the new id from the session or the
 * state. The server test changes the saved session to act as different devices and accounts, which
 * makes the order of its steps matter. Firms are kept and queued as companies, and one that has
 * transactions cannot be deleted.
 */
#include "holder_fixture.h"

#include "sync/record_sync_payloads.h"
#include "cubit/company/company_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "models/unit_model.h"

namespace {

class CompanyCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // The factories hold their own copy of the database handle and run only when a repository
        // is first asked for.
        getIt().registerLazySingleton<CompanyRepository>([db = database] { return std::make_shared<CompanyRepository>(db); });
        getIt().registerLazySingleton<FirmRepository>([db = database] { return std::make_shared<FirmRepository>(db); });
        const QDateTime now = QDateTime::currentDateTime();
        // The session's company needs a row of its own, since later checks count it, list it and
        // update its logo.
        test_support::seedCompany({.id = kCompany, .businessName = QStringLiteral("Test Co"), .createdAt = now, .updatedAt = now});
    }
    // Builds a new holder on each call, over the same database and repositories.
    std::shared_ptr<CompanyCubit> companyHolder()
    {
        return std::make_shared<CompanyCubit>(CompanyCubit::Stores{database, repo<CompanyRepository>(), repo<WarehouseRepository>(),
                                                                   repo<AccountRepository>(), std::make_shared<StateRepository>(database),
                                                                   std::make_shared<BusinessCategoryRepository>(database)});
    }
};

// Signs an account in over HTTP, registering its business first when asked; yields the token.
QString signIn(ApiClient& api, testserver::TestServer& server, const QString& phone, const QString& userId,
               const QString& companyId, const QString& device, bool registerFirst)
{
    if (registerFirst) {
        // The warehouse and account ids are built from the company id, so two registered companies
        // never share them.
        const std::string c = companyId.toStdString();
        const OrderedJson body = {
            {"user", {{"id", userId.toStdString()}, {"name", "Owner"}, {"phone", phone.toStdString()}, {"company_id", c}}},
            {"company", {{"id", c}, {"business_name", "Test Co"}}},
            {"warehouse", {{"id", c + "-wh"}, {"company_id", c}, {"name", "Main Warehouse"}}},
            {"account", {{"id", c + "-cash"}, {"company_id", c}, {"name", "Cash"}}}};
        const auto registered = waitForTask(api.post(QStringLiteral("/auth/register"), body));
        EXPECT_EQ(registered.statusCode, 200) << registered.body.toStdString();
    } else {
        const auto sent = waitForTask(api.post(QStringLiteral("/auth/login"), OrderedJson{{"phone_no", phone.toStdString()}}));
        EXPECT_EQ(sent.statusCode, 200) << sent.body.toStdString();
    }
    const OrderedJson check = {{"phone_no", phone.toStdString()},
                               {"otp", server.lastOtp(phone).value_or(QString()).toStdString()},
                               {"device_id", device.toStdString()}};
    const auto verified = waitForTask(api.post(QStringLiteral("/auth/validate-otp"), check));
    EXPECT_EQ(verified.statusCode, 200) << verified.body.toStdString();
    // Parsing without exceptions turns an unreadable answer into a value that is no object, and
    // the result is then an empty token.
    const auto answer = OrderedJson::parse(verified.body.toStdString(), nullptr, false);
    return answer.is_object() && answer.contains("data") ? QString::fromStdString(answer["data"].value("access_token", std::string()))
                                                         : QString();
}

// A company added on the device is sent to the server before the session moves to it, and the
// server lets the account work in it: its pull answers (no refusal as another company's) and
// brings what another device of the account wrote there; another account is still refused.
TEST_F(CompanyCubitTest, AnAddedCompanyIsPulledAndSyncsItsRecords)
{
    const QString phone = QStringLiteral("9876500011");
    const QString token = signIn(*api, *server, phone, kUser, kCompany, QStringLiteral("DEVICE"), true);
    ASSERT_FALSE(token.isEmpty());
    // signIn only returns the token, so the session has to be saved before the holder can act for
    // this account.
    SessionManager::saveSession(token, kCompany, kUser, QStringLiteral("Test Co"));
    // With this set the new company goes straight to the server; the next test leaves it out and
    // finds the create body in the queue.
    NetworkHelper::setOverrideForTests(true);

    auto cubit = companyHolder();
    waitForTask(cubit->addCompany(QStringLiteral("Shree Traders")));
    ASSERT_EQ(cubit->state().status, CompanyStatus::addSuccess);
    // The session has already moved to the new company by now, so its id is taken from there.
    const QString added = SessionManager::getCompanyId().value_or(QString());
    ASSERT_FALSE(added.isEmpty());
    ASSERT_NE(added, kCompany);
    EXPECT_EQ(queued(QStringLiteral("company")), 0); // accepted, not left waiting
    EXPECT_TRUE(repo<CompanyRepository>()->getCompanyById(added)->isSynced);
    // The server keeps the company with the warehouse and cash account its create carried.
    EXPECT_TRUE(server->store().record(QStringLiteral("company"), added));
    EXPECT_EQ(server->store().records(QStringLiteral("warehouse"), added).size(), 1);
    EXPECT_EQ(server->store().records(QStringLiteral("account"), added).size(), 1);

    // The first pull of the new company is answered; the warehouse it hands back is the one
    // the device made.
    auto first = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(first->syncMasterData());
    EXPECT_EQ(first->state(), MasterDataSyncState(MasterDataSyncSuccess{}));
    EXPECT_EQ(repo<WarehouseRepository>()->getWarehousesByCompany(added).size(), 1u);

    // Another device of the same account signs in and adds a unit to the new company.
    const QString other = signIn(*api, *server, phone, kUser, kCompany, QStringLiteral("OTHER"), false);
    ASSERT_FALSE(other.isEmpty());
    // From here requests go out as the second device, working in the added company.
    SessionManager::saveSession(other, added, kUser, QStringLiteral("Shree Traders"));
    UnitModel unit;
    unit.id = QStringLiteral("unit-of-added");
    unit.companyId = added;
    unit.name = QStringLiteral("Crate");
    unit.shortName = QStringLiteral("CRT");
    unit.createdAt = QDateTime::currentDateTime();
    unit.updatedAt = unit.createdAt;
    // The unit is sent to the server and never written locally, so it can reach this database only
    // through the pull below.
    const auto pushed = waitForTask(api->post(QStringLiteral("/units/sync"), OrderedJson{{"unit", unit.toJson()}}));
    ASSERT_EQ(pushed.statusCode, 200) << pushed.body.toStdString();
    // Back to the first device's token, or the pull would be made as the device that wrote the
    // unit.
    SessionManager::saveSession(token, added, kUser, QStringLiteral("Shree Traders"));

    auto pull = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
    waitForTask(pull->syncMasterData());
    EXPECT_EQ(pull->state(), MasterDataSyncState(MasterDataSyncSuccess{}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE id = 'unit-of-added'")), 1);
    // Together with the count above this shows that the unit arrived once, under the added
    // company, and that no other unit came with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE company_id = '") + added + QStringLiteral("'")), 1);

    // The reference pull lists both companies of the account.
    const auto reference = waitForTask(api->post(QStringLiteral("/sync/master-data"), OrderedJson::object()));
    ASSERT_EQ(reference.statusCode, 200);
    const auto companies = OrderedJson::parse(reference.body.toStdString())["data"]["companies"];
    EXPECT_EQ(companies.size(), 2u);

    // Another account may neither pull the new company nor write into it.
    const QString stranger = signIn(*api, *server, QStringLiteral("9876500022"), QStringLiteral("user-2"),
                                    QStringLiteral("company-2"), QStringLiteral("THIRD"), true);
    // The session names the added company but carries the other account's token, so the server has
    // to judge by the account and not by the company the session claims.
    SessionManager::saveSession(stranger, added, QStringLiteral("user-2"), QStringLiteral("Shree Traders"));
    // Asks for everything since the epoch, so the refusal cannot be confused with having nothing
    // new to send.
    const auto refusedPull = waitForTask(api->post(QStringLiteral("/sync"), OrderedJson{{"last_sync", MasterDataSyncCubit::kEpoch.toStdString()}}));
    EXPECT_EQ(refusedPull.statusCode, 403);
    // A new id makes this a new record, still with the added company's id, and not a repeat of the
    // unit accepted earlier.
    unit.id = QStringLiteral("unit-of-stranger");
    const auto refusedPush = waitForTask(api->post(QStringLiteral("/units/sync"), OrderedJson{{"unit", unit.toJson()}}));
    EXPECT_EQ(refusedPush.statusCode, 403);
    // A changed copy under the same id, so this tries to update an existing company, not to create
    // one.
    CompanyModel taken = *repo<CompanyRepository>()->getCompanyById(added);
    taken.businessName = QStringLiteral("Taken Over");
    const auto refusedCompany = waitForTask(api->post(QStringLiteral("/companies/sync"), CompanySyncRequest::buildPayload(taken, std::nullopt, std::nullopt)));
    EXPECT_EQ(refusedCompany.statusCode, 403);
}

TEST_F(CompanyCubitTest, AddingACompanyWritesItsDefaultsTogetherAndSwitchesTheSession)
{
    auto cubit = companyHolder();
    // The spaces around the name are dropped, both in the session and for the duplicate check
    // further down.
    waitForTask(cubit->addCompany(QStringLiteral("  Shree Traders ")));
    ASSERT_EQ(cubit->state().status, CompanyStatus::addSuccess);
    const QString id = *cubit->state().selectedCompanyId;
    EXPECT_EQ(SessionManager::getCompanyId(), id);
    EXPECT_EQ(SessionManager::getCompanyName(), QStringLiteral("Shree Traders"));
    // One add has to leave the company, its default warehouse and its cash account behind.
    const auto warehouses = repo<WarehouseRepository>()->getWarehousesByCompany(id);
    ASSERT_EQ(warehouses.size(), 1u);
    EXPECT_EQ(warehouses.front().name, QStringLiteral("Main Warehouse"));
    EXPECT_TRUE(warehouses.front().isDefault);
    const auto cash = repo<AccountRepository>()->getCashAccount(id);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->name, QStringLiteral("Cash"));
    // This is the only company body queued so far, so the first row is the right one. Warehouse
    // and account travel inside it.
    const auto body = OrderedJson::parse(database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'company'"))
                                             .front()
                                             .readText(QStringLiteral("payload"))
                                             .toStdString());
    EXPECT_TRUE(body.contains("warehouse"));
    EXPECT_TRUE(body.contains("account"));

    // The same name again (any case) is refused and writes nothing.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) AS n FROM companies"));
    waitForTask(cubit->addCompany(QStringLiteral("shree traders")));
    EXPECT_EQ(cubit->state().status, CompanyStatus::addFailed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), before);
    // The seeded company has no warehouse, so the single row belongs to the added one and the
    // refused add left none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses")), 1);

    waitForTask(cubit->loadCompanies());
    EXPECT_EQ(cubit->state().companies.size(), 2u);
    auto first = *repo<CompanyRepository>()->getCompanyById(kCompany);
    // The model carries a logo while the flag in the next call asks for its removal; the flag has
    // to win.
    first.logo = QStringLiteral("https://cdn.example/logo.png");
    waitForTask(cubit->updateCompany(first, true));
    EXPECT_EQ(cubit->state().status, CompanyStatus::success);
    int removed = 0;
    // The queue now holds the create of the added company and the update of the seeded one, so the
    // bodies are searched for the one marked as a removal. A body without the mark counts as
    // false.
    for (const auto& row : database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'company'"))) {
        const auto b = OrderedJson::parse(row.readText(QStringLiteral("payload")).toStdString());
        if (b.value("logo_removed", false)) {
            ++removed;
            EXPECT_FALSE(b.contains("logo"));
        }
    }
    EXPECT_EQ(removed, 1);
    // The removal is stored too: the company keeps no logo.
    EXPECT_EQ(repo<CompanyRepository>()->getCompanyById(kCompany)->logo.value_or(QStringLiteral("<none>")), QString());
}

TEST_F(CompanyCubitTest, FirmsAddListAndRefusedDeletion)
{
    auto firms = std::make_shared<FirmCubit>(database, repo<FirmRepository>(), std::make_shared<StateRepository>(database));
    FirmForm f;
    f.name = QStringLiteral("Branch One");
    // The form has no id, so this adds a firm.
    waitForTask(firms->addOrUpdateFirm(f));
    ASSERT_TRUE(std::holds_alternative<FirmLoaded>(firms->state()));
    waitForTask(firms->searchFirms());
    const auto loaded = std::get<FirmLoaded>(firms->state());
    // The total counts firms alone, while the list puts the company in front: 1 against 2 entries.
    // That is why the firm's id is taken from the back.
    EXPECT_EQ(loaded.totalCount, 1);
    ASSERT_EQ(loaded.firms.size(), 2u); // the company itself, then its firm
    const QString firmId = *loaded.firms.back().id;
    EXPECT_EQ(queued(QStringLiteral("company")), 1);

    // One transaction booked under the firm's id is enough to block its deletion.
    TransactionModel t{.id = QStringLiteral("t-1"), .companyId = firmId, .transactionTypeId = QStringLiteral("x"),
                       .createdAt = QDateTime::currentDateTimeUtc()};
    repo<TransactionRepository>()->insert(t);
    waitForTask(firms->deleteFirm(firmId));
    EXPECT_EQ(std::get<FirmError>(firms->state()).errorMessage, QStringLiteral("Failed to delete firm: Firm has transactions"));
    // A refused deletion must not be queued either, or the server would be told to remove a firm
    // that is still here.
    EXPECT_EQ(queued(QStringLiteral("company_delete")), 0);

    // Clears the transaction directly in the database, so that the same deletion can now succeed.
    database->customStatement(QStringLiteral("DELETE FROM transactions"), {});
    // Starts as false, so the check also fails if the callback is never called.
    bool done = false;
    waitForTask(firms->deleteFirm(firmId, [&](bool ok) { done = ok; }));
    EXPECT_TRUE(done);
    EXPECT_EQ(queued(QStringLiteral("company_delete")), 1);
    waitForTask(firms->searchFirms());
    EXPECT_EQ(std::get<FirmLoaded>(firms->state()).totalCount, 0);
}

} // namespace
