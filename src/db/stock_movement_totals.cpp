#include "db/stock_movement_totals.h"

#include "db/app_database.h"
#include "db/stock_movement_rule.h"
#include "utils/logger/logger.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

namespace stock_totals {

namespace {

const QString kIndex = QStringLiteral("idx_stock_movement_totals_key");
const QStringList kTriggers{QStringLiteral("stock_movement_totals_after_insert"), QStringLiteral("stock_movement_totals_after_delete"),
                            QStringLiteral("stock_movement_totals_after_update")};

// The first second of the bucket of the date `d` (seconds; null stays null).
QString bucketStartSql(const QString& d, int offset)
{
    return QStringLiteral("(CAST(strftime('%s', %1 + %2, 'unixepoch', 'start of month') AS INTEGER) - %2)").arg(d).arg(offset);
}

QString bucketEndSql(const QString& d, int offset)
{
    return QStringLiteral("(CAST(strftime('%s', %1 + %2, 'unixepoch', 'start of month', '+1 month') AS INTEGER) - %2)").arg(d).arg(offset);
}

const QString kColumns = QStringLiteral(
    "item_id, unit_id, unit_conversation_id, month_start, quantity_in, quantity_out, movements, last_date, last_priced");

// Statements that set the bucket of the movement `p` ("NEW" or "OLD") from the movements again:
// the bucket's row goes, and comes back when the bucket still has live stock-moving movements.
QString recomputeSql(const QString& p, int offset)
{
    const QString start = bucketStartSql(p + QStringLiteral(".transaction_date"), offset);
    const QString end = bucketEndSql(p + QStringLiteral(".transaction_date"), offset);
    const QString same = QStringLiteral("st.item_id = %1.item_id AND st.unit_id IS %1.unit_id AND st.unit_conversation_id IS %1.unit_conversation_id "
                                        "AND st.deleted_at IS NULL AND %2")
                             .arg(p, stock_rule::movesStockSql(QStringLiteral("st")));
    return QStringLiteral(
               "DELETE FROM stock_movement_totals WHERE item_id IS %1.item_id AND unit_id IS %1.unit_id "
               "AND unit_conversation_id IS %1.unit_conversation_id AND month_start IS %2; "
               "INSERT INTO stock_movement_totals (%4) SELECT * FROM ("
               "SELECT %1.item_id, %1.unit_id, %1.unit_conversation_id, %2, "
               "TOTAL(CASE WHEN st.type = 'in' THEN st.quantity END), TOTAL(CASE WHEN st.type = 'out' THEN st.quantity END), "
               "COUNT(*) AS n, MAX(st.transaction_date), MAX(CASE WHEN st.price_per_unit > 0 THEN %6 END) "
               "FROM stock_transaction st WHERE %5 AND st.transaction_date >= %2 AND st.transaction_date < %3) WHERE n > 0; "
               "INSERT INTO stock_movement_totals (%4) SELECT * FROM ("
               "SELECT %1.item_id, %1.unit_id, %1.unit_conversation_id, NULL, "
               "TOTAL(CASE WHEN st.type = 'in' THEN st.quantity END), TOTAL(CASE WHEN st.type = 'out' THEN st.quantity END), "
               "COUNT(*) AS n, NULL, MAX(CASE WHEN st.price_per_unit > 0 THEN st.rowid END) "
               "FROM stock_transaction st WHERE %1.transaction_date IS NULL AND %5 AND st.transaction_date IS NULL) WHERE n > 0; ")
        .arg(p, start, end, kColumns, same, stock_rule::orderKeySql(QStringLiteral("st")));
}

QStringList triggerSql(int offset)
{
    const QString changed = QStringLiteral(
        "OLD.item_id IS NOT NEW.item_id OR OLD.unit_id IS NOT NEW.unit_id OR OLD.unit_conversation_id IS NOT NEW.unit_conversation_id "
        "OR OLD.transaction_date IS NOT NEW.transaction_date OR OLD.type IS NOT NEW.type OR OLD.quantity IS NOT NEW.quantity "
        "OR OLD.price_per_unit IS NOT NEW.price_per_unit OR OLD.transaction_type IS NOT NEW.transaction_type "
        "OR OLD.deleted_at IS NOT NEW.deleted_at");
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON stock_transaction BEGIN %2 END")
                .arg(kTriggers[0], recomputeSql(QStringLiteral("NEW"), offset)),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON stock_transaction BEGIN %2 END")
                .arg(kTriggers[1], recomputeSql(QStringLiteral("OLD"), offset)),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON stock_transaction WHEN %2 BEGIN %3 %4 END")
                .arg(kTriggers[2], changed, recomputeSql(QStringLiteral("OLD"), offset), recomputeSql(QStringLiteral("NEW"), offset))};
}

QString rebuildSql(int offset)
{
    const QString start = bucketStartSql(QStringLiteral("st.transaction_date"), offset);
    return QStringLiteral(
               "INSERT INTO stock_movement_totals (%1) "
               "SELECT st.item_id, st.unit_id, st.unit_conversation_id, %2 AS bucket, "
               "TOTAL(CASE WHEN st.type = 'in' THEN st.quantity END), TOTAL(CASE WHEN st.type = 'out' THEN st.quantity END), "
               "COUNT(*), MAX(st.transaction_date), "
               "CASE WHEN st.transaction_date IS NULL THEN MAX(CASE WHEN st.price_per_unit > 0 THEN st.rowid END) "
               "ELSE MAX(CASE WHEN st.price_per_unit > 0 THEN %3 END) END "
               "FROM stock_transaction st WHERE st.deleted_at IS NULL AND %4 "
               "GROUP BY st.item_id, st.unit_id, st.unit_conversation_id, bucket")
        .arg(kColumns, start, stock_rule::orderKeySql(QStringLiteral("st")), stock_rule::movesStockSql(QStringLiteral("st")));
}

QSet<QString> schemaNames(AppDatabase& database, const QString& type)
{
    QSet<QString> names;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), {db::toSql(type)}))
        names.insert(row.readText(QStringLiteral("name")));
    return names;
}

} // namespace

qint64 bucketStart(qint64 seconds, int offset)
{
    const QDate day = QDateTime::fromSecsSinceEpoch(seconds + offset, Qt::UTC).date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - offset;
}

qint64 nextBucketStart(qint64 bucketStartSeconds, int offset)
{
    const QDate first = QDateTime::fromSecsSinceEpoch(bucketStartSeconds + offset, Qt::UTC).date();
    return QDateTime(first.addMonths(1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - offset;
}

std::optional<int> bucketOffset(AppDatabase& database)
{
    if (!schemaNames(database, QStringLiteral("table")).contains(kMetaTable))
        return std::nullopt;
    const auto rows = database.customSelect(QStringLiteral("SELECT bucket_offset FROM stock_movement_totals_meta LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    return int(rows.front().readInt(QStringLiteral("bucket_offset")));
}

void rebuild(AppDatabase& database)
{
    const std::optional<int> offset = bucketOffset(database);
    if (!offset) {
        ensure(database);
        return;
    }
    database.transaction([&] {
        database.customStatement(QStringLiteral("DELETE FROM stock_movement_totals"));
        database.customStatement(rebuildSql(*offset));
    });
}

void ensure(AppDatabase& database)
{
    const QSet<QString> tables = schemaNames(database, QStringLiteral("table"));
    if (!tables.contains(QStringLiteral("stock_transaction")))
        return;
    const QSet<QString> triggers = schemaNames(database, QStringLiteral("trigger"));
    const QSet<QString> indexes = schemaNames(database, QStringLiteral("index"));
    bool complete = tables.contains(kTable) && tables.contains(kMetaTable) && indexes.contains(kIndex);
    for (const QString& name : kTriggers)
        complete = complete && triggers.contains(name);
    if (complete && bucketOffset(database))
        return;

    // Something is missing (a new file, a dropped table, a rebuilt movement table that lost its
    // triggers): the totals cannot be trusted, so they are made again from the movements.
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    loggerDavuveZaz().info(QStringLiteral("[StockTotals] building the movement totals"));
    database.transaction([&] {
        for (const QString& name : kTriggers)
            database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        database.customStatement(QStringLiteral("DROP TABLE IF EXISTS stock_movement_totals"));
        database.customStatement(QStringLiteral("DROP TABLE IF EXISTS stock_movement_totals_meta"));
        database.customStatement(QStringLiteral(
            "CREATE TABLE stock_movement_totals (item_id TEXT NOT NULL, unit_id TEXT NULL, unit_conversation_id TEXT NULL, "
            "month_start INTEGER NULL, quantity_in REAL NOT NULL, quantity_out REAL NOT NULL, movements INTEGER NOT NULL, "
            "last_date INTEGER NULL, last_priced INTEGER NULL)"));
        database.customStatement(QStringLiteral("CREATE INDEX %1 ON stock_movement_totals (item_id, unit_id, unit_conversation_id, month_start)").arg(kIndex));
        database.customStatement(QStringLiteral("CREATE TABLE stock_movement_totals_meta (bucket_offset INTEGER NOT NULL)"));
        database.customStatement(QStringLiteral("INSERT INTO stock_movement_totals_meta (bucket_offset) VALUES (?)"), {db::SqlValue(qint64(offset))});
        for (const QString& sql : triggerSql(offset))
            database.customStatement(sql);
        database.customStatement(rebuildSql(offset));
    });
}

} // namespace stock_totals
