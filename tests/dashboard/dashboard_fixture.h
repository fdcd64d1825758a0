#pragma once

#include "composition/document_registrations.h"
#include "documents/document_fixture.h"

#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "repositories/transaction_repository_support.h"
#include "composition/dashboard_registrations.h"
#include "repositories/dashboard_statistics_repository.h"
#include "support/shop_time_zone.h"
#include "support/staff_seed.h"

#include "api/api_client.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "services/staff_permission_service.h"

#include <QCoreApplication>

// A signed-in company with the document master data, the dashboard registrations and helpers
// that save bills through the real document holders and then place them on chosen dates.
class DashboardTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        registerDashboardServices(getIt());
    }

    // The owner of `businessName` signed in, with the rights the real permission service reads
    // from this database, and the workspace tabs a page opens into.
    void signInOwner(const QString& businessName)
    {
        if (!getIt().isRegistered<WorkspaceTabsCubit>())
            getIt().registerLazySingleton<WorkspaceTabsCubit>([] { return std::make_shared<WorkspaceTabsCubit>(); });
        auto users = std::make_shared<UserRepository>(database);
        getIt().registerLazySingleton<StaffPermissionService>([db = database, users] {
            return std::make_shared<StaffPermissionService>(std::make_shared<StaffRepository>(db, getIt().get<ApiClient>()),
                                                            std::make_shared<RoleRepository>(db), std::make_shared<RolePermissionRepository>(db),
                                                            std::make_shared<ModuleRepository>(db), users,
                                                            std::make_shared<StaffCompanyRepository>(db));
        });
        test_support::installPermissionChecks();
        CompanyModel company;
        company.id = kCompany;
        company.businessName = businessName;
        company.updatedAt = QDateTime::currentDateTime();
        CompanyRepository(database).insertCompany(company);
        UserModel u{.id = kUser, .userType = QStringLiteral("admin"), .name = QStringLiteral("Owner"), .phone = QStringLiteral("9000000000"),
                    .companyId = kCompany};
        users->upsertUser(u);
        waitForTask(getIt().get<StaffPermissionService>()->initialize());
    }

    // A repository whose "now" is pinned.
    std::shared_ptr<DashboardStatisticsRepository> pinned(const QDateTime& now)
    {
        return std::make_shared<DashboardStatisticsRepository>(database, txn_support::companyAndChildIdsFrom(database),
                                                               [now] { return now; });
    }

    // A bill header of `total` due on `due`: what is left after `paid`, and the cash payment of
    // `paid` (none when nothing is paid).
    template <typename Header>
    std::vector<TransactionPaymentModel> paidInCash(Header& header, double total, double paid, std::optional<QDateTime> due)
    {
        header.dueDate = due;
        header.balanceAmount = total - paid;
        std::vector<TransactionPaymentModel> payments;
        if (paid > 0)
            payments.push_back(pay(1, paid, QStringLiteral("acc-cash")));
        return payments;
    }

    // Saves a sale bill of `total` through SaleCubit (paid `paid` in cash) and returns its id.
    QString saveSaleBill(double total, const QString& number, double paid = 0, std::optional<QDateTime> due = std::nullopt)
    {
        SaleCubit sales(documentHolderStoresOf(getIt()));
        SaleModel header = saleHeader(2, total, number);
        const auto payments = paidInCash(header, total, paid, due);
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("svc"), 1, total)}, Json::array(), payments, header));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
        return sales.lastSavedId().value_or(QString());
    }
    QString savePurchaseBill(double total, const QString& number, double paid = 0, std::optional<QDateTime> due = std::nullopt)
    {
        PurchaseCubit purchases(documentHolderStoresOf(getIt()));
        PurchaseModel header = purchaseHeader(2, total, number);
        const auto payments = paidInCash(header, total, paid, due);
        waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("svc"), 1, total)}, Json::array(), payments, header));
        EXPECT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
        return purchases.lastSavedId().value_or(QString());
    }
    // Moves the document's ledger row to `when`.
    void dateLedger(const QString& documentId, const QDateTime& when)
    {
        database->customStatement(QStringLiteral("UPDATE transactions SET transaction_date = ? WHERE sale_id = ? OR purchase_id = ?"),
                                  {db::toSql(when), db::toSql(documentId), db::toSql(documentId)}, {QStringLiteral("transactions")});
    }
};

// Runs the test body in a given time zone and restores the machine's afterwards.
using ScopedTimeZone = test_support::ShopTimeZone;
