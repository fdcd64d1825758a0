/*
 * Wires the POS repositories, services and state holders, and the sync of terminals and their
 * sessions. Repositories and services are shared singletons, while the state holders are made per
 * request on top of them. A type the locator already holds is left alone, and the sync registries
 * are tested in a like way, so a second call adds nothing. Builders and sync handlers look up what
 * they need in getIt() when they run, so the master-data and sale services must be there by first
 * use.
 */
#include "composition/pos_registrations.h"
#include "composition/registry_reads.h"

#include "cubit/customer_search/customer_search_cubit.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "cubit/pdf/pdf_cubit.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/printing/print_jobs.h"
#include "cubit/pos/pos_cubit.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "api/api_client.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_repository_pos_extension.h"
#include "repositories/category_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository_pos_extension.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/party_repository_pos_extension.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "services/order_number_generator.h"
#include "db/sync_queue_repository.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"
#include "sync/sync_helper.h"
#include "sync/sync_registry.h"
#include "platform/logger/logger.h"

namespace {

// Serves the sync callbacks below, which capture nothing and find their repository at the time
// they are called.
template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

void addSyncTypes()
{
    auto& types = SyncTypeRegistry::instance();
    // One type stands for the whole group, since the four are added together. A new type belongs
    // below this test, in the same pass.
    if (types.find(QStringLiteral("pos_terminal")))
        return;
    {
        // A new terminal is posted whole. The idPath points into a nested object, so the id is
        // read from `pos_terminal` and not from the top level.
        SyncConfig c;
        c.endpoint = QStringLiteral("/pos-terminals/sync");
        c.idPath = QStringLiteral("pos_terminal.id");
        c.onSynced = [](const QString& id) { repo<PosTerminalRepository>()->markPosTerminalSynced(id); };
        types.add(QStringLiteral("pos_terminal"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/pos-terminals");
        c.method = QStringLiteral("put");
        c.idPath = QStringLiteral("pos_terminal.id");
        // The id goes into the path as well: a body whose terminal id is T1 is sent to
        // /pos-terminals/T1. The fixed endpoint above is the same path without the id.
        c.endpointFor = [](const SyncJson& body) {
            const auto id = SyncHelper::pluckId(body, QStringLiteral("pos_terminal.id"));
            return QStringLiteral("/pos-terminals/") + id.value_or(QString());
        };
        c.onSynced = [](const QString& id) { repo<PosTerminalRepository>()->markPosTerminalSynced(id); };
        types.add(QStringLiteral("pos_terminal_update"), c);
    }
    {
        // A deletion carries its id at the top level, unlike the two types above. No onSynced is
        // set, so no terminal row is marked when it succeeds.
        SyncConfig c;
        c.endpoint = QStringLiteral("/pos-terminals");
        c.method = QStringLiteral("delete");
        c.idPath = QStringLiteral("id");
        c.endpointFor = [](const SyncJson& body) {
            const auto id = SyncHelper::pluckId(body, QStringLiteral("id"));
            return QStringLiteral("/pos-terminals/") + id.value_or(QString());
        };
        types.add(QStringLiteral("delete_pos_terminal"), c);
    }
    {
        // Sessions have this one type, with the id nested under their own key.
        SyncConfig c;
        c.endpoint = QStringLiteral("/pos-terminal-sessions/sync");
        c.idPath = QStringLiteral("pos_terminal_session.id");
        c.onSynced = [](const QString& id) { repo<PosTerminalSessionRepository>()->markPosSessionSynced(id); };
        types.add(QStringLiteral("terminal_session"), c);
    }
}

void addPullLists()
{
    auto& pulls = CompanyPullRegistry::instance();
    // The terminal list stands for both lists, as they are added in one pass.
    for (const auto& h : pulls.ordered())
        if (h.key == QLatin1String("posTerminalUpdated"))
            return;
    PullListHandler terminals;
    terminals.key = QStringLiteral("posTerminalUpdated");
    // Terminals come at 40 and sessions at 41, so a session is placed after the terminals it may
    // refer to.
    terminals.order = 40;
    terminals.guarded = true;
    terminals.emptyWhenMissing = true;
    // The same three types are tested again in the store function below; a further terminal type
    // has to go into both places.
    terminals.queueTypes = {QStringLiteral("pos_terminal"), QStringLiteral("pos_terminal_update"), QStringLiteral("delete_pos_terminal")};
    terminals.store = [](const SyncJson& record) {
        auto m = PosTerminalModel::fromJson(record);
        m.isSynced = true;
        // Tested before the id is used below. The throw reports the record as failed instead of
        // storing a row that could not be found again.
        if (!m.id || m.id->isEmpty())
            throw std::runtime_error("A pulled terminal has no id");
        // A change made here and not yet accepted is newer than the server's copy.
        if (SyncHelper::hasUnsentChanges(QStringList{QStringLiteral("pos_terminal"), QStringLiteral("pos_terminal_update"),
                                                     QStringLiteral("delete_pos_terminal")},
                                         *m.id))
            return;
        // Reached when nothing is waiting to be sent for this terminal, so the server's copy may
        // replace the stored row.
        repo<PosTerminalRepository>()->upsert(m);
    };
    pulls.add(terminals);

    PullListHandler sessions;
    sessions.key = QStringLiteral("posTerminalSessionUpdate");
    sessions.order = 41;
    sessions.guarded = true;
    sessions.emptyWhenMissing = true;
    sessions.store = [](const SyncJson& record) {
        auto m = PosTerminalSessionModel::fromJson(record);
        m.isSynced = true;
        // The session goes in together with this device's id, and applyPulled decides how to store
        // it. No test for unsent changes is made at this point.
        repo<PosTerminalSessionRepository>()->applyPulled(m, repo<DeviceInfoService>()->getDeviceId());
    };
    pulls.add(sessions);
}

} // namespace

void registerPosServices(ServiceLocator& locator)
{
    // Captures nothing, so the builders can copy it and call it long after this function has
    // returned.
    auto database = [] { return getIt().get<AppDatabase>(); };
    if (!locator.isRegistered<PosTerminalRepository>())
        locator.registerLazySingleton<PosTerminalRepository>([database] {
            auto db = database();
            // The repository is given a plain reference to the database and would not keep it
            // alive. The deleter therefore holds `db`: the repository is deleted first, and the
            // database is let go no earlier than that. The same pattern is used for the session
            // repository and the three extensions below, and a plain make_shared would lose it.
            return std::shared_ptr<PosTerminalRepository>(new PosTerminalRepository(*db, getIt().get<ApiClient>(), getIt().get<SyncQueueRepository>()),
                                                         [db](PosTerminalRepository* p) { delete p; });
        });
    if (!locator.isRegistered<PosTerminalSessionRepository>())
        locator.registerLazySingleton<PosTerminalSessionRepository>([database] {
            auto db = database();
            return std::shared_ptr<PosTerminalSessionRepository>(new PosTerminalSessionRepository(*db, getIt().get<SyncQueueRepository>()),
                                                                 [db](PosTerminalSessionRepository* p) { delete p; });
        });
    // This service takes shared pointers, so it keeps its repository and device service alive
    // without a deleter of its own.
    if (!locator.isRegistered<TerminalSessionService>())
        locator.registerLazySingleton<TerminalSessionService>(
            [] { return std::make_shared<TerminalSessionService>(getIt().get<PosTerminalSessionRepository>(), getIt().get<DeviceInfoService>()); });
    if (!locator.isRegistered<ItemRepositoryPosExtension>())
        locator.registerLazySingleton<ItemRepositoryPosExtension>([database] {
            auto db = database();
            return std::shared_ptr<ItemRepositoryPosExtension>(new ItemRepositoryPosExtension(*db), [db](ItemRepositoryPosExtension* p) { delete p; });
        });
    if (!locator.isRegistered<AccountRepositoryPosExtension>())
        locator.registerLazySingleton<AccountRepositoryPosExtension>([database] {
            auto db = database();
            return std::shared_ptr<AccountRepositoryPosExtension>(new AccountRepositoryPosExtension(*db),
                                                                  [db](AccountRepositoryPosExtension* p) { delete p; });
        });
    if (!locator.isRegistered<PartyRepositoryPosExtension>())
        locator.registerLazySingleton<PartyRepositoryPosExtension>([database] {
            auto db = database();
            return std::shared_ptr<PartyRepositoryPosExtension>(new PartyRepositoryPosExtension(*db),
                                                                [db](PartyRepositoryPosExtension* p) { delete p; });
        });

    if (!locator.isRegistered<PosSessionSync>())
        locator.registerLazySingleton<PosSessionSync>([] {
            auto& l = getIt();
            // The client is passed as a function, so it is looked up at each call and not when
            // this object is built. The other parts are fixed at build time.
            return std::make_shared<PosSessionSync>(PosSessionSync::Parts{.database = l.get<AppDatabase>(),
                                                                          .sessions = l.get<PosTerminalSessionRepository>(),
                                                                          .queue = l.get<SyncQueueRepository>(),
                                                                          .api = [] { return getIt().get<ApiClient>(); }});
        });
    if (!locator.isRegistered<PosCubit>())
        locator.registerFactory<PosCubit>([] {
            auto& l = getIt();
            // Designated initializers must follow the order in which the fields are declared, so a
            // new store has to be inserted at its declared place. The reader and the print jobs
            // may be absent and are then null. The last three entries are functions: a sale,
            // prefix or document holder is created when one is called, and each call gives a fresh
            // one.
            return std::make_unique<PosCubit>(PosCubit::Stores{
                .database = l.get<AppDatabase>(),
                .items = l.get<ItemRepositoryPosExtension>(),
                .categories = l.get<CategoryRepository>(),
                .taxGroups = l.get<TaxGroupRepository>(),
                .units = l.get<UnitRepository>(),
                .conversions = l.get<UnitConversationRepository>(),
                .posParties = l.get<PartyRepositoryPosExtension>(),
                .parties = l.get<PartyRepository>(),
                .partyAddresses = l.get<PartyAddressRepository>(),
                .transactions = l.get<TransactionRepository>(),
                .posAccounts = l.get<AccountRepositoryPosExtension>(),
                .accounts = l.get<AccountRepository>(),
                .financialYears = l.get<FinancialYearRepository>(),
                .prefixes = l.get<PrefixSettingsRepository>(),
                .numbers = l.get<OrderNumberGenerator>(),
                .sales = l.get<SaleRepository>(),
                .sessionRows = l.get<PosTerminalSessionRepository>(),
                .sessions = l.get<TerminalSessionService>(),
                .device = l.get<DeviceInfoService>(),
                .sessionSync = l.get<PosSessionSync>(),
                .pdfData = registeredOrNull<PdfDataConverter>(),
                .printJobs = registeredOrNull<PrintJobs>(),
                .saleSaver = [] { return getIt().create<SaleCubit>(); },
                .prefixMaker = [] { return getIt().create<PrefixSettingsCubit>(); },
                .pdfMaker = [] { return getIt().create<PdfCubit>(); },
            });
        });
    if (!locator.isRegistered<PosTerminalCubit>())
        locator.registerFactory<PosTerminalCubit>([] {
            auto& l = getIt();
            return std::make_unique<PosTerminalCubit>(PosTerminalCubit::Stores{
                .database = l.get<AppDatabase>(),
                .terminals = l.get<PosTerminalRepository>(),
                .sessions = l.get<TerminalSessionService>(),
                .sessionRows = l.get<PosTerminalSessionRepository>(),
                .warehouses = l.get<WarehouseRepository>(),
                .device = l.get<DeviceInfoService>(),
                .sessionSync = l.get<PosSessionSync>(),
                // Looked up at each load, as before: a pull registered after this holder was made is found.
                .companyPull = []() -> std::unique_ptr<MasterDataSyncCubit> {
                    // Null tells the holder that no company pull is available; the test keeps
                    // create from being asked for an unregistered type.
                    if (!getIt().isRegistered<MasterDataSyncCubit>())
                        return nullptr;
                    return getIt().create<MasterDataSyncCubit>();
                },
            });
        });
    if (!locator.isRegistered<CustomerSearchCubit>())
        locator.registerFactory<CustomerSearchCubit>([] {
            std::shared_ptr<PartyRepositoryPosExtension> walkIns;
            // The extension is optional for the search, which gets a null pointer when it is not
            // registered; the party repository is looked up without such a test.
            if (getIt().isRegistered<PartyRepositoryPosExtension>())
                walkIns = getIt().get<PartyRepositoryPosExtension>();
            return std::make_unique<CustomerSearchCubit>(getIt().get<PartyRepository>(), std::move(walkIns));
        });

    // These come last but need none of the objects above to be built: their callbacks look up
    // repositories when a record is sent or pulled.
    addSyncTypes();
    addPullLists();
}
