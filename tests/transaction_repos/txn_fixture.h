#pragma once

#include "db/app_database.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/transaction_types_table.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "services/sync/sync_registry.h"
#include "services/transaction_registrations.h"
#include "support/fresh_state.h"
#include "support/qstring_print.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

// A signed-in device with its own folders, a real encrypted database file and the transaction
// repositories in the registry.
class TxnTest : public ::testing::Test {
protected:
    static inline const QString kCompany = QStringLiteral("company-1");
    static inline const QString kUser = QStringLiteral("user-1");
    static inline const QString kYear = QStringLiteral("fy-1");

    void SetUp() override
    {
        test_support::startFresh();
        SessionManager::saveSession(QStringLiteral("tok"), kCompany, kUser, QStringLiteral("Test Co"));
        database = std::make_shared<AppDatabase>();
        getIt().registerLazySingleton<AppDatabase>([db = database] { return db; });
        registerTransactionServices(getIt());
    }

    void TearDown() override
    {
        test_support::endRegistrations();
        database.reset();
        test_support::forgetSession();
    }

    template <typename T>
    std::shared_ptr<T> repo() { return getIt().get<T>(); }

    static QDateTime at(int day, int hour = 10, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2026, 4, day), QTime(hour, minute, second));
    }

    void addParty(const QString& id, const QString& name, std::optional<QString> business = std::nullopt,
                  std::optional<QString> mobile = std::nullopt)
    {
        auto c = PartiesCompanion::insert(kCompany, QStringLiteral("g"), name, 1);
        c.id = id;
        c.businessName = business;
        c.mobileNo = mobile;
        database->insert(database->parties(), c);
    }

    void addPrefix(const QString& id, const QString& prefix)
    {
        auto c = PrefixSettingsCompanion::insert(kCompany, 2, kYear, prefix);
        c.id = id;
        database->insert(database->prefixSettings(), c);
    }

    void addType(const QString& id, const QString& name, qint64 moduleType, qint64 type = 1)
    {
        auto c = TransactionTypesCompanion::insert(name, type, moduleType);
        c.id = id;
        database->insert(database->transactionTypes(), c);
    }

    // Each written batch row read back whole (as its JSON) from `stored`, found by its batch;
    // `own` sets on the expected row what the store gives a row of its own.
    template <typename Row, typename Own>
    static void expectRowsReadBackWhole(const std::vector<Row>& stored, std::initializer_list<const Row*> written, Own own)
    {
        for (const Row* w : written) {
            const auto back = std::find_if(stored.begin(), stored.end(), [&](const Row& m) { return m.batchId == w->batchId; });
            ASSERT_NE(back, stored.end());
            Row expected = *w;
            own(expected, *back);
            EXPECT_EQ(back->toJson().dump(), expected.toJson().dump());
        }
    }
    template <typename Row>
    static void expectRowsReadBackWhole(const std::vector<Row>& stored, std::initializer_list<const Row*> written)
    {
        expectRowsReadBackWhole(stored, written, [](Row&, const Row&) {});
    }

    std::shared_ptr<AppDatabase> database;
    TempAppFolders folders;
};
