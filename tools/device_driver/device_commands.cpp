#include "device_commands.h"
#include "document_commands.h"

#include "api/requests/item_sync_payload.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "db/repositories/conflicts_repository.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/party_address_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/table_base.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "services/session_manager.h"
#include "services/sync/sync_manager.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString& s)
{
    return s.toStdString();
}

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
// transaction go with it, soft-deleted ones included.
QCoro::Task<void> syncParty(PartyModel party)
{
    const QString id = party.id.value_or(QString());
    std::vector<PartyAddressModel> addresses = getIt().get<PartyAddressRepository>()->getByParty(id, true);
    std::optional<TransactionModel> opening = getIt().get<TransactionRepository>()->getOpeningBalanceByParty(id, true);
    co_await getIt().get<PartyRepository>()->trySyncParty(std::move(addresses), std::move(opening), std::move(party));
}

QCoro::Task<Json> addParty(DeviceCommand command)
{
    const QString companyId = requireCompany();
    const QString name = argument(command, 0, "a name");
    auto parties = getIt().get<PartyRepository>();
    const QDateTime now = db::localNow();
    PartyModel party;
    party.id = db::newUuidV4();
    party.companyId = companyId;
    party.name = name;
    party.mobileNo = command.mobile;
    party.type = 1;
    party.totalBalance = 0.0;
    party.typeOfBalance = 1;
    party.createdAt = now;
    party.updatedAt = now;
    party.version = 1;
    party.isSynced = false;
    parties->insert(party);

    co_await syncParty(party);
    const std::optional<QString> entityId = party.id;
    const std::optional<Json> data = party.toJson();
    co_await ActivityLogger::logSafely(QStringLiteral("create"), entityId, partyEntityType(party), data);

    const auto stored = parties->getById(*party.id);
    co_return Json{{"ok", stored.has_value()}, {"party", stored ? withLocalFlags(*stored) : Json()}};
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
    parties->upsert(changed);

    co_await syncParty(changed);
    const std::optional<QString> entityId = changed.id;
    const std::optional<Json> data = changed.toJson();
    const std::optional<Json> oldData = before->toJson();
    co_await ActivityLogger::logSafely(QStringLiteral("update"), entityId, partyEntityType(*before), data, oldData);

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
    items->insertItem(item);

    const QString id = item.id;
    const std::optional<QString> entityId = id;
    const std::optional<Json> data = item.toJson();
    co_await items->trySyncItem(std::move(payload));
    co_await ActivityLogger::logSafely(QStringLiteral("create"), entityId, QStringLiteral("product"), data);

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
    co_await getIt().get<SyncManager>()->processPendingSyncs();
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

} // namespace

QCoro::Task<Json> runDeviceCommand(DeviceCommand command)
{
    const QString& name = command.name;
    if (name == QLatin1String("add-party"))
        co_return co_await addParty(std::move(command));
    if (name == QLatin1String("edit-party"))
        co_return co_await editParty(std::move(command));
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
    if (isDocumentCommand(name))
        co_return co_await runDocumentCommand(std::move(command));
    throw DeviceCommandError("Unknown command: " + text(name));
}

QString deviceCommandUsage()
{
    return QStringLiteral("Commands:\n"
                          "  add-party <name> [--mobile M]      create a customer, send it or queue it\n"
                          "  edit-party <id> <name> [--mobile M] change a party, send it or queue it\n"
                          "  list-parties                       the company's live parties\n"
                          "  add-item <name> [--price P]        create a product, send it or queue it\n"
                          "  list-items                         the company's live items\n"
                          "  pull                               the company-data pull\n"
                          "  replay                             one replay of the sync queue\n"
                          "  queue-size                         the rows waiting in the sync queue\n"
                          "  list-conflicts                     the pending conflicts\n")
         + documentCommandUsage();
}
