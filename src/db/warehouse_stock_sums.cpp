#include "db/warehouse_stock_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/stock_movement_rule.h"
#include "db/text_list_arg.h"

#include <optional>
#include <tuple>

namespace warehouse_stock_sums {

namespace {

const QString kMetaTable = QStringLiteral("warehouse_stock_sums_meta");
const QString kTriggerMark = QStringLiteral("_warehouse_sums_");
const QString kMovements = QStringLiteral("stock_transaction");
const QString kColumns = QStringLiteral("item_id, warehouse_id, unit_key, conversion_key, movements, quantity_sum, quantity_err");

// The movements a figure counts: live, moving stock, with a quantity where their type needs one
// (the plain sum leaves a movement of no quantity out).
QString counted(const QString& m)
{
    return QStringLiteral("%1.deleted_at IS NULL AND %2 AND (CASE %1.type WHEN 'in' THEN %1.quantity WHEN 'out' THEN %1.quantity ELSE 0 END) IS NOT NULL")
        .arg(m, stock_rule::movesStockSql(m));
}

// A movement's unit or conversion as a key of the sums: the text, or an empty blob for none
// (never equal to any text, the empty one included, so that the key tells them apart as the
// rate does).
QString keyOf(const QString& column)
{
    return QStringLiteral("COALESCE(%1, x'')").arg(column);
}

// The movement `m`'s warehouse, item, unit and conversion as the key columns of the sums.
QString keySql(const QString& m)
{
    return QStringLiteral("%1.item_id, %1.warehouse_id, %2, %3")
        .arg(m, keyOf(m + QStringLiteral(".unit_id")), keyOf(m + QStringLiteral(".unit_conversation_id")));
}

// The row of the sums `k` of the movement `m`.
QString sameKey(const QString& k, const QString& m)
{
    return QStringLiteral("%1.item_id = %2.item_id AND %1.warehouse_id = %2.warehouse_id AND %1.unit_key = %3 AND %1.conversion_key = %4")
        .arg(k, m, keyOf(m + QStringLiteral(".unit_id")), keyOf(m + QStringLiteral(".unit_conversation_id")));
}

QStringList tablesSql()
{
    // `quantity_sum` and `quantity_err` are the running sum and its error term of the addition
    // TOTAL() makes; with no movement left both are 0. The keys have no type, so that a text
    // stays a text and the blob of none a blob.
    return {QStringLiteral("CREATE TABLE %1 (item_id TEXT NOT NULL, warehouse_id TEXT NOT NULL, unit_key NOT NULL, conversion_key NOT NULL, "
                           "movements INTEGER NOT NULL, quantity_sum REAL NOT NULL, quantity_err REAL NOT NULL, "
                           "PRIMARY KEY (item_id, warehouse_id, unit_key, conversion_key)) WITHOUT ROWID")
                .arg(kTable),
            // A unit or conversion written (a pull, an import, an edit) sums again the rows it is
            // the key of: found through these, not by reading every row of the table.
            QStringLiteral("CREATE INDEX %1_unit ON %1 (unit_key)").arg(kTable),
            QStringLiteral("CREATE INDEX %1_conversion ON %1 (conversion_key)").arg(kTable),
            QStringLiteral("CREATE TABLE %1 (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)").arg(kMetaTable)};
}

// The assignments of an upsert adding the sum of the `excluded` movements (a negative count and
// the negated sum for movements taken away) to its row. One step of the addition of x:
// t = s + x; the error gains (s - t) + x when |s| > |x|, else (x - t) + s. A row left without
// movements is 0.
QString addSql()
{
    const QString x = QStringLiteral("excluded.quantity_sum");
    const QString left = QStringLiteral("movements + excluded.movements = 0");
    return QStringLiteral("ON CONFLICT (item_id, warehouse_id, unit_key, conversion_key) DO UPDATE SET movements = movements + excluded.movements, "
                          "quantity_sum = CASE WHEN %1 THEN 0.0 ELSE quantity_sum + %2 END, "
                          "quantity_err = CASE WHEN %1 THEN 0.0 WHEN abs(quantity_sum) > abs(%2) "
                          "THEN quantity_err + ((quantity_sum - (quantity_sum + %2)) + %2) "
                          "ELSE quantity_err + ((%2 - (quantity_sum + %2)) + quantity_sum) END")
        .arg(left, x);
}

// The statement adding the movement `m` (NEW or OLD) of a change to its row (`movements` 1), or
// taking it away (`movements` -1).
QString stepSql(const QString& m, int movements)
{
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3, %4, %5(%6), 0.0 FROM (SELECT 1) LEFT JOIN items i ON i.id = %7.item_id WHERE 1 %8; ")
        .arg(kTable, kColumns, keySql(m), QString::number(movements), movements > 0 ? QString() : QStringLiteral("-"),
             stock_rule::baseQuantitySql(m, QStringLiteral("i")), m, addSql());
}

// What follows the insert of the movements with rowids ?1 to ?2: each new movement added to its
// row in turn, in the order of the rows. A row that fails fails the write's transaction, which
// takes the rows before it back: "OR FAIL" keeps no statement journal.
QString movementsAddedSql()
{
    return QStringLiteral("INSERT OR FAIL INTO %1 (%2) SELECT %3, 1, %4, 0.0 FROM stock_transaction n LEFT JOIN items i ON i.id = n.item_id "
                          "WHERE n.rowid BETWEEN ?1 AND ?2 AND %5 %6")
        .arg(kTable, kColumns, keySql(QStringLiteral("n")), stock_rule::baseQuantitySql(QStringLiteral("n"), QStringLiteral("i")),
             counted(QStringLiteral("n")), addSql());
}

// The rows of the sums chosen by `where` (over the table's own name) summed again from their
// movements, at the rates they resolve to now.
QString resumSql(const QString& where)
{
    return QStringLiteral("UPDATE %1 SET (movements, quantity_sum, quantity_err) = (SELECT COUNT(*), TOTAL(%2), 0.0 "
                          "FROM stock_transaction st LEFT JOIN items i ON i.id = st.item_id WHERE %3 AND %4) WHERE %5; ")
        .arg(kTable, stock_rule::baseQuantitySql(QStringLiteral("st"), QStringLiteral("i")), sameKey(kTable, QStringLiteral("st")),
             counted(QStringLiteral("st")), where);
}

// The rows whose movements' rate goes through the conversion `id` (named by the movement, or by
// its item when the movement names none).
QString conversionResumSql(const QString& id)
{
    return resumSql(QStringLiteral("conversion_key = %1").arg(id))
        + resumSql(QStringLiteral("conversion_key IN (x'', '') AND item_id IN (SELECT ii.id FROM items ii WHERE ii.unit_conversation_id = %1)").arg(id));
}

QStringList triggerSql()
{
    QStringList out;
    // A movement's insert has no trigger: it is followed up (movementsAdded), once for the rows of
    // consecutive inserts. Every insert of a movement is a plain one: an insert that replaced a
    // row would count the replaced movement on.
    out << QStringLiteral("CREATE TRIGGER %1_warehouse_sums_delete AFTER DELETE ON %1 WHEN %2 BEGIN %3END")
               .arg(kMovements, counted(QStringLiteral("OLD")), stepSql(QStringLiteral("OLD"), -1));
    // A pull or a re-mark writes every column: only a change of what the sums count moves them.
    const QString changed = QStringLiteral(
        "OLD.warehouse_id IS NOT NEW.warehouse_id OR OLD.item_id IS NOT NEW.item_id OR OLD.unit_id IS NOT NEW.unit_id "
        "OR OLD.unit_conversation_id IS NOT NEW.unit_conversation_id OR OLD.type IS NOT NEW.type OR OLD.quantity IS NOT NEW.quantity "
        "OR OLD.transaction_type IS NOT NEW.transaction_type OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL)");
    out << QStringLiteral("CREATE TRIGGER %1_warehouse_sums_update_out AFTER UPDATE ON %1 WHEN (%2) AND %3 BEGIN %4END")
               .arg(kMovements, changed, counted(QStringLiteral("OLD")), stepSql(QStringLiteral("OLD"), -1));
    out << QStringLiteral("CREATE TRIGGER %1_warehouse_sums_update_in AFTER UPDATE ON %1 WHEN (%2) AND %3 BEGIN %4END")
               .arg(kMovements, changed, counted(QStringLiteral("NEW")), stepSql(QStringLiteral("NEW"), 1));
    // What a movement's rate depends on: its item's unit and conversion, the conversion row, its
    // secondary unit. An item's insert (an item written over itself by a replacing insert comes as
    // one) has no trigger: it is followed up (itemsAdded), so that an import's items still go in
    // many to a statement.
    out << QStringLiteral("CREATE TRIGGER items_warehouse_sums_delete AFTER DELETE ON items BEGIN %1END")
               .arg(resumSql(QStringLiteral("item_id = OLD.id")));
    out << QStringLiteral("CREATE TRIGGER items_warehouse_sums_update AFTER UPDATE ON items WHEN OLD.id IS NOT NEW.id "
                          "OR OLD.unit_id IS NOT NEW.unit_id OR OLD.unit_conversation_id IS NOT NEW.unit_conversation_id BEGIN %1END")
               .arg(resumSql(QStringLiteral("item_id IN (OLD.id, NEW.id)")));
    out << QStringLiteral("CREATE TRIGGER units_warehouse_sums_insert AFTER INSERT ON units BEGIN %1END")
               .arg(resumSql(QStringLiteral("unit_key = NEW.id")));
    out << QStringLiteral("CREATE TRIGGER units_warehouse_sums_delete AFTER DELETE ON units BEGIN %1END")
               .arg(resumSql(QStringLiteral("unit_key = OLD.id")));
    out << QStringLiteral("CREATE TRIGGER units_warehouse_sums_update AFTER UPDATE ON units WHEN OLD.id IS NOT NEW.id "
                          "OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL) BEGIN %1END")
               .arg(resumSql(QStringLiteral("unit_key IN (OLD.id, NEW.id)")));
    out << QStringLiteral("CREATE TRIGGER unit_conversations_warehouse_sums_insert AFTER INSERT ON unit_conversations BEGIN %1END")
               .arg(conversionResumSql(QStringLiteral("NEW.id")));
    out << QStringLiteral("CREATE TRIGGER unit_conversations_warehouse_sums_delete AFTER DELETE ON unit_conversations BEGIN %1END")
               .arg(conversionResumSql(QStringLiteral("OLD.id")));
    out << QStringLiteral("CREATE TRIGGER unit_conversations_warehouse_sums_update AFTER UPDATE ON unit_conversations WHEN OLD.id IS NOT NEW.id "
                          "OR OLD.secondary_unit_id IS NOT NEW.secondary_unit_id OR OLD.conversation_rate IS NOT NEW.conversation_rate "
                          "OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL) BEGIN %1%2END")
               .arg(conversionResumSql(QStringLiteral("OLD.id")), conversionResumSql(QStringLiteral("NEW.id")));
    return out;
}

QString fillReadSql()
{
    return QStringLiteral("SELECT st.item_id, st.warehouse_id, st.unit_id, st.unit_conversation_id, %1 "
                          "FROM stock_transaction st LEFT JOIN items i ON i.id = st.item_id WHERE %2")
        .arg(stock_rule::baseQuantitySql(QStringLiteral("st"), QStringLiteral("i")), counted(QStringLiteral("st")));
}

QString layout()
{
    static const QString text = derived_store::digest(tablesSql() + triggerSql() + QStringList{movementsAddedSql(), fillReadSql()});
    return text;
}

const derived_store::Store& store()
{
    static const derived_store::Store s{QStringLiteral("WarehouseStockSums"),
                                        {kMovements, QStringLiteral("items"), QStringLiteral("units"), QStringLiteral("unit_conversations")},
                                        tableNames(),
                                        indexNames(),
                                        triggerNames(),
                                        kTriggerMark,
                                        kMetaTable,
                                        layout()};
    return s;
}

using Key = std::tuple<QString, QString, std::optional<QString>, std::optional<QString>>;

void fill(AppDatabase& database)
{
    std::map<Key, derived_store::RunningSum> sums;
    auto text = [](const db::RowView& r, int i) { return r.isNull(i) ? std::nullopt : std::optional<QString>(r.text(i)); };
    database.customSelectEach(fillReadSql(), {}, [&](const db::RowView& r) {
        sums[Key{r.text(0), r.text(1), text(r, 2), text(r, 3)}].add(r.real(4));
    });
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, %3, %4, ?, ?, ?)")
                               .arg(kTable, kColumns, keyOf(QStringLiteral("?")), keyOf(QStringLiteral("?")));
    auto orNull = [](const std::optional<QString>& v) { return v ? db::toSql(*v) : db::SqlValue(); };
    for (const auto& [key, sum] : sums)
        database.customStatement(insert,
                                 {db::toSql(std::get<0>(key)), db::toSql(std::get<1>(key)), orNull(std::get<2>(key)), orNull(std::get<3>(key)),
                                  db::SqlValue(sum.count), db::SqlValue(double(sum.sum)), db::SqlValue(double(sum.err))},
                                 {kTable});
}

void make(AppDatabase& database)
{
    derived_store::remake(database, store(), 0, tablesSql(), triggerSql(), [&] { fill(database); });
}

} // namespace

QStringList tableNames()
{
    return {kTable, kMetaTable};
}

QStringList indexNames()
{
    return {kTable + QStringLiteral("_unit"), kTable + QStringLiteral("_conversion")};
}

QStringList triggerNames()
{
    QStringList out;
    for (const char* kind : {"delete", "update_out", "update_in"})
        out << kMovements + kTriggerMark + QString::fromLatin1(kind);
    for (const char* kind : {"delete", "update"})
        out << QStringLiteral("items") + kTriggerMark + QString::fromLatin1(kind);
    for (const QString& table : {QStringLiteral("units"), QStringLiteral("unit_conversations")})
        for (const char* kind : {"insert", "delete", "update"})
            out << table + kTriggerMark + QString::fromLatin1(kind);
    return out;
}

void ensure(AppDatabase& database)
{
    derived_store::ensureMade(database, store(), [&] { make(database); });
}

void rebuild(AppDatabase& database)
{
    derived_store::makeAgain(database, store(), [&] { make(database); });
}

void movementsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid)
{
    static const QString sql = movementsAddedSql();
    derived_store::followUp(database, [&] { database.customStatement(sql, {db::SqlValue(firstRowid), db::SqlValue(lastRowid)}, {kTable}); });
}

void itemsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid)
{
    // Movements may come before their item (a pull writes them in any order): those of the new
    // items are summed again at the rates the items give them.
    static const QString sql = resumSql(QStringLiteral("item_id IN (SELECT ni.id FROM items ni WHERE ni.rowid BETWEEN ?1 AND ?2)"));
    derived_store::followUp(database, [&] { database.customStatement(sql, {db::SqlValue(firstRowid), db::SqlValue(lastRowid)}, {kTable}); });
}

std::map<QString, double> stock(AppDatabase& database, const QString& warehouseId, const QStringList& itemIds)
{
    // Each item looked up in the key in turn, driven by the items' JSON array (`item_id IN
    // (SELECT ...)` would copy them into a scratch b-tree first); an item's rows come in the
    // order of their key.
    static const QString sql =
        QStringLiteral("SELECT s.item_id, s.movements, s.quantity_sum, s.quantity_err FROM json_each(?2) j CROSS JOIN %1 s "
                       "ON s.item_id = j.value AND s.warehouse_id = ?1")
            .arg(kTable);
    // Each item once: the join would read an item named twice twice.
    QStringList items = itemIds;
    items.removeDuplicates();
    std::map<QString, derived_store::RunningSum> figures;
    try {
        database.customSelectEach(sql, {db::toSql(warehouseId), db::textListArg(items)}, [&](const db::RowView& r) {
            if (r.integer(1) > 0)
                figures[r.text(0)].add(derived_store::RunningSum::finishedSum(r.real(2), r.real(3)));
        });
    } catch (const db::DatabaseException& e) {
        // A file whose store is not made (yet): the movements themselves.
        if (!derived_store::missingTable(e))
            throw;
        return summedStock(database, warehouseId, itemIds);
    }
    std::map<QString, double> out;
    for (const QString& id : itemIds)
        out[id] = 0.0;
    for (const auto& [id, figure] : figures)
        out[id] = figure.result();
    return out;
}

std::map<QString, double> summedStock(AppDatabase& database, const QString& warehouseId, const QStringList& itemIds)
{
    static const QString sql =
        QStringLiteral("SELECT st.item_id AS item_id, %1 AS quantity "
                       "FROM stock_transaction st LEFT JOIN items i ON i.id = st.item_id "
                       "WHERE st.warehouse_id = ?1 AND st.item_id IN (SELECT value FROM json_each(?2)) AND %2 GROUP BY st.item_id")
            .arg(stock_rule::liveBaseQuantitySumSql(), stock_rule::movesStockSql(QStringLiteral("st")));
    std::map<QString, double> out;
    for (const QString& id : itemIds)
        out[id] = 0.0;
    database.customSelectEach(sql, {db::toSql(warehouseId), db::textListArg(itemIds)}, [&](const db::RowView& r) { out[r.text(0)] = r.real(1); });
    return out;
}

} // namespace warehouse_stock_sums
