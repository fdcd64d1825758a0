// The follow-up of inserted movements (the movements' inserts have no trigger; see
// db::insert_follow_ups): the movements of new items written at once, a few movements moved a row
// at a time, and else the statements over the range of rowids (movementsAddedStatements).
#include "db/stock_movement_totals.h"
#include "db/stock_movement_totals_sql.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/insert_follow_ups.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace stock_totals {

namespace {

// --- a few movements, moved a row at a time ----------------------------------------------------
// The same figures as movementsAddedSql gives, each sum added here in the order and the way its
// SUM() adds (derived_store::RunningSum), and written by statements of one key each: none of them
// needs a scratch table, as a statement over the range does (DISTINCT, reading the table it
// writes, UPDATE ... FROM a grouping).

using MovementKey = std::tuple<QString, std::optional<QString>, std::optional<QString>>;

struct AddedMovement {
    MovementKey key;
    std::optional<qint64> month; // its bucket's first second; none when undated
    double in = 0.0;
    double out = 0.0;
    qint64 date = 0;
    std::optional<qint64> priced; // its place in time order (undated: its rowid) when priced
};

// The counted movements from ?1 to ?2 (at most kFewRows + 1 of them) with the offset ?3, and
// whether each holds the kinds of value the sums here are made for: texts for its key, integers
// for its date, order key and month, a number for its quantity small enough to add exactly.
QString fewAddedSql()
{
    const Movement n = movementSql(QStringLiteral("n"), 0);
    const QString month = QStringLiteral("(unixepoch(n.transaction_date + ?3, 'unixepoch', 'start of month') - ?3)");
    const QString priced = QStringLiteral("CASE WHEN n.transaction_date IS NOT NULL THEN %1 ELSE %2 END").arg(n.key, n.undatedKey);
    const QString text = QStringLiteral("(n.%1 IS NULL OR typeof(n.%1) = 'text')");
    return QStringLiteral(
               "SELECT n.item_id, n.unit_id, n.unit_conversation_id, n.transaction_date, CASE WHEN n.transaction_date IS NOT NULL THEN %1 END, "
               "%2, %3, %4, typeof(n.item_id) = 'text' AND %5 AND %6 AND (n.quantity IS NULL OR typeof(n.quantity) = 'real' OR "
               "(typeof(n.quantity) = 'integer' AND n.quantity BETWEEN -1099511627776 AND 1099511627776)) AND (n.transaction_date IS NULL OR "
               "(typeof(n.transaction_date) = 'integer' AND typeof(%1) = 'integer')) AND (%4 IS NULL OR typeof(%4) = 'integer') "
               "FROM stock_transaction n WHERE n.rowid BETWEEN ?1 AND ?2 AND %7 ORDER BY n.rowid LIMIT %8")
        .arg(month, n.in, n.out, priced, text.arg(QStringLiteral("unit_id")), text.arg(QStringLiteral("unit_conversation_id")), n.counts)
        .arg(derived_store::kFewRows + 1);
}

std::vector<db::SqlValue> keyArgs(const MovementKey& k)
{
    return {db::toSql(std::get<0>(k)), db::toSql(std::get<1>(k)), db::toSql(std::get<2>(k))};
}

const QString kSameKey = QStringLiteral("item_id = ?1 AND unit_id IS ?2 AND unit_conversation_id IS ?3");

std::optional<qint64> greater(const std::optional<qint64>& a, const std::optional<qint64>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

db::SqlValue orNull(const std::optional<qint64>& v)
{
    return v ? db::SqlValue(*v) : db::SqlValue();
}

// The keys in the order of their first movement, with their movements in rowid order.
struct KeyMovements {
    MovementKey key;
    std::vector<const AddedMovement*> rows;
    std::vector<qint64> months; // of its dated movements, ascending
    bool listed = false;
    bool undatedRow = false;
    std::vector<qint64> missingMonths;
    // The row of its one month when that is the key's last row: the only one it moves.
    std::optional<qint64> onlyRow;
};

struct GroupedMovements {
    std::vector<KeyMovements> keys;
    // The place in `keys` of each movement's key, by the movement's place in the movements read.
    std::vector<std::size_t> keyOf;
};

// The movements from `first` to `last` with the buckets shifted by `offset`, into `added`; false
// when one of them holds a kind of value the sums here are not made for.
bool readAdded(AppDatabase& database, qint64 first, qint64 last, const db::SqlValue& offset, std::vector<AddedMovement>& added)
{
    static const QString read = fewAddedSql();
    // At most one more than the few rows are read.
    added.reserve(std::size_t(std::min<quint64>(last < first ? 0 : quint64(last) - quint64(first), derived_store::kFewRows) + 1));
    bool plain = true;
    database.customSelectEach(read, {db::SqlValue(first), db::SqlValue(last), offset}, [&](const db::RowView& r) {
        AddedMovement m;
        std::optional<QString> item;
        plain = plain && r.integer(8) == 1 && derived_store::readKeyText(r, 0, item) && item
                && derived_store::readKeyText(r, 1, std::get<1>(m.key)) && derived_store::readKeyText(r, 2, std::get<2>(m.key));
        if (!plain)
            return;
        std::get<0>(m.key) = *item;
        if (!r.isNull(3)) {
            m.date = r.integer(3);
            m.month = r.integer(4);
        }
        m.in = r.real(5);
        m.out = r.real(6);
        if (!r.isNull(7))
            m.priced = r.integer(7);
        added.push_back(std::move(m));
    });
    return plain;
}

GroupedMovements groupByKey(const std::vector<AddedMovement>& added)
{
    GroupedMovements g;
    g.keys.reserve(added.size());
    g.keyOf.reserve(added.size());
    std::map<MovementKey, std::size_t> place;
    for (const AddedMovement& m : added) {
        const auto [it, isNew] = place.emplace(m.key, g.keys.size());
        if (isNew)
            g.keys.push_back({m.key, {}, {}});
        g.keyOf.push_back(it->second);
        KeyMovements& k = g.keys[it->second];
        k.rows.push_back(&m);
        if (m.month && std::find(k.months.begin(), k.months.end(), *m.month) == k.months.end())
            k.months.push_back(*m.month);
    }
    return g;
}

// What the totals hold of each key already: whether it is listed, has its undated row, which of
// its movements' months have no row yet, and its one month's row when that is its last row.
void readStoredRows(AppDatabase& database, std::vector<KeyMovements>& keys)
{
    static const QString probe = QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM stock_movement_keys WHERE %1), EXISTS (SELECT 1 FROM stock_movement_totals WHERE %1 AND month_start IS NULL), "
        "(SELECT MIN(rowid) FROM stock_movement_totals WHERE %1 AND month_start = ?4), "
        "(SELECT COUNT(*) FROM stock_movement_totals WHERE %1 AND month_start >= ?4)").arg(kSameKey);
    for (KeyMovements& k : keys) {
        std::sort(k.months.begin(), k.months.end());
        std::vector<db::SqlValue> args = keyArgs(k.key);
        args.push_back(k.months.empty() ? db::SqlValue() : db::SqlValue(k.months.front()));
        for (std::size_t i = 0; i < std::max<std::size_t>(k.months.size(), 1); ++i) {
            if (i > 0)
                args[3] = db::SqlValue(k.months[i]);
            database.customSelectEach(probe, args, [&](const db::RowView& r) {
                if (i == 0) {
                    k.listed = r.integer(0) != 0;
                    k.undatedRow = r.integer(1) != 0;
                    if (k.months.size() == 1 && !r.isNull(2) && r.integer(3) == 1)
                        k.onlyRow = r.integer(2);
                }
                if (!k.months.empty() && r.isNull(2))
                    k.missingMonths.push_back(k.months[i]);
            });
        }
    }
}

// The keys listed, the undated rows and the month rows made, each in the order of the first
// movement that needs it (as the statements over the range make them).
void makeMissingRows(AppDatabase& database, const std::vector<AddedMovement>& added, const GroupedMovements& g)
{
    for (const KeyMovements& k : g.keys)
        if (!k.listed)
            database.customStatement(QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) VALUES (?1, ?2, ?3)"),
                                     keyArgs(k.key));
    std::vector<bool> undatedMade(g.keys.size(), false);
    for (std::size_t i = 0; i < added.size(); ++i) {
        const AddedMovement& m = added[i];
        const KeyMovements& k = g.keys[g.keyOf[i]];
        if (m.month || k.undatedRow || undatedMade[g.keyOf[i]])
            continue;
        undatedMade[g.keyOf[i]] = true;
        database.customStatement(QStringLiteral("INSERT INTO stock_movement_totals (%1) VALUES (?1, ?2, ?3, NULL, 0.0, 0.0, 0, NULL, NULL)").arg(kColumns),
                                 keyArgs(k.key));
    }
    static const QString createMonth = [] {
        auto prior = [](const QString& column) {
            return QStringLiteral("(SELECT x.%1 FROM stock_movement_totals x WHERE x.item_id = ?1 AND x.unit_id IS ?2 AND x.unit_conversation_id IS ?3 "
                                  "AND x.month_start < ?4 ORDER BY x.month_start DESC LIMIT 1)")
                .arg(column);
        };
        return QStringLiteral("INSERT INTO stock_movement_totals (%1, cum_in, cum_out, cum_priced) VALUES (?1, ?2, ?3, ?4, 0.0, 0.0, 0, NULL, NULL, "
                              "COALESCE(%2, 0.0), COALESCE(%3, 0.0), %4)")
            .arg(kColumns, prior(QStringLiteral("cum_in")), prior(QStringLiteral("cum_out")), prior(QStringLiteral("cum_priced")));
    }();
    std::set<std::pair<std::size_t, qint64>> monthsMade;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const AddedMovement& m = added[i];
        const KeyMovements& k = g.keys[g.keyOf[i]];
        if (!m.month || std::find(k.missingMonths.begin(), k.missingMonths.end(), *m.month) == k.missingMonths.end()
            || !monthsMade.insert({g.keyOf[i], *m.month}).second)
            continue;
        std::vector<db::SqlValue> args = keyArgs(k.key);
        args.push_back(db::SqlValue(*m.month));
        database.customStatement(createMonth, args);
    }
}

// Each month row from a movement's month on, moved by the movements up to its month: the rows
// from one month of movements to the next take the same figures but the month's own. Each row
// is written by its rowid (a statement that may change several rows keeps a statement journal).
void moveMonthRows(AppDatabase& database, const std::vector<KeyMovements>& keys)
{
    static const QString moveDated =
        QStringLiteral("UPDATE stock_movement_totals SET quantity_in = quantity_in + ?2, quantity_out = quantity_out + ?3, movements = movements + ?4, "
                       "last_date = %1, last_priced = %2, cum_in = cum_in + ?7, cum_out = cum_out + ?8, cum_priced = %3 WHERE rowid = ?1")
            .arg(greaterSql(QStringLiteral("last_date"), QStringLiteral("?5")), greaterSql(QStringLiteral("last_priced"), QStringLiteral("?6")),
                 greaterSql(QStringLiteral("cum_priced"), QStringLiteral("?9")));
    static const QString datedRows =
        QStringLiteral("SELECT rowid, month_start FROM stock_movement_totals WHERE %1 AND month_start BETWEEN ?4 AND ?5").arg(kSameKey);
    for (const KeyMovements& k : keys) {
        for (std::size_t i = 0; i < k.months.size(); ++i) {
            const qint64 month = k.months[i];
            derived_store::RunningSum ownIn, ownOut, noneIn, noneOut, cumIn, cumOut;
            qint64 count = 0;
            std::optional<qint64> lastDate, lastPriced, cumPriced;
            for (const AddedMovement* m : k.rows) {
                if (!m->month || *m->month > month)
                    continue;
                const bool own = *m->month == month;
                ownIn.add(own ? m->in : 0.0);
                ownOut.add(own ? m->out : 0.0);
                noneIn.add(0.0);
                noneOut.add(0.0);
                cumIn.add(m->in);
                cumOut.add(m->out);
                if (own) {
                    ++count;
                    lastDate = greater(lastDate, m->date);
                    lastPriced = greater(lastPriced, m->priced);
                }
                cumPriced = greater(cumPriced, m->priced);
            }
            std::vector<std::pair<qint64, bool>> rows; // rowid, of the month itself
            if (k.onlyRow)
                rows.push_back({*k.onlyRow, true});
            else {
                std::vector<db::SqlValue> args = keyArgs(k.key);
                args.push_back(db::SqlValue(month));
                args.push_back(db::SqlValue(i + 1 < k.months.size() ? k.months[i + 1] - 1 : std::numeric_limits<qint64>::max()));
                database.customSelectEach(datedRows, args, [&](const db::RowView& r) { rows.push_back({r.integer(0), r.integer(1) == month}); });
            }
            for (const auto& [rowid, own] : rows)
                database.customStatement(moveDated, {db::SqlValue(rowid), db::SqlValue(own ? ownIn.result() : noneIn.result()),
                                                     db::SqlValue(own ? ownOut.result() : noneOut.result()), db::SqlValue(own ? count : 0),
                                                     own ? orNull(lastDate) : db::SqlValue(), own ? orNull(lastPriced) : db::SqlValue(),
                                                     db::SqlValue(cumIn.result()), db::SqlValue(cumOut.result()), orNull(cumPriced)});
        }
    }
}

// The undated rows, moved by the undated movements.
void moveUndatedRows(AppDatabase& database, const std::vector<KeyMovements>& keys)
{
    static const QString moveUndated =
        QStringLiteral("UPDATE stock_movement_totals SET quantity_in = quantity_in + ?2, quantity_out = quantity_out + ?3, movements = movements + ?4, "
                       "last_priced = %1 WHERE rowid = ?1")
            .arg(greaterSql(QStringLiteral("last_priced"), QStringLiteral("?5")));
    static const QString undatedRows = QStringLiteral("SELECT rowid FROM stock_movement_totals WHERE %1 AND month_start IS NULL").arg(kSameKey);
    for (const KeyMovements& k : keys) {
        derived_store::RunningSum in, out;
        std::optional<qint64> priced;
        for (const AddedMovement* m : k.rows) {
            if (m->month)
                continue;
            in.add(m->in);
            out.add(m->out);
            priced = greater(priced, m->priced);
        }
        if (in.count == 0)
            continue;
        std::vector<qint64> rows;
        database.customSelectEach(undatedRows, keyArgs(k.key), [&](const db::RowView& r) { rows.push_back(r.integer(0)); });
        for (const qint64 rowid : rows)
            database.customStatement(moveUndated, {db::SqlValue(rowid), db::SqlValue(in.result()), db::SqlValue(out.result()), db::SqlValue(in.count),
                                                   orNull(priced)});
    }
}

// Moves the movements from `first` to `last` into the totals when they are few and of the kinds
// of value read here; false (nothing written) otherwise.
bool fewMovementsAdded(AppDatabase& database, qint64 first, qint64 last)
{
    std::optional<db::SqlValue> offset;
    database.customSelectEach(QStringLiteral("SELECT bucket_offset FROM stock_movement_totals_meta LIMIT 1"), {},
                              [&](const db::RowView& r) { offset = db::SqlValue(r.integer(0)); });
    if (!offset)
        return true; // without the meta row the statements over the range move nothing either
    std::vector<AddedMovement> added;
    if (!readAdded(database, first, last, *offset, added) || added.size() > std::size_t(derived_store::kFewRows))
        return false;
    if (added.empty())
        return true;
    GroupedMovements grouped = groupByKey(added);
    readStoredRows(database, grouped.keys);
    makeMissingRows(database, added, grouped);
    moveMonthRows(database, grouped.keys);
    moveUndatedRows(database, grouped.keys);
    return true;
}

} // namespace

namespace {

// --- one movement each of new items ----------------------------------------------------------
// The movements of a bulk of items made in the same transaction (an import's opening stock), one
// movement an item: no totals row or listed key of those items exists yet, and each key has one
// movement, so the rows movementsAddedSql would make and then move by that one movement are
// written with their figures at once (each sum of one value added to the zero the row starts
// at, as the statements add it), in the order those statements make them: the keys, the undated
// rows, then the month rows, each in the movements' rowid order. No statement here needs a
// scratch table (DISTINCT, a grouping, an UPDATE reading the rows it joins).

// The movements the current insertForNewItems writes, or 0 outside one.
thread_local qint64 t_newItemMovements = 0;

QStringList newItemsAddedSql()
{
    const Movement n = movementSql(QStringLiteral("n"), 0);
    const QString offset = QStringLiteral("WITH o(off) AS (SELECT bucket_offset FROM stock_movement_totals_meta LIMIT 1) ");
    const QString month = QStringLiteral("(unixepoch(n.transaction_date + o.off, 'unixepoch', 'start of month') - o.off)");
    const QString range = QStringLiteral("n.rowid BETWEEN ?1 AND ?2");
    return {
        QStringLiteral("INSERT INTO stock_movement_keys (item_id, unit_id, unit_conversation_id) SELECT n.item_id, n.unit_id, n.unit_conversation_id "
                       "FROM stock_transaction n WHERE %1 AND %2 ORDER BY n.rowid")
            .arg(range, n.counts),
        QStringLiteral("INSERT INTO stock_movement_totals (%1) SELECT n.item_id, n.unit_id, n.unit_conversation_id, NULL, 0.0 + (%2), 0.0 + (%3), 1, "
                       "NULL, %4 FROM stock_transaction n WHERE %5 AND %6 ORDER BY n.rowid")
            .arg(kColumns, n.in, n.out, n.undatedKey, range, n.undated),
        offset
            + QStringLiteral("INSERT INTO stock_movement_totals (%1, cum_in, cum_out, cum_priced) SELECT n.item_id, n.unit_id, n.unit_conversation_id, "
                             "%2, 0.0 + (%3), 0.0 + (%4), 1, n.transaction_date, %5, 0.0 + (%3), 0.0 + (%4), %5 FROM stock_transaction n CROSS JOIN o "
                             "WHERE %6 AND %7 ORDER BY n.rowid")
                  .arg(kColumns, month, n.in, n.out, n.key, range, n.dated),
    };
}

// Moves the movements from `first` to `last` into the totals when they are the `expected`
// movements of new items; false (nothing written) when the range is not that.
bool newItemsMovementsAdded(AppDatabase& database, qint64 first, qint64 last, qint64 expected)
{
    if (expected <= 0 || last - first + 1 != expected)
        return false;
    bool meta = false;
    database.customSelectEach(QStringLiteral("SELECT bucket_offset FROM stock_movement_totals_meta LIMIT 1"), {},
                              [&](const db::RowView&) { meta = true; });
    if (!meta)
        return false; // the statements over the range move nothing either
    static const QStringList statements = newItemsAddedSql();
    const std::vector<db::SqlValue> range{db::SqlValue(first), db::SqlValue(last)};
    for (const QString& sql : statements)
        database.customStatement(sql, range);
    return true;
}

} // namespace

void movementsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid)
{
    const std::vector<db::SqlValue> range{db::SqlValue(firstRowid), db::SqlValue(lastRowid)};
    derived_store::followUp(database, [&] {
        if (newItemsMovementsAdded(database, firstRowid, lastRowid, t_newItemMovements))
            return;
        if (fewMovementsAdded(database, firstRowid, lastRowid))
            return;
        for (const QString& sql : movementsAddedStatements())
            database.customStatement(sql, range);
    });
}

void insertInBulk(AppDatabase& database, const QStringList& itemIds, const std::function<void()>& write)
{
    (void)itemIds;
    // The rows' inserts are followed up together (movementsAdded), whatever their number.
    if (database.inTransaction())
        write();
    else
        database.transaction(write);
}

void insertForNewItems(AppDatabase& database, qint64 movements, const std::function<void()>& write)
{
    if (!database.inTransaction()) {
        database.transaction([&] { insertForNewItems(database, movements, write); });
        return;
    }
    // The rows inserted before are followed up as they are; these movements' own follow-up runs
    // before this returns, while the promise about their items holds.
    db::insert_follow_ups::runPending(database);
    struct Promise {
        explicit Promise(qint64 n) { t_newItemMovements = n; }
        ~Promise() { t_newItemMovements = 0; }
    } promise(movements);
    write();
    db::insert_follow_ups::runPending(database);
}

} // namespace stock_totals
