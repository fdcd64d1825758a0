#include "holder_fixture.h"

#include "cubit/company/company_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/company_repository.h"
#include "db/repositories/firm_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/repositories/warehouse_repository.h"

namespace {

class CompanyCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        getIt().registerLazySingleton<CompanyRepository>([db = database] { return std::make_shared<CompanyRepository>(db); });
        getIt().registerLazySingleton<FirmRepository>([db = database] { return std::make_shared<FirmRepository>(db); });
        CompanyModel c;
        c.id = kCompany;
        c.businessName = QStringLiteral("Test Co");
        c.createdAt = c.updatedAt = QDateTime::currentDateTime();
        repo<CompanyRepository>()->insertCompany(c);
    }
};

TEST_F(CompanyCubitTest, AddingACompanyWritesItsDefaultsTogetherAndSwitchesTheSession)
{
    auto cubit = std::make_shared<CompanyCubit>();
    waitForTask(cubit->addCompany(QStringLiteral("  Shree Traders ")));
    ASSERT_EQ(cubit->state().status, CompanyStatus::addSuccess);
    const QString id = *cubit->state().selectedCompanyId;
    EXPECT_EQ(SessionManager::getCompanyId(), id);
    EXPECT_EQ(SessionManager::getCompanyName(), QStringLiteral("Shree Traders"));
    const auto warehouses = repo<WarehouseRepository>()->getWarehousesByCompany(id);
    ASSERT_EQ(warehouses.size(), 1u);
    EXPECT_EQ(warehouses.front().name, QStringLiteral("Main Warehouse"));
    EXPECT_TRUE(warehouses.front().isDefault);
    const auto cash = repo<AccountRepository>()->getCashAccount(id);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->name, QStringLiteral("Cash"));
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
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses")), 1);

    waitForTask(cubit->loadCompanies());
    EXPECT_EQ(cubit->state().companies.size(), 2u);
    auto first = *repo<CompanyRepository>()->getCompanyById(kCompany);
    first.logo = QStringLiteral("https://cdn.example/logo.png");
    waitForTask(cubit->updateCompany(first, true));
    EXPECT_EQ(cubit->state().status, CompanyStatus::success);
    int removed = 0;
    for (const auto& row : database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'company'"))) {
        const auto b = OrderedJson::parse(row.readText(QStringLiteral("payload")).toStdString());
        if (b.value("logo_removed", false)) {
            ++removed;
            EXPECT_FALSE(b.contains("logo"));
        }
    }
    EXPECT_EQ(removed, 1);
}

TEST_F(CompanyCubitTest, FirmsAddListAndRefusedDeletion)
{
    auto firms = std::make_shared<FirmCubit>(repo<FirmRepository>());
    FirmForm f;
    f.name = QStringLiteral("Branch One");
    waitForTask(firms->addOrUpdateFirm(f));
    ASSERT_TRUE(std::holds_alternative<FirmLoaded>(firms->state()));
    waitForTask(firms->searchFirms());
    const auto loaded = std::get<FirmLoaded>(firms->state());
    EXPECT_EQ(loaded.totalCount, 1);
    ASSERT_EQ(loaded.firms.size(), 2u); // the company itself, then its firm
    const QString firmId = *loaded.firms.back().id;
    EXPECT_EQ(queued(QStringLiteral("company")), 1);

    TransactionModel t;
    t.id = QStringLiteral("t-1");
    t.companyId = firmId;
    t.transactionTypeId = QStringLiteral("x");
    t.createdAt = QDateTime::currentDateTimeUtc();
    repo<TransactionRepository>()->insert(t);
    waitForTask(firms->deleteFirm(firmId));
    EXPECT_EQ(std::get<FirmError>(firms->state()).errorMessage, QStringLiteral("Failed to delete firm: Firm has transactions"));
    EXPECT_EQ(queued(QStringLiteral("company_delete")), 0);

    database->customStatement(QStringLiteral("DELETE FROM transactions"), {});
    bool done = false;
    waitForTask(firms->deleteFirm(firmId, [&](bool ok) { done = ok; }));
    EXPECT_TRUE(done);
    EXPECT_EQ(queued(QStringLiteral("company_delete")), 1);
    waitForTask(firms->searchFirms());
    EXPECT_EQ(std::get<FirmLoaded>(firms->state()).totalCount, 0);
}

} // namespace
