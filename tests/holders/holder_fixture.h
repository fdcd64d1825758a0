#pragma once

#include "api/api_client.h"
#include "utils/startup_wait.h"
#include "cubit/cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"
#include "composition/master_data_registrations.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"
#include "composition/sync_services.h"
#include "composition/transaction_registrations.h"
#include "support/fresh_state.h"
#include "support/qstring_print.h"
#include "support/shop_seed.h"
#include "support/stand_in_device.h"
#include "support/stand_in_session.h"
#include "support/temp_app_folders.h"
#include "test_server/test_server.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

// A signed-in device against the in-process stand-in: its own folders, the real encrypted
// database file, the repositories, sync services and activity log in the registry.
class HolderTest : public StandInDeviceTest {
protected:
    static inline const QString kCompany = QStringLiteral("company-1");
    static inline const QString kUser = QStringLiteral("user-1");

    void SetUp() override
    {
        test_support::startFresh();
        ASSERT_NO_FATAL_FAILURE(startDevice(kUser, kCompany));
        registerDevice(test_support::standInApi(*server));
        auto& locator = getIt();
        locator.registerLazySingleton<DeviceInfoService>([] { return std::make_shared<DeviceInfoService>(); });
        registerMasterDataServices(locator);
        registerTransactionServices(locator);
        NetworkHelper::setOverrideForTests(false);
    }

    template <typename T>
    std::shared_ptr<T> repo() { return getIt().get<T>(); }

    // A transaction type (`type` 1 money in, 2 out) of `module`, under the id `id` (and named so
    // unless a name is given).
    void addTransactionType(const QString& id, qint64 type, qint64 module, const QString& name = {})
    {
        test_support::seedTransactionType(*database, id, module, type, name.isEmpty() ? id : name);
    }
    // A customer of the group `group` who owes `owes`.
    void addOwingCustomer(const QString& id, const QString& name, double owes, const QString& group = QStringLiteral("g"))
    {
        auto c = PartiesCompanion::insert(kCompany, group, name, 1);
        c.id = id;
        c.totalBalance = owes;
        c.typeOfBalance = 1;
        database->insert(database->parties(), c);
    }
    // An account of the company (`type` 1 bank, 2 cash).
    void addAccount(const QString& id, qint64 type, const QString& name)
    {
        test_support::seedAccount({.id = id, .companyId = kCompany, .type = type, .name = name, .createdAt = QDateTime::currentDateTimeUtc()});
    }

    // A cheque payment of p-1 in (1) or out (2) recorded through `payments`; the cheque's id.
    QString recordChequePayment(PaymentCubit& payments, qint64 type, double amount, const QString& number,
                                const QString& reference = QString())
    {
        PaymentForm f{.chequeNo = number, .paymentMode = 2, .amount = amount, .partyId = QStringLiteral("p-1"), .paymentType = type,
                      .receiptNo = number, .referenceNo = reference};
        waitForTask(payments.createPayment(f));
        EXPECT_TRUE(std::holds_alternative<PaymentSuccess>(payments.state()));
        return database->customSelect(QStringLiteral("SELECT id FROM cheques WHERE cheque_no = ?"), {db::toSql(number)})
            .front()
            .readText(QStringLiteral("id"));
    }
    // One integer from a custom count query (no user text reaches it).
    qint64 count(const QString& sql) { return database->customSelect(sql).front().readInt(QStringLiteral("n")); }
    qint64 live(const QString& table)
    {
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE deleted_at IS NULL").arg(table));
    }
    qint64 queued(const QString& type)
    {
        return database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue WHERE type = ?"), {db::toSql(type)})
            .front()
            .readInt(QStringLiteral("n"));
    }
    qint64 logged(const QString& entity, const QString& action)
    {
        return database
            ->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs WHERE entity_type = ? AND action = ?"),
                           {db::toSql(entity), db::toSql(action)})
            .front()
            .readInt(QStringLiteral("n"));
    }
    double real(const QString& sql, const QString& id)
    {
        const auto rows = database->customSelect(sql, {db::toSql(id)});
        return rows.empty() ? -1.0 : rows.front().readReal(QStringLiteral("v"));
    }

    // Records the index of every published state of `cubit`.
    template <typename C>
    std::shared_ptr<std::vector<int>> record(C& cubit)
    {
        auto seen = std::make_shared<std::vector<int>>();
        QObject::connect(&cubit, &CubitBase::changed, &cubit, [seen, c = &cubit] { seen->push_back(int(c->state().index())); });
        return seen;
    }
};
