#pragma once

#include "api/api_client.h"
#include "db/app_database.h"
#include "models/item_model.h"
#include "models/unit_model.h"
#include "models/warehouse_model.h"
#include "platform/encrypted_preferences.h"
#include "composition/service_locator.h"
#include "composition/master_data_registrations.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"
#include "composition/sync_services.h"
#include "support/fresh_state.h"
#include "support/qstring_print.h"
#include "support/temp_app_folders.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// A godown of `company`, made (and last changed) at 9:00 on 1 January 2026.
inline WarehouseModel warehouseRecord(const QString& id, const QString& company, const QString& name)
{
    WarehouseModel w;
    w.id = id;
    w.companyId = company;
    w.name = name;
    w.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    w.updatedAt = w.createdAt;
    return w;
}

// An item of `company` selling at 10, made (and last changed) at 9:00 on 1 January 2026.
inline ItemModel itemRecord(const QString& id, const QString& name, const QString& company = QStringLiteral("c1"))
{
    ItemModel m{.id = id, .companyId = company, .name = name, .sellingPrice = 10.0, .createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0)),
                .updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0))};
    return m;
}

// A unit of "c1" whose short name is its name's first three letters, made at 9:00 on 1 January 2026.
inline UnitModel unitRecord(const QString& id, const QString& name)
{
    UnitModel u{.id = id, .companyId = QStringLiteral("c1"), .name = name, .shortName = name.left(3),
                .createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0))};
    return u;
}

// So many (`rate`) of `secondary` make one `primary`; made (and last changed) at 9:00 on 1 January 2026.
inline UnitConversationModel conversionRecord(const QString& id, const QString& primary, const QString& secondary, double rate)
{
    UnitConversationModel c;
    c.id = id;
    c.primaryUnitId = primary;
    c.secondaryUnitId = secondary;
    c.conversationRate = rate;
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    c.updatedAt = c.createdAt;
    return c;
}

// The handler stored under `key` in `registry`, or none; `handlers` keeps the registry's list it
// points into.
template <typename Registry>
const PullListHandler* pullHandler(const Registry& registry, const QString& key, std::vector<PullListHandler>& handlers)
{
    handlers = registry.ordered();
    for (const auto& h : handlers)
        if (h.key == key)
            return &h;
    return nullptr;
}

// A real encrypted database in the test's own folders, the master-data repositories registered
// in the locator, and a session on company "c1".
class MasterReposTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        getIt().resetForTests();
        test_support::clearSyncRegistries();
        getIt().registerLazySingleton<AppDatabase>([] { return std::make_shared<AppDatabase>(); });
        // The client the sending repositories are built with; a test that pushes puts its own in place.
        getIt().registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
        registerSyncServices(getIt());
        registerMasterDataServices(getIt());
        db = getIt().get<AppDatabase>();
        SessionManager::setCompanyId(QStringLiteral("c1"));
    }

    void TearDown() override
    {
        db.reset();
        getIt().resetForTests();
        test_support::clearSyncRegistries();
        EncryptedPreferences::resetForTests();
    }

    template <typename R>
    std::shared_ptr<R> repo()
    {
        return getIt().get<R>();
    }

    // A whole-second local time (stored values have second precision).
    static QDateTime at(int year, int month, int day, int hour = 10)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, 0));
    }

    qint64 scalar(const QString& sql)
    {
        return db->customSelect(sql).at(0).readInt(QStringLiteral("v"));
    }

    TempAppFolders folders;
    std::shared_ptr<AppDatabase> db;
};
