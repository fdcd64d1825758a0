#pragma once

#include "documents/document_fixture.h"

#include "cubit/customer_search/customer_search_cubit.h"
#include "cubit/pos/pos_cubit.h"
#include "composition/pos_registrations.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/tax_group_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/user_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/company_repository.h"
#include "platform/device_info_service.h"
#include "services/staff_permission_service.h"
#include "sync/sync_helper.h"
#include "api/api_client.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"
#include "support/shop_seed.h"
#include "support/staff_seed.h"

// A signed-in device with the document fixture's shop (items, units, warehouses, accounts,
// customers), a current financial year, an 18 % tax group, a terminal "Counter 1" on wh-1 and the
// point-of-sale registrations. The user is the owner unless a test makes them a staff member.
class PosTest : public DocumentTest {
protected:
    static inline const QString kTerminal = QStringLiteral("term-1");

    void SetUp() override
    {
        DocumentTest::SetUp();
        registerRights();
        if (!getIt().isRegistered<PrefixSettingsRepository>())
            getIt().registerLazySingleton<PrefixSettingsRepository>([db = database] { return std::make_shared<PrefixSettingsRepository>(*db); });
        if (!getIt().isRegistered<PrefixSettingsCubit>())
            getIt().registerFactory<PrefixSettingsCubit>([] {
                return std::make_unique<PrefixSettingsCubit>(getIt().get<PrefixSettingsRepository>(), getIt().get<FinancialYearRepository>(),
                                                             getIt().get<AppDatabase>());
            });
        registerPosServices(getIt());

        FinancialYearModel y{.id = kYear, .year = QStringLiteral("2025-26"), .isCurrentYear = true,
                             .createdAt = QDateTime::currentDateTimeUtc()};
        repo<FinancialYearRepository>()->insert(y);

        test_support::seedTaxGroup({.id = QStringLiteral("gst-18"), .name = QStringLiteral("GST 18%"), .rate = 18, .createdAt = QDateTime::currentDateTimeUtc()});

        for (const QString& id : {kCompany, QStringLiteral("company-2")}) {
            test_support::seedCompany({.id = id, .businessName = QStringLiteral("Shree Traders"), .updatedAt = QDateTime::currentDateTimeUtc()});
        }
        seedOwner();
        PosTerminalModel t;
        t.id = kTerminal;
        t.companyId = kCompany;
        t.name = QStringLiteral("Counter 1");
        t.warehouseId = QStringLiteral("wh-1");
        t.createdAt = t.updatedAt = QDateTime::currentDateTimeUtc();
        repo<PosTerminalRepository>()->insert(t);
        deviceId = repo<DeviceInfoService>()->getDeviceId();
    }

    void TearDown() override
    {
        DocumentTest::TearDown();
        server.reset();
    }

    // The in-process stand-in, the device online and signed in to it.
    void goOnline()
    {
        // The sends of bills made while the stand-in was away end first, refused as they were
        // handed over, before another stand-in listens.
        document_sync::drainSends(std::chrono::seconds(15));
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        test_support::signInWithStandIn(*server, kUser, kCompany, QStringLiteral("DEVICE-A"));
        const QString url = server->baseUrl();
        getIt().replaceLazySingletonForTests<ApiClient>([url] { return std::make_shared<ApiClient>(url); });
        // The terminal repository sends through the client it was built with: built again on this one.
        getIt().replaceLazySingletonForTests<PosTerminalRepository>([db = database] {
            return std::shared_ptr<PosTerminalRepository>(new PosTerminalRepository(*db, getIt().get<ApiClient>(), getIt().get<SyncQueueRepository>()),
                                                         [db](PosTerminalRepository* p) { delete p; });
        });
        NetworkHelper::setOverrideForTests(true);
    }

    // A session of another device on the terminal, as the stand-in holds it.
    void serverHoldsSessionOfAnotherDevice(const QString& terminalId)
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("pos_terminal_session");
        r.id = QStringLiteral("other-session");
        r.companyId = kCompany;
        r.data = Json{{"id", "other-session"},      {"terminal_id", terminalId.toStdString()}, {"company_id", kCompany.toStdString()},
                      {"device_id", "OTHER-DEVICE"}, {"started_at", "2026-03-15T10:00:00.000Z"}, {"last_heartbeat", "2026-03-15T10:00:00.000Z"},
                      {"expires_at", "2026-03-15T22:00:00.000Z"}, {"is_active", true}, {"opening_cash", 0}, {"closed_at", nullptr},
                      {"created_at", "2026-03-15T10:00:00.000Z"}, {"updated_at", "2026-03-15T10:00:00.000Z"}, {"deleted_at", nullptr}};
        server->store().putRecord(r);
    }

    int requestsTo(const QString& method, const QString& path) const { return test_support::requestsTo(*server, path, method.toLatin1()); }

    // The permission service and the repositories it reads (the sign-in registrations would
    // register the financial years a second time).
    void registerRights() { test_support::registerRights(); }

    void seedOwner()
    {
        test_support::storeUser(kCompany, kUser, QStringLiteral("admin"));
        test_support::reloadPermissions();
    }

    // Makes the signed-in user a staff member whose role grants only `keys`.
    void becomeStaff(const QStringList& keys)
    {
        test_support::storeUser(kCompany, kUser, QStringLiteral("staff"));
        test_support::grantOnly({.company = kCompany, .user = kUser}, keys);
        test_support::reloadPermissions();
    }

    // Sets an item's price, tax group and selling-price tax word.
    void priceItem(const QString& id, double price, std::optional<QString> taxGroup, std::optional<QString> taxWord)
    {
        database->customStatement(QStringLiteral("UPDATE items SET selling_price = ?, tax_group_id = ?, selling_price_tax_type = ? WHERE id = ?"),
                                  {db::toSql(price), db::toSql(taxGroup), db::toSql(taxWord), db::toSql(id)}, {QStringLiteral("items")});
    }

    std::unique_ptr<PosCubit> loadedPos()
    {
        auto pos = getIt().create<PosCubit>();
        waitForTask(pos->initialize(QStringLiteral("wh-1")));
        EXPECT_TRUE(std::holds_alternative<PosLoaded>(pos->state())) << stateText(*pos).toStdString();
        return pos;
    }

    static QString stateText(const PosCubit& pos)
    {
        if (const auto* e = std::get_if<PosError>(&pos.state()))
            return QStringLiteral("PosError: ") + e->message;
        return QStringLiteral("state %1").arg(pos.state().index());
    }

    static const PosLoaded& loaded(const PosCubit& pos) { return std::get<PosLoaded>(pos.state()); }

    void addItem(PosCubit& pos, const QString& id)
    {
        ItemWithRelational r;
        r.item = *repo<ItemRepository>()->getSingleItem(id);
        waitForTask(pos.addToCart(r));
    }

    // Collects every state a holder publishes.
    template <typename C>
    struct Recorder {
        std::vector<typename std::remove_cvref_t<decltype(std::declval<C>().state())>> states;
        QMetaObject::Connection connection;
        explicit Recorder(C& cubit)
        {
            connection = QObject::connect(&cubit, &CubitBase::changed, &cubit, [this, &cubit] { states.push_back(cubit.state()); });
        }
        ~Recorder() { QObject::disconnect(connection); }
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
    };

    static TransactionPaymentModel cashPayment(double amount)
    {
        TransactionPaymentModel p;
        p.paymentType = 1;
        p.accountId = QStringLiteral("acc-cash");
        p.amount = amount;
        p.paymentDate = QDateTime::currentDateTimeUtc();
        p.createdAt = p.paymentDate;
        return p;
    }
    static TransactionPaymentModel upiPayment(double amount)
    {
        TransactionPaymentModel p = cashPayment(amount);
        p.paymentType = 3;
        p.accountId = QStringLiteral("acc-bank");
        return p;
    }

    // This device's session of the terminal, accepted by the server unless told otherwise (the
    // counter sells on nothing else).
    PosTerminalSessionModel openSession(double openingCash, bool accepted = true)
    {
        auto sessions = repo<PosTerminalSessionRepository>();
        PosTerminalSessionModel s = sessions->createSession(kCompany, deviceId, kTerminal, openingCash);
        if (accepted) {
            sessions->markPosSessionSynced(s.id);
            s.isSynced = true;
        }
        return s;
    }

    QString deviceId;
    std::unique_ptr<testserver::TestServer> server;
};
