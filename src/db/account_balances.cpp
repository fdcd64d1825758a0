#include "db/account_balances.h"

#include "db/app_database.h"
#include "db/derived_store.h"

#include <map>
#include <utility>

namespace account_balances {

namespace {

const QString kMetaTable = QStringLiteral("account_entry_sums_meta");
const QString kTriggerMark = QStringLiteral("_entry_sums_");
const QString kEntries = QStringLiteral("account_transactions");

// The entries a balance counts: money in or out, not deleted.
QString counted(const QString& row)
{
    return QStringLiteral("%1.type IN (1, 2) AND %1.deleted_at IS NULL").arg(row);
}

QStringList tablesSql()
{
    // `amount_sum` and `amount_err` are the running sum and its error term of the Kahan-Babuska-
    // Neumaier addition SQLite's SUM() makes; with no entry left both are 0 (SUM() of nothing).
    return {QStringLiteral("CREATE TABLE %1 (account_id TEXT NOT NULL, type INTEGER NOT NULL, entries INTEGER NOT NULL, "
                           "amount_sum REAL NOT NULL, amount_err REAL NOT NULL, PRIMARY KEY (account_id, type)) WITHOUT ROWID")
                .arg(kTable),
            QStringLiteral("CREATE TABLE %1 (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)").arg(kMetaTable)};
}

// The statements adding the amount `x` of an entry of `row` (NEW or OLD) to its account's sums
// (`entries` 1), or taking it away (`entries` -1, `x` the negated amount). One step of the
// addition: t = s + x; the error gains (s - t) + x when |s| > |x|, else (x - t) + s.
QString stepSql(const QString& row, const QString& x, int entries)
{
    QString sql;
    if (entries > 0)
        sql += QStringLiteral("INSERT INTO %1 (account_id, type, entries, amount_sum, amount_err) VALUES (%2.account_id, %2.type, 0, 0.0, 0.0) "
                              "ON CONFLICT (account_id, type) DO NOTHING; ")
                   .arg(kTable, row);
    const QString left = QStringLiteral("entries + (%1) = 0").arg(entries);
    sql += QStringLiteral("UPDATE %1 SET entries = entries + (%2), "
                          "amount_sum = CASE WHEN %3 THEN 0.0 ELSE amount_sum + %4 END, "
                          "amount_err = CASE WHEN %3 THEN 0.0 WHEN abs(amount_sum) > abs(%4) "
                          "THEN amount_err + ((amount_sum - (amount_sum + %4)) + %4) "
                          "ELSE amount_err + ((%4 - (amount_sum + %4)) + amount_sum) END "
                          "WHERE account_id = %5.account_id AND type = %5.type; ")
               .arg(kTable)
               .arg(entries)
               .arg(left, x, row);
    return sql;
}

QString addSql(const QString& row)
{
    return stepSql(row, QStringLiteral("(%1.amount)").arg(row), 1);
}

QString removeSql(const QString& row)
{
    return stepSql(row, QStringLiteral("(-%1.amount)").arg(row), -1);
}

QStringList triggerSql()
{
    // Every insert is a plain one (the repository's): an insert that replaced a row would count
    // the replaced entry on.
    const QString insert = QStringLiteral("CREATE TRIGGER %1_entry_sums_insert AFTER INSERT ON %1 WHEN %2 BEGIN %3END")
                               .arg(kEntries, counted(QStringLiteral("NEW")), addSql(QStringLiteral("NEW")));
    const QString remove = QStringLiteral("CREATE TRIGGER %1_entry_sums_delete AFTER DELETE ON %1 WHEN %2 BEGIN %3END")
                               .arg(kEntries, counted(QStringLiteral("OLD")), removeSql(QStringLiteral("OLD")));
    // A pull or a re-mark writes every column: only a change of what the sums count moves them.
    const QString changed = QStringLiteral("OLD.account_id IS NOT NEW.account_id OR OLD.type IS NOT NEW.type OR OLD.amount IS NOT NEW.amount "
                                           "OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL)");
    const QString updateOut = QStringLiteral("CREATE TRIGGER %1_entry_sums_update_out AFTER UPDATE ON %1 WHEN (%2) AND %3 BEGIN %4END")
                                  .arg(kEntries, changed, counted(QStringLiteral("OLD")), removeSql(QStringLiteral("OLD")));
    const QString updateIn = QStringLiteral("CREATE TRIGGER %1_entry_sums_update_in AFTER UPDATE ON %1 WHEN (%2) AND %3 BEGIN %4END")
                                 .arg(kEntries, changed, counted(QStringLiteral("NEW")), addSql(QStringLiteral("NEW")));
    return {insert, remove, updateOut, updateIn};
}

QString fillReadSql()
{
    // The order of the (account, type, deleted, amount) index, the order SUM() reads them in.
    return QStringLiteral("SELECT account_id, type, amount FROM %1 WHERE %2 ORDER BY account_id, type, deleted_at, amount")
        .arg(kEntries, counted(kEntries));
}

QString layout()
{
    static const QString text = derived_store::digest(tablesSql() + triggerSql() + QStringList{fillReadSql()});
    return text;
}

const derived_store::Store& store()
{
    static const derived_store::Store s{QStringLiteral("AccountBalances"), {kEntries}, tableNames(), {}, triggerNames(), kTriggerMark,
                                        kMetaTable, layout()};
    return s;
}

void fill(AppDatabase& database)
{
    std::map<std::pair<QString, qint64>, derived_store::RunningSum> sides;
    database.customSelectEach(fillReadSql(), {}, [&](const db::RowView& r) {
        if (r.isNull(2))
            return;
        sides[{r.text(0), r.integer(1)}].add(r.real(2));
    });
    const QString insert = QStringLiteral("INSERT INTO %1 (account_id, type, entries, amount_sum, amount_err) VALUES (?, ?, ?, ?, ?)").arg(kTable);
    for (const auto& [key, side] : sides)
        database.customStatement(insert, {db::toSql(key.first), db::SqlValue(key.second), db::SqlValue(side.count), db::SqlValue(double(side.sum)),
                                          db::SqlValue(double(side.err))},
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

QStringList triggerNames()
{
    return {kEntries + QStringLiteral("_entry_sums_insert"), kEntries + QStringLiteral("_entry_sums_delete"),
            kEntries + QStringLiteral("_entry_sums_update_out"), kEntries + QStringLiteral("_entry_sums_update_in")};
}

void ensure(AppDatabase& database)
{
    derived_store::ensureMade(database, store(), [&] { make(database); });
}

void rebuild(AppDatabase& database)
{
    derived_store::makeAgain(database, store(), [&] { make(database); });
}

double balance(AppDatabase& database, const QString& accountId)
{
    static const QString sql = QStringLiteral("SELECT type, entries, amount_sum, amount_err FROM %1 WHERE account_id = ?").arg(kTable);
    std::vector<db::ResultRow> rows;
    try {
        rows = database.customSelect(sql, {db::toSql(accountId)});
    } catch (const db::DatabaseException& e) {
        // A file whose store is not made (yet): the entries themselves.
        if (!derived_store::missingTable(e))
            throw;
        return summedBalance(database, accountId);
    }
    double in = 0.0;
    double out = 0.0;
    for (const auto& row : rows) {
        if (row.readInt(QStringLiteral("entries")) <= 0)
            continue;
        const double side = derived_store::RunningSum::finishedSum(row.readReal(QStringLiteral("amount_sum")), row.readReal(QStringLiteral("amount_err")));
        (row.readInt(QStringLiteral("type")) == 1 ? in : out) = side;
    }
    return in - out;
}

double summedBalance(AppDatabase& database, const QString& accountId)
{
    // Both sides in one walk of the (account, type, deleted, amount) index: each side sums its
    // entries in the same order as a sum of that side alone.
    const auto rows = database.customSelect(QStringLiteral("SELECT SUM(CASE WHEN type = 1 THEN amount END) AS money_in, "
                                                           "SUM(CASE WHEN type = 2 THEN amount END) AS money_out FROM %1 "
                                                           "WHERE account_id = ? AND type IN (1, 2) AND deleted_at IS NULL")
                                                .arg(kEntries),
                                            {db::toSql(accountId)});
    if (rows.empty())
        return 0.0;
    return db::realFromSql(rows.front().value(QStringLiteral("money_in"))) - db::realFromSql(rows.front().value(QStringLiteral("money_out")));
}

} // namespace account_balances
