// The pushes of ItemRepository: one item, and items in batches of 50.
#include "repositories/item_repository.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "db/sync_queue_repository.h"
#include "db/table_base.h"
#include "platform/connectivity.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

constexpr int kBulkBatchSize = 50;
// Room for an item's queue body with its stock row, movement and conversion (about 1.5 KB).
constexpr std::size_t kBodyTextRoom = 2048;

// A count that is absent or null reads as 0. Any other non-integer, such as 3.0 or "3", throws,
// and the catch in sendItemsBulk then ends the whole send rather than adding up a wrong total.
qint64 countOf(const OrderedJson& data, const char* key)
{
    if (!data.contains(key) || data[key].is_null())
        return 0;
    if (!data[key].is_number_integer())
        throw std::runtime_error(std::string("bulk answer: ") + key + " is not an integer");
    return data[key].get<qint64>();
}

OrderedJson summary(bool status, const QString& message, OrderedJson data)
{
    OrderedJson j = OrderedJson::object();
    j["status"] = status;
    j["message"] = message.toStdString();
    j["data"] = std::move(data);
    return j;
}

// The data object of an answer in which nothing was confirmed: countsOnly(20) gives total 20,
// synced 0, failed 20. It has no "synced_ids" or "failed_items", so readers of the summary must
// test for those keys first.
OrderedJson countsOnly(std::size_t total)
{
    return OrderedJson{{"total", total}, {"synced", 0}, {"failed", total}};
}

} // namespace

// Only the version inside "item" changes; the rest stays as toJson wrote it. An item without a
// version hands null to nextVersion. The payload itself is not touched, so stageItemSync and
// syncBatch must both be given the item with its version not yet raised, or it would be raised
// twice.
OrderedJson ItemRepository::versionedSyncPayload(const ItemSyncPayload& payload)
{
    OrderedJson j = payload.toJson();
    if (j["item"].is_object())
        j["item"]["version"] = SyncConflictSupport::nextVersion(j["item"].contains("version") ? j["item"]["version"] : OrderedJson());
    return j;
}

StagedRecord ItemRepository::stageItemSync(ItemSyncPayload payload)
{
    StagedRecord r;
    r.logTag = QStringLiteral("[Item] ItemRepository stageItemSync");
    r.endpoint = QStringLiteral("/products/sync");
    r.queueType = QStringLiteral("item");
    r.conflictType = QStringLiteral("product");
    r.recordId = payload.item.id;
    const QString id = payload.item.id;
    std::vector<QString> batchIds;
    for (const auto& b : payload.batches)
        batchIds.push_back(b.id);
    // Runs later, once the server has accepted the record, when the payload no longer exists. It
    // therefore holds its own copies of the item id and the batch ids, and this repository must
    // outlive the staged record because `this` is captured. The server's version, which may be
    // absent, is applied last.
    r.onAccepted = [this, id, batchIds](std::optional<qint64> version) {
        markItemSynced(id);
        const std::shared_ptr<BatchRepository> batches = m_parts.batches;
        for (const auto& batchId : batchIds)
            batches->markBatchSynced(batchId);
        applySyncSuccess(id, version);
    };
    r.setConflictState = [this, id](bool flag) { setConflictState(id, flag); };
    return SyncOutbox::stage(versionedSyncPayload(payload), std::move(r));
}

// A payload with version 4 is queued with version 5, and its write callback puts the version it is
// handed into the text. The callbacks refer to the elements of `payloads` instead of copying them,
// so the bodies must be used up within this call and never kept. The callback also reports the
// depth that appendText returns.
std::vector<QString> ItemRepository::stageItemsBulk(const std::vector<ItemSyncPayload>& payloads)
{
    // The bodies versionedSyncPayload gives, written straight as text: the item's version read
    // from its JSON (a whole number) is the model's, and the record the queue row names is the item.
    std::vector<sync_outbox::WrittenBody> bodies;
    bodies.reserve(payloads.size());
    for (const auto& p : payloads)
        bodies.push_back({.id = p.item.id,
                          .version = p.item.version + 1,
                          .write = [&p](qint64 version, int& depth) {
                              std::string text;
                              text.reserve(kBodyTextRoom);
                              depth = p.appendText(text, version);
                              return text;
                          }});
    return sync_outbox::stageAllWritten(bodies, QStringLiteral("item"));
}

// The arguments are taken by value so that the coroutine owns them while it waits for the server.
// rowIds[i] must be the queue row of batch[i]. Exceptions do not leave this method: they become an
// answer with status false and the whole batch counted as failed, so sendItemsBulk carries on with
// the next batch.
QCoro::Task<OrderedJson> ItemRepository::syncBatch(std::vector<ItemSyncPayload> batch, std::vector<QString> rowIds)
{
    // Shared copies keep the queue and the client alive across the co_await.
    const std::shared_ptr<SyncQueueRepository> queue = m_parts.queue;
    const std::shared_ptr<ApiClient> api = m_parts.api;
    OrderedJson answer;
    // Each item's queue row stays unless the server names the item among the synced ones.
    try {
        // One entry is added for each batch item, in batch order and with none skipped, because
        // the "index" of a failed item in the answer is used as a position in `batch`.
        OrderedJson products = OrderedJson::array();
        for (const auto& p : batch) {
            const OrderedJson full = versionedSyncPayload(p);
            OrderedJson entry = OrderedJson::object();
            entry["item"] = full["item"];
            if (!p.wholesalePrices.empty())
                entry["wholesale_prices"] = full["wholesale_prices"];
            // These parts are sent only when the item has them; a null one is left out of the
            // entry. The keys are read from a const object, which cannot add a missing key, so
            // toJson has to write all three, as null where there is nothing.
            for (const char* key : {"warehouse_item", "opening_stock_transaction", "unit_conversation"})
                if (!full[key].is_null())
                    entry[key] = full[key];
            products.push_back(entry);
        }
        const QString endpoint = QStringLiteral("/products/bulk-sync");
        const OrderedJson body = OrderedJson{{"products", products}};
        const HttpResponse response = co_await api->post(endpoint, body);
        const auto decoded = decodeJsonBody(response.body);
        if (!decoded || !decoded->is_object())
            throw std::runtime_error("the answer is not a JSON object");
        // Kept before it is judged, so that a refusal by the server reaches sendItemsBulk as the
        // server worded it.
        answer = *decoded;
        const bool status = answer.contains("status") && answer["status"] == true;
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository _syncBatch response: ") + (status ? QStringLiteral("true") : QStringLiteral("false")));
        const bool answered = response.statusCode >= 200 && response.statusCode < 300;
        // Queue rows are touched only when the HTTP code is 2xx, "status" is the boolean true and
        // "data" is present. Failing any of these leads to the else branch, which leaves the rows
        // for the replay.
        if (answered && status && answer.contains("data") && !answer["data"].is_null()) {
            const OrderedJson& data = answer["data"];
            if (!data.is_object())
                throw std::runtime_error("bulk answer data is not an object");
            // Only the items the server names as synced are delivered: their rows go and they are
            // marked. Every other item (listed as failed, or not named at all) stays queued.
            std::vector<bool> failedAt(batch.size(), false);
            if (data.contains("failed_items") && data["failed_items"].is_array() && !data["failed_items"].empty()) {
                loggerDavuveZaz().warning(QStringLiteral("[Item] ItemRepository _syncBatch: %1 items failed in batch").arg(data["failed_items"].size()));
                for (const auto& failed : data["failed_items"]) {
                    const SyncJson index = failed.is_object() && failed.contains("index") ? failed["index"] : SyncJson(0);
                    // The index may arrive as a number or as text: 3 and "3" both become position
                    // 3. A missing or unreadable one counts as position 0.
                    const QString text = index.is_string() ? QString::fromStdString(index.get<std::string>()) : QString::fromStdString(index.dump());
                    bool ok = false;
                    int at = text.toInt(&ok);
                    if (!ok)
                        at = 0;
                    // Thrown before the transaction starts, so no row of this batch is removed on
                    // such an answer. An index beyond the batch is merely ignored.
                    if (at < 0)
                        throw std::runtime_error("bulk answer: negative failed index");
                    if (at < int(batch.size()))
                        failedAt[std::size_t(at)] = true;
                }
            }
            QStringList syncedIds;
            // Ids that are not strings are compared by their JSON text, so a number 17 matches the
            // item id "17".
            if (data.contains("synced_ids") && data["synced_ids"].is_array())
                for (const auto& id : data["synced_ids"])
                    syncedIds << (id.is_string() ? QString::fromStdString(id.get<std::string>()) : QString::fromStdString(id.dump()));
            // Removing a queue row and marking its item synced are committed together; otherwise a
            // failure in between could leave an item unmarked with nothing queued for it. An item
            // listed both as synced and as failed counts as failed and stays queued.
            m_db.transaction([&] {
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    if (failedAt[i] || !syncedIds.contains(batch[i].item.id))
                        continue;
                    // A row a newer body of the item replaced meanwhile: that body is still to go.
                    if (!queue->getById(rowIds[i]))
                        continue;
                    queue->deleteSyncQueue(rowIds[i]);
                    markItemSynced(batch[i].item.id);
                }
            });
        } else {
            loggerDavuveZaz().error(QStringLiteral("[Item] ItemRepository _syncBatch failed - batch items stay queued"));
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemRepository _syncBatch error: "), QString::fromUtf8(e.what()));
        answer = summary(false, QStringLiteral("Error: ") + QString::fromUtf8(e.what()), countsOnly(batch.size()));
    }
    co_return answer;
}

QCoro::Task<OrderedJson> ItemRepository::sendItemsBulk(std::vector<ItemSyncPayload> payloads, std::vector<QString> rowIds)
{
    const std::size_t total = payloads.size();
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository sendItemsBulk: %1 items").arg(total));
    // Nothing is written here, since stageItemsBulk has already queued the rows; the answer only
    // reports every item as failed for now. An open transaction is treated like being offline, so
    // the send never waits on the network while one is open.
    if (!NetworkHelper::isOnline() || m_db.inTransaction()) {
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository sendItemsBulk offline - queuing all items"));
        co_return summary(false, QStringLiteral("Offline - items queued for sync"), countsOnly(total));
    }
    qint64 synced = 0;
    qint64 failed = 0;
    OrderedJson syncedIds = OrderedJson::array();
    OrderedJson failedItems = OrderedJson::array();
    bool broke = false;
    QString error;
    // With 120 items the slices are 0-50, 50-100 and 100-120. The same bounds cut both vectors, so
    // rowIds must be as long as payloads and in the same order.
    for (std::size_t start = 0; start < total; start += kBulkBatchSize) {
        const std::size_t end = std::min(start + kBulkBatchSize, total);
        try {
            loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository processing batch %1: items %2-%3")
                                       .arg(start / kBulkBatchSize + 1)
                                       .arg(start + 1)
                                       .arg(end));
            std::vector<ItemSyncPayload> batch(payloads.begin() + std::ptrdiff_t(start), payloads.begin() + std::ptrdiff_t(end));
            std::vector<QString> batchRows(rowIds.begin() + std::ptrdiff_t(start), rowIds.begin() + std::ptrdiff_t(end));
            const OrderedJson answer = co_await syncBatch(std::move(batch), std::move(batchRows));
            if (answer.contains("status") && answer["status"] == true && answer.contains("data") && !answer["data"].is_null()) {
                const OrderedJson& data = answer["data"];
                if (!data.is_object())
                    throw std::runtime_error("bulk answer data is not an object");
                synced += countOf(data, "synced");
                failed += countOf(data, "failed");
                if (data.contains("synced_ids") && data["synced_ids"].is_array())
                    for (const auto& id : data["synced_ids"])
                        syncedIds.push_back(id);
                if (data.contains("failed_items") && data["failed_items"].is_array())
                    for (const auto& f : data["failed_items"])
                        failedItems.push_back(f);
            } else {
                // A refused batch counts as failed in full, 20 items for the last slice of 120,
                // and the loop goes on. Only an exception, such as a malformed count, stops the
                // remaining batches; those are not sent and keep their rows.
                failed += qint64(end - start);
            }
        } catch (const std::exception& e) {
            broke = true;
            error = QString::fromUtf8(e.what());
        }
        if (broke)
            break;
    }
    if (broke) {
        // Every item not confirmed keeps its queue row; nothing is queued twice.
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemRepository sendItemsBulk error: ") + error);
        co_return summary(false, QStringLiteral("Error: ") + error, countsOnly(total));
    }
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemRepository sendItemsBulk completed: %1 synced, %2 failed").arg(synced).arg(failed));
    const QString message = failed == 0 ? QStringLiteral("All items synced successfully")
                                        : QStringLiteral("%1 items synced, %2 failed").arg(synced).arg(failed);
    // The status is true as soon as one item was synced: 100 synced and 20 failed gives true with
    // the message "100 items synced, 20 failed". Callers that need full success must look at
    // "failed".
    co_return summary(synced > 0, message,
                      OrderedJson{{"total", total}, {"synced", synced}, {"failed", failed}, {"synced_ids", syncedIds},
                                  {"failed_items", failedItems}});
}
