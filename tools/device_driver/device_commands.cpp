#include "device_commands.h"
#include "command_output.h"
#include "list_documents_command.h"
#include "cheque_commands.h"
#include "payment_commands.h"
#include "batch_rows_command.h"
#include "admin_commands.h"
#include "company_commands.h"
#include "editor_lines_command.h"
#include "document_commands.h"
#include "pos_commands.h"
#include "print_commands.h"
#include "pdf_commands.h"
#include "export_pdf_command.h"

#include "api/requests/item_sync_payload.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "db/app_database.h"
#include "db/conflicts_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_repository.h"
#include "db/table_base.h"
#include "composition/service_locator.h"
#include "services/activity_logger.h"
#include "db/database_error_state_service.h"
#include "services/conflict_service.h"
#include "session/session_manager.h"
#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;


QString requireCompany()
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty())
        throw DeviceCommandError("No company ID in session");
    return *companyId;
}

QString argument(const DeviceCommand& command, int index, const char* what)
{
    if (index >= command.arguments.size() || command.arguments.at(index).trimmed().isEmpty())
        throw DeviceCommandError(text(command.name) + " needs " + what);
    return command.arguments.at(index);
}

// A record's JSON with the device-side flags, which the listings compare across devices.
template <typename Model>
Json withLocalFlags(const Model& model)
{
    Json j = model.toJson();
    j["is_synced"] = model.isSynced;
    j["has_conflict"] = model.hasConflict;
    return j;
}

QString partyEntityType(const PartyModel& party)
{
    return party.type == 1 ? QStringLiteral("customer") : QStringLiteral("supplier");
}

// The party's hand-off to the server as its state holder does it: the addresses and the opening
// transaction go with it, soft-deleted ones included. Runs inside the party's write transaction.
StagedRecord stageParty(const PartyModel& party)
{
    const QString id = party.id.value_or(QString());
    std::vector<PartyAddressModel> addresses = getIt().get<PartyAddressRepository>()->getByParty(id, true);
    std::optional<TransactionModel> opening = getIt().get<TransactionRepository>()->getOpeningBalanceByParty(id, true);
    return getIt().get<PartyRepository>()->stagePartySync(std::move(addresses), std::move(opening), party);
}

// A new customer of the company with no balance, not yet synced.
PartyModel newCustomer(const QString& companyId, const QString& name, const std::optional<QString>& mobile, const QDateTime& now)
{
    PartyModel party;
    party.id = db::newUuidV4();
    party.companyId = companyId;
    party.name = name;
    party.mobileNo = mobile;
    party.type = 1;
    party.totalBalance = 0.0;
    party.typeOfBalance = 1;
    party.createdAt = now;
    party.updatedAt = now;
    party.version = 1;
    party.isSynced = false;
    return party;
}

// The party written (inserted when new) with its queue row in one transaction; the send follows
// the commit.
StagedRecord writeParty(PartyRepository& parties, const PartyModel& party, bool isNew)
{
    return getIt().get<AppDatabase>()->transaction([&] {
        if (isNew)
            parties.insert(party);
        else
            parties.upsert(party);
        return stageParty(party);
    });
}

// The activity log's line for a party written, as the party screens log it.
QCoro::Task<void> logPartyChange(QString action, PartyModel party, std::optional<Json> oldData = std::nullopt)
{
    const std::optional<QString> entityId = party.id;
    const std::optional<Json> data = party.toJson();
    const QString entityType = partyEntityType(party);
    auto logging = ActivityLogger::logSafely(action, entityId, entityType, data, oldData);
    co_await std::move(logging);
}

QCoro::Task<Json> addParty(DeviceCommand command)
{
    const QString companyId = requireCompany();
    const QString name = argument(command, 0, "a name");
    auto parties = getIt().get<PartyRepository>();
    const QDateTime now = db::localNow();
    const PartyModel party = newCustomer(companyId, name, command.mobile, now);
    StagedRecord staged = writeParty(*parties, party, true);
    co_await SyncOutbox::sendStaged(std::move(staged));
    auto logging = logPartyChange(QStringLiteral("create"), party);
    co_await std::move(logging);

    const auto stored = parties->getById(*party.id);
    co_return Json{{"ok", stored.has_value()}, {"party", stored ? withLocalFlags(*stored) : Json()}};
}

// Customers "<prefix> 0", "<prefix> 1", ... written one after the other, each in its own
// transaction with its queue row and sent after the commit; each commit is reported as
// {"committed": id} the moment it happened (a test kills the process at random moments).
QCoro::Task<Json> addParties(DeviceCommand command)
{
    const QString companyId = requireCompany();
    bool ok = false;
    const int count = argument(command, 0, "a count").toInt(&ok);
    if (!ok || count < 0)
        throw DeviceCommandError("add-parties needs a count");
    const QString prefix = command.arguments.size() > 1 ? command.arguments.at(1) : QStringLiteral("Customer");
    auto parties = getIt().get<PartyRepository>();
    for (int i = 0; i < count; ++i) {
        const PartyModel party = newCustomer(companyId, prefix + QStringLiteral(" %1").arg(i),
                                             QStringLiteral("98%1").arg(10000000 + (i * 7919) % 90000000), db::localNow());
        StagedRecord staged = writeParty(*parties, party, true);
        if (command.progress)
            command.progress(Json{{"committed", text(*party.id)}});
        co_await SyncOutbox::sendStaged(std::move(staged));
    }
    co_return Json{{"ok", true}, {"written", count}};
}

// The state of the instance's file: the integrity check, which connection the opening ended with,
// every party id with its synced flag, and the party ids that have a queued body.
Json checkStore()
{
    auto database = getIt().get<AppDatabase>();
    const auto rows = database->customSelect(QStringLiteral("PRAGMA integrity_check"));
    QStringList integrity;
    for (const auto& row : rows)
        integrity << row.readText(QStringLiteral("integrity_check"));
    Json parties = Json::object();
    for (const auto& row : database->customSelect(QStringLiteral("SELECT id, is_synced FROM parties")))
        parties[text(row.readText(QStringLiteral("id")))] = row.readInt(QStringLiteral("is_synced")) != 0;
    Json queued = Json::array();
    Json bodies = Json::array();
    for (const auto& row : getIt().get<SyncQueueRepository>()->getByType(QStringLiteral("party"))) {
        const Json body = Json::parse(text(row.payload), nullptr, false);
        if (body.is_object() && body.contains("party") && body["party"].is_object() && body["party"].contains("id")) {
            queued.push_back(body["party"]["id"]);
            bodies.push_back(body);
        }
    }
    const bool inMemory = SyncOutbox::databaseIsMemoryFallback(*database);
    return Json{{"ok", integrity == QStringList{QStringLiteral("ok")} && !inMemory},
                {"integrity", text(integrity.join(QLatin1Char(' ')))},
                {"in_memory", inMemory},
                {"parties", parties},
                {"queued_parties", queued},
                {"queued_party_bodies", bodies}};
}

// Every record of the synced tables with what the device knows of it against the server: its
// version, its sync mark (null for a table without one) and whether it is deleted, under the
// server's type name; with the queued bodies and the number of pending conflicts.
Json syncMarks()
{
    static const struct {
        const char* table;
        const char* type;
        bool marked;
    } kTables[] = {{"parties", "party", true},
                   {"items", "item", true},
                   {"sales", "sale", false},
                   {"purchases", "purchase", true},
                   {"transactions", "transaction", true},
                   {"transaction_payments", "transaction_payment", true},
                   {"stock_transaction", "stock_transaction", true},
                   {"account_transactions", "account_transaction", true},
                   {"warehouses_items", "warehouses_item", true}};
    auto database = getIt().get<AppDatabase>();
    Json records = Json::object();
    for (const auto& t : kTables) {
        Json rows = Json::object();
        const QString sql = QStringLiteral("SELECT id, version, deleted_at%1 FROM %2")
                                .arg(t.marked ? QStringLiteral(", is_synced") : QString(), QString::fromLatin1(t.table));
        for (const auto& row : database->customSelect(sql))
            rows[text(row.readText(QStringLiteral("id")))] =
                Json{{"version", row.isNull(QStringLiteral("version")) ? Json() : Json(row.readInt(QStringLiteral("version")))},
                     {"is_synced", t.marked ? Json(row.readInt(QStringLiteral("is_synced")) != 0) : Json()},
                     {"deleted", !row.isNull(QStringLiteral("deleted_at"))}};
        records[t.type] = rows;
    }
    Json queued = Json::array();
    for (const auto& row : getIt().get<SyncQueueRepository>()->getAll())
        queued.push_back(Json{{"type", text(row.type)}, {"payload", Json::parse(text(row.payload), nullptr, false)}});
    return Json{{"ok", true},
                {"records", records},
                {"queued", queued},
                {"pending_conflicts", getIt().get<ConflictsRepository>()->getPending().size()}};
}

QCoro::Task<Json> editParty(DeviceCommand command)
{
    requireCompany();
    const QString id = argument(command, 0, "a party id");
    const QString name = argument(command, 1, "a name");
    auto parties = getIt().get<PartyRepository>();
    const auto before = parties->getById(id);
    if (!before)
        throw DeviceCommandError("No party with id " + text(id));
    // The version is left as it is: the push sends the next one.
    PartyModel changed = *before;
    changed.name = name;
    if (command.mobile)
        changed.mobileNo = command.mobile;
    changed.updatedAt = db::localNow();
    changed.isSynced = false;
    StagedRecord staged = writeParty(*parties, changed, false);
    co_await SyncOutbox::sendStaged(std::move(staged));
    auto logging = logPartyChange(QStringLiteral("update"), changed, before->toJson());
    co_await std::move(logging);

    const auto stored = parties->getById(id);
    co_return Json{{"ok", stored.has_value()}, {"party", stored ? withLocalFlags(*stored) : Json()}};
}

Json listParties()
{
    requireCompany();
    Json list = Json::array();
    for (const auto& party : getIt().get<PartyRepository>()->getByTypePaginated(100000, 0))
        list.push_back(withLocalFlags(party));
    return Json{{"ok", true}, {"parties", list}};
}

QCoro::Task<Json> addItem(DeviceCommand command)
{
    const QString companyId = requireCompany();
    const QString name = argument(command, 0, "a name");
    auto items = getIt().get<ItemRepository>();
    const QDateTime now = db::localNow();
    ItemSyncPayload payload;
    ItemModel& item = payload.item;
    item.id = db::newUuidV4();
    item.companyId = companyId;
    item.itemType = 1;
    item.name = name;
    item.purchasePrice = command.price.value_or(0.0);
    item.sellingPrice = command.price.value_or(0.0);
    item.createdAt = now;
    item.updatedAt = now;
    item.version = 1;
    item.isSynced = false;
    const QString id = item.id;
    const std::optional<QString> entityId = id;
    const std::optional<Json> data = item.toJson();
    StagedRecord staged = getIt().get<AppDatabase>()->transaction([&] {
        items->insertItem(item);
        return items->stageItemSync(payload);
    });
    co_await SyncOutbox::sendStaged(std::move(staged));
    const QString action = QStringLiteral("create");
    const QString entityType = QStringLiteral("product");
    auto logging = ActivityLogger::logSafely(action, entityId, entityType, data);
    co_await std::move(logging);

    const auto stored = items->getSingleItem(id);
    co_return Json{{"ok", stored.has_value()}, {"item", stored ? withLocalFlags(*stored) : Json()}};
}

Json listItems()
{
    const QString companyId = requireCompany();
    Json list = Json::array();
    for (const auto& item : getIt().get<ItemRepository>()->getItemsByCompany(companyId))
        list.push_back(withLocalFlags(item));
    return Json{{"ok", true}, {"items", list}};
}

QCoro::Task<Json> pull()
{
    std::shared_ptr<MasterDataSyncCubit> cubit(getIt().create<MasterDataSyncCubit>());
    co_await cubit->syncMasterData();
    const MasterDataSyncState state = cubit->state();
    Json result = Json::object();
    if (const auto* failure = std::get_if<MasterDataSyncFailure>(&state)) {
        result["ok"] = false;
        result["error"] = text(failure->message);
    } else {
        result["ok"] = std::holds_alternative<MasterDataSyncSuccess>(state);
    }
    const auto stamp = SessionManager::getMasterLastSync();
    result["last_sync"] = stamp ? Json(text(*stamp)) : Json();
    co_return result;
}

Json queueJson()
{
    Json rows = Json::array();
    for (const auto& row : getIt().get<SyncQueueRepository>()->getAll())
        rows.push_back(Json{{"id", text(row.id)}, {"type", text(row.type)}, {"payload", Json::parse(text(row.payload), nullptr, false)}});
    return rows;
}

QCoro::Task<Json> replay()
{
    auto queue = getIt().get<SyncQueueRepository>();
    const auto before = queue->getAll().size();
    const auto manager = getIt().get<SyncManager>();
    auto replaying = manager->processPendingSyncs();
    co_await std::move(replaying);
    const auto after = queue->getAll().size();
    co_return Json{{"ok", true}, {"queued_before", before}, {"queued_after", after}};
}

Json queueSize()
{
    const Json rows = queueJson();
    return Json{{"ok", true}, {"size", rows.size()}, {"rows", rows}};
}

Json listConflicts()
{
    Json list = Json::array();
    for (const auto& c : getIt().get<ConflictsRepository>()->getPending()) {
        list.push_back(Json{{"id", text(c.id)},
                            {"entity_type", text(c.entityType)},
                            {"entity_id", text(c.entityId)},
                            {"server_version", c.serverVersion},
                            {"client_version", c.clientVersion},
                            {"server_data", Json::parse(text(c.serverData), nullptr, false)},
                            {"client_data", Json::parse(text(c.clientData), nullptr, false)},
                            {"status", text(c.status)}});
    }
    return Json{{"ok", true}, {"conflicts", list}};
}

// Settles one pending conflict as the conflict centre does ("server" or "client").
QCoro::Task<Json> resolveConflict(DeviceCommand command)
{
    const QString id = argument(command, 0, "a conflict id");
    const QString strategy = argument(command, 1, "server or client");
    std::optional<Conflict> conflict;
    for (const auto& c : getIt().get<ConflictsRepository>()->getPending())
        if (c.id == id)
            conflict = c;
    if (!conflict)
        throw DeviceCommandError("No pending conflict " + text(id));
    auto service = getIt().get<ConflictService>();
    try {
        auto resolving = service->resolveConflict(*conflict, strategy);
        co_await std::move(resolving);
    } catch (const std::exception& e) {
        co_return Json{{"ok", false}, {"error", e.what()}};
    }
    co_return Json{{"ok", true}};
}

} // namespace

void requireTheUsersFile()
{
    auto database = getIt().get<AppDatabase>();
    database->customSelect(QStringLiteral("SELECT 1"));
    if (!SyncOutbox::databaseIsMemoryFallback(*database))
        return;
    const auto stored = DatabaseErrorStateService::error();
    throw std::runtime_error("The database file could not be opened; nothing was read or written"
                             + (stored ? ": " + text(stored->message) : std::string()));
}

QCoro::Task<Json> runDeviceCommand(DeviceCommand command)
{
    const QString& name = command.name;
    if (name == QLatin1String("add-party"))
        co_return co_await addParty(std::move(command));
    if (name == QLatin1String("edit-party"))
        co_return co_await editParty(std::move(command));
    if (name == QLatin1String("add-parties"))
        co_return co_await addParties(std::move(command));
    if (name == QLatin1String("check-store"))
        co_return checkStore();
    if (name == QLatin1String("sync-marks"))
        co_return syncMarks();
    if (name == QLatin1String("list-parties"))
        co_return listParties();
    if (name == QLatin1String("add-item"))
        co_return co_await addItem(std::move(command));
    if (name == QLatin1String("list-items"))
        co_return listItems();
    if (name == QLatin1String("pull"))
        co_return co_await pull();
    if (name == QLatin1String("replay"))
        co_return co_await replay();
    if (name == QLatin1String("queue-size"))
        co_return queueSize();
    if (name == QLatin1String("list-conflicts"))
        co_return listConflicts();
    if (name == QLatin1String("resolve-conflict"))
        co_return co_await resolveConflict(std::move(command));
    if (isDocumentCommand(name))
        co_return co_await runDocumentCommand(std::move(command));
    if (batch_rows_command::handles(name))
        co_return batch_rows_command::run(command);
    if (payment_commands::handles(name)) {
        requireTheUsersFile();
        auto task = payment_commands::run(std::move(command));
        co_return co_await std::move(task);
    }
    if (cheque_commands::handles(name)) {
        requireTheUsersFile();
        auto task = cheque_commands::run(std::move(command));
        co_return co_await std::move(task);
    }
    if (list_documents_command::handles(name)) {
        auto task = list_documents_command::run(std::move(command));
        co_return co_await std::move(task);
    }
    if (isPosCommand(name)) {
        auto task = runPosCommand(std::move(command));
        co_return co_await std::move(task);
    }
    if (isPrintCommand(name))
        co_return co_await runPrintCommand(std::move(command));
    if (isPdfCommand(name))
        co_return co_await runPdfCommand(std::move(command));
    if (export_pdf_command::isExportPdfCommand(name)) {
        auto task = export_pdf_command::run(std::move(command));
        co_return co_await std::move(task);
    }
    if (export_pdf_command::isExportSheetCommand(name)) {
        auto task = export_pdf_command::runSheet(std::move(command));
        co_return co_await std::move(task);
    }
    if (isAdminCommand(name))
        co_return co_await runAdminCommand(std::move(command));
    if (editor_lines_command::isCommand(name)) {
        auto task = editor_lines_command::run(std::move(command));
        co_return co_await std::move(task);
    }
    if (isCompanyCommand(name)) {
        auto task = runCompanyCommand(std::move(command));
        co_return co_await std::move(task);
    }
    throw DeviceCommandError("Unknown command: " + text(name));
}

QString deviceCommandUsage()
{
    return QStringLiteral("Commands:\n"
                          "  add-party <name> [--mobile M]      create a customer, send it or queue it\n"
                          "  edit-party <id> <name> [--mobile M] change a party, send it or queue it\n"
                          "  add-parties <count> [prefix]       create customers one by one, each reported once committed\n"
                          "  list-parties                       the company's live parties\n"
                          "  add-item <name> [--price P]        create a product, send it or queue it\n"
                          "  list-items                         the company's live items\n"
                          "  list-batches <item id>             the item's batches (removed ones too) and its stock per warehouse\n"
                          "  pull                               the company-data pull\n"
                          "  replay                             one replay of the sync queue\n"
                          "  queue-size                         the rows waiting in the sync queue\n"
                          "  list-conflicts                     the pending conflicts\n"
                          "  resolve-conflict <id> server|client settle a pending conflict as the conflict centre does\n"
                          "  check-store                        integrity check, parties and their queued bodies\n"
                          "  sync-marks                         each synced record's version, sync mark and deletion, by type;\n"
                          "                                     the queued bodies and the pending conflicts\n")
         + documentCommandUsage() + payment_commands::usage() + cheque_commands::usage() + list_documents_command::usage() + printCommandUsage() + pdfCommandUsage() + export_pdf_command::usage() + adminCommandUsage() + companyCommandUsage() + posCommandUsage()
         + editor_lines_command::usage();
}
