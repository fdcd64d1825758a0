/*
 * Stores the batches of items, moves their quantities and prepares their deletions for the server.
 * Moves of several batches share one path: liveBatches reads each batch once, the sums are done in
 * memory, and writeQuantities stores the resulting totals. As totals are written and not
 * differences, the read and the write belong in one transaction; reduceBatchQuantities and
 * increaseBatchQuantities open it themselves, while adjustQuantity and adjustQuantities leave it
 * to the caller. saveAllForItem reports which batches it deleted and when, and stageDeletions
 * turns that report into records for the sync outbox.
 */
#include "repositories/batch_repository.h"

#include "models/batch_rule.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "models/json_rules.h"
#include "platform/logger/logger.h"
#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "db/tables/batches_columns.h"
#include "db/text_list_arg.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// The columns an insert and an update both write: the model's but its id and its stamps of
// creation and change, which each of them sets its own way.
BatchesCompanion columnsOf(const BatchModel& m)
{
    auto c = db::namedColumnsOf<BatchesCompanion>(m);
    c.id = {};
    c.updatedAt = {};
    return c;
}

// The live batches of `ids` (each given once) by id. Each id is looked up in the key's index in
// turn, driven by the ids' JSON array: `id IN (...)` would first copy them into a scratch b-tree.
std::map<QString, BatchModel> liveBatches(AppDatabase& database, const std::vector<QString>& ids)
{
    // In SQLite a CROSS JOIN keeps the tables in the order written, so the ids stay the outer
    // loop. Unknown and deleted ids give no row, and callers must expect them to be absent from
    // the map.
    static const QString sql =
        QStringLiteral("SELECT b.* FROM json_each(?1) j CROSS JOIN batches b ON b.id = j.value WHERE b.deleted_at IS NULL");
    std::map<QString, BatchModel> found;
    for (const auto& r : database.customSelect(sql, {db::textListArg(QStringList(ids.begin(), ids.end()))})) {
        BatchModel b = BatchRepository::fromRow(database.batches().map(r));
        // Copied out first, because the batch itself is moved from in the call that uses the key.
        QString id = b.id;
        found.emplace(std::move(id), std::move(b));
    }
    return found;
}

// Writes each batch's new quantity and the time, one prepared single-row update per batch: an
// update of many rows from a list of values would store the list in a scratch b-tree first.
void writeQuantities(AppDatabase& database, const std::vector<std::pair<QString, double>>& quantities, const QDateTime& now,
                     bool markUnsynced)
{
    static const QString kept = QStringLiteral("UPDATE batches SET quantity = ?2, updated_at = ?3 WHERE id = ?1");
    static const QString unsynced = QStringLiteral("UPDATE batches SET quantity = ?2, updated_at = ?3, is_synced = 0 WHERE id = ?1");
    // Converted once, so all batches of one call carry the same time of change.
    const db::SqlValue at = db::toSql(now);
    const QStringList writes{database.batches().actualTableName()};
    for (const auto& [id, quantity] : quantities)
        database.customStatement(markUnsynced ? unsynced : kept, {db::toSql(id), db::SqlValue(quantity), at}, writes);
}

} // namespace

BatchRepository::BatchRepository(AppDatabase& database)
    : m_db(database)
{
}

BatchModel BatchRepository::fromRow(const Batch& r)
{
    return db::namedColumnsOf<BatchModel>(r);
}

namespace {

// The row an insert writes: missing time stamps become `now`.
BatchesCompanion insertedColumns(const BatchModel& m, const QDateTime& now)
{
    BatchesCompanion c = columnsOf(m);
    // An empty id leaves the column unset instead of storing a blank key.
    if (!m.id.isEmpty())
        c.id = m.id;
    c.createdAt = m.createdAt.value_or(now);
    c.updatedAt = std::optional<QDateTime>(m.updatedAt.value_or(now));
    return c;
}

} // namespace

void BatchRepository::insert(const BatchModel& m)
{
    m_db.insert(m_db.batches(), insertedColumns(m, db::localNow()));
}

void BatchRepository::insertAll(const std::vector<BatchModel>& batches)
{
    if (batches.empty())
        return;
    std::vector<BatchesCompanion> rows;
    rows.reserve(batches.size());
    for (const BatchModel& m : batches)
        rows.push_back(insertedColumns(m, db::localNow()));
    // One transaction, so a row that fails leaves none of the list behind.
    m_db.transaction([&] { db::insertRows(m_db, m_db.batches(), rows); });
}

void BatchRepository::upsert(const BatchModel& m)
{
    auto& t = m_db.batches();
    // The check sees deleted rows too, so a soft-deleted batch is updated in place and its id is
    // not inserted again.
    if (!m_db.select(t).where(t.id().equals(m.id)).getSingleOrNull()) {
        insert(m);
        return;
    }
    BatchesCompanion c = columnsOf(m);
    // An update always stamps the present time, even when the model carries its own; an insert
    // keeps the model's.
    c.updatedAt = std::optional<QDateTime>(db::localNow());
    m_db.update(t, c, t.id().equals(m.id));
}

std::optional<BatchModel> BatchRepository::getById(const QString& id)
{
    auto& t = m_db.batches();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

// Returns batches in the order their ids were first asked for, without repeats. Asking for b2, b1,
// b2, b9 when b9 is deleted gives b2, b1, so results must be matched by id and not by position.
std::vector<BatchModel> BatchRepository::getByIds(const std::vector<QString>& ids)
{
    std::vector<QString> asked;
    for (const QString& id : ids)
        if (std::find(asked.begin(), asked.end(), id) == asked.end())
            asked.push_back(id);
    std::vector<BatchModel> out;
    if (asked.empty())
        return out;
    const std::map<QString, BatchModel> found = liveBatches(m_db, asked);
    for (const QString& id : asked)
        if (const auto it = found.find(id); it != found.end())
            out.push_back(it->second);
    return out;
}

std::vector<BatchModel> BatchRepository::getByItemId(const QString& itemId)
{
    auto& t = m_db.batches();
    return record_reads::all(m_db.select(t).where(t.itemId().equals(itemId) && t.deletedAt().isNull()).orderBy({t.createdAt().desc()}),
                             fromRow);
}

// The quantity of each entry is the amount to take, not the batch's new total. From a batch
// holding 10, entries of 4 and 5 leave 1, while entries of 4 and 7 ask for 11 and the call returns
// false. In that case nothing is written for any batch, and `after` is left as it was; it is also
// untouched when there are no entries.
bool BatchRepository::reduceBatchQuantities(const std::vector<BatchModel>& entries, std::vector<BatchModel>* after)
{
    if (entries.empty())
        return true;
    return m_db.transaction([&] {
        // One read of the batches, then one write of each: each entry must fit the batch as it
        // stood, and a batch picked twice gives up both quantities in their order.
        std::vector<QString> ids;
        for (const auto& e : entries)
            if (std::find(ids.begin(), ids.end(), e.id) == ids.end())
                ids.push_back(e.id);
        std::map<QString, BatchModel> found = liveBatches(m_db, ids);
        // The batch rule: every batch gives at most what it holds, all its entries together.
        std::vector<batch_rule::Take> takes;
        takes.reserve(entries.size());
        for (const auto& e : entries)
            takes.push_back({e.id, e.quantity});
        // Batches that are missing or deleted have no figure here, as found holds live ones only.
        std::map<QString, double> held;
        for (const auto& [id, b] : found)
            held[id] = b.quantity;
        if (!batch_rule::shortOf(takes, held).empty())
            return false;
        // Has to follow the check above: operator[] makes a blank batch for an id that found
        // lacks.
        for (const auto& e : entries)
            found[e.id].quantity -= e.quantity;
        const QDateTime now = db::localNow();
        std::vector<std::pair<QString, double>> quantities;
        quantities.reserve(ids.size());
        for (const QString& id : ids)
            quantities.emplace_back(id, found[id].quantity);
        // Passing false leaves is_synced as it stands.
        writeQuantities(m_db, quantities, now, false);
        if (after) {
            // The rows as just written: the time as the file gives it back (whole seconds).
            const QDateTime stored = db::dateTimeFromSql(db::toSql(now));
            after->clear();
            after->reserve(ids.size());
            for (const QString& id : ids) {
                // Moving out of found is possible only now, after the quantities to write have
                // been copied from it.
                BatchModel b = std::move(found[id]);
                b.updatedAt = stored;
                after->push_back(std::move(b));
            }
        }
        return true;
    });
}

// The quantity of each entry is the amount to add. Unlike reduceBatchQuantities, it skips entries
// whose batch is missing or deleted, so the result can be shorter than the list given.
std::vector<BatchModel> BatchRepository::increaseBatchQuantities(const std::vector<BatchModel>& entries)
{
    std::vector<std::pair<QString, double>> moves;
    moves.reserve(entries.size());
    for (const auto& e : entries)
        moves.emplace_back(e.id, e.quantity);
    return m_db.transaction([&] { return adjustQuantities(moves, false); });
}

// The amount is signed and not compared with what the batch holds: 3 moved by -5 is stored as -2.
// A missing or deleted batch is ignored without an error.
void BatchRepository::adjustQuantity(const QString& batchId, double amount, bool markUnsynced)
{
    const auto batch = getById(batchId);
    if (!batch)
        return;
    BatchesCompanion c;
    c.quantity = batch->quantity + amount;
    if (markUnsynced)
        c.isSynced = false;
    c.updatedAt = std::optional<QDateTime>(db::localNow());
    m_db.update(m_db.batches(), c, m_db.batches().id().equals(batchId));
}

// With A at 10 and B at 4, the moves A +5, B -2, A -1 end at A 14 and B 2, with one write for each
// batch. Returns the batches in the order their ids first appear in the moves.
std::vector<BatchModel> BatchRepository::adjustQuantities(const std::vector<std::pair<QString, double>>& moves, bool markUnsynced)
{
    if (moves.empty())
        return {};
    std::vector<QString> ids;
    for (const auto& [id, amount] : moves)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    std::map<QString, BatchModel> found = liveBatches(m_db, ids);
    // The same sums, in the same order, as one adjustQuantity after the other.
    for (const auto& [id, amount] : moves)
        if (const auto it = found.find(id); it != found.end())
            it->second.quantity = it->second.quantity + amount;
    if (found.empty())
        return {};
    const QDateTime now = db::localNow();
    // The time as the file gives it back (whole seconds).
    const QDateTime stored = db::dateTimeFromSql(db::toSql(now));
    std::vector<std::pair<QString, double>> quantities;
    quantities.reserve(found.size());
    std::vector<BatchModel> moved;
    moved.reserve(found.size());
    // Walks the ids and not the map, which would give the batches sorted by id.
    for (const QString& id : ids) {
        const auto it = found.find(id);
        if (it == found.end())
            continue;
        quantities.emplace_back(id, it->second.quantity);
        BatchModel b = std::move(it->second);
        b.updatedAt = stored;
        // The returned copy gets the same flag as the row, so that callers can use it without
        // reading the batch again.
        if (markUnsynced)
            b.isSynced = false;
        moved.push_back(std::move(b));
    }
    writeQuantities(m_db, quantities, now, markUnsynced);
    return moved;
}

// Makes the item's live batches match the list: with A and B stored, the list B, C deletes A,
// updates B and inserts C. An empty list soft-deletes every live batch of the item.
BatchSaveResult BatchRepository::saveAllForItem(const QString& itemId, const std::vector<BatchModel>& batches)
{
    auto& t = m_db.batches();
    QHash<QString, Batch> existing;
    // Read without a filter on deletion, so that a deleted batch that is given again goes to
    // upsert and not to insert.
    for (const auto& r : m_db.select(t).where(t.itemId().equals(itemId)).get())
        existing.insert(r.id, r);
    QSet<QString> given;
    for (const auto& b : batches)
        given.insert(b.id);
    BatchSaveResult result;
    // One time for all deletions of this save; it is stored in the rows and later sent by
    // stageDeletions, so both sides name the same moment.
    result.deletedAt = db::localNow();
    for (const auto& r : std::as_const(existing)) {
        if (!r.deletedAt && !given.contains(r.id)) {
            softDelete(r.id, result.deletedAt);
            result.deletedIds.push_back(r.id);
        }
    }
    for (const auto& b : batches) {
        if (existing.contains(b.id))
            upsert(b);
        else
            insert(b);
    }
    // Read back after all the writes, so the result shows the batches as stored, in the order of
    // the list.
    for (const auto& b : batches)
        if (auto stored = getById(b.id))
            result.stored.push_back(*stored);
    return result;
}

void BatchRepository::softDelete(const QString& batchId, const QDateTime& at)
{
    BatchesCompanion c;
    c.deletedAt = std::optional<QDateTime>(at);
    c.updatedAt = std::optional<QDateTime>(at);
    m_db.update(m_db.batches(), c, m_db.batches().id().equals(batchId));
}

void BatchRepository::markBatchSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.batches(), id);
}

StagedRecord BatchRepository::stageBatchDeleteSync(const QString& batchId, const QDateTime& deletedAt)
{
    SyncJson body = SyncJson::object();
    body["id"] = batchId.toStdString();
    body["deleted_at"] = json_rules::isoText(deletedAt).toStdString();
    StagedRecord staged;
    staged.endpoint = QStringLiteral("/batches/sync-delete");
    staged.queueType = QStringLiteral("batch_delete");
    staged.recordId = batchId;
    staged.logTag = QStringLiteral("[Batch] BatchRepository trySyncBatchDelete");
    // The callback holds this repository by plain pointer, so the repository must still exist when
    // the record is accepted. The id is copied into it.
    staged.onAccepted = [this, batchId](std::optional<qint64>) { markBatchSynced(batchId); };
    return SyncOutbox::stage(body, std::move(staged));
}

// Sends nothing itself; it needs the result of saveAllForItem unchanged, for the ids and their
// common time of deletion.
std::vector<StagedRecord> BatchRepository::stageDeletions(const BatchSaveResult& saved)
{
    std::vector<StagedRecord> staged;
    for (const QString& id : saved.deletedIds)
        staged.push_back(stageBatchDeleteSync(id, saved.deletedAt));
    return staged;
}
