#include "db/bulk_insert.h"

#include "db/expression.h"
#include "db/insert_follow_ups.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

namespace db {

namespace {

// Well under SQLite's limits on the values bound to one statement. A statement of more rows steps
// no faster (the rows' work is the same), while its text costs more to prepare: with the cipher's
// memory security each of its values is a locked allocation of the parser (256 rows of 26 values
// took some 80 ms to prepare, 14 ms without), and a kept statement is prepared again after every
// change of the schema (an import's switch of the search triggers prepares every insert of its
// write again).
constexpr std::size_t kMaxRows = 64;
constexpr std::size_t kMaxPlainRows = 64;
constexpr std::size_t kMaxValues = 4000;

// The columns one row sets (its own values, then the client defaults) into `set`, and the values
// it binds, taken out of `map`, appended to `values`. `given` is room for one pointer a column.
void rowColumns(const TableBase& table, ColumnMap& map, std::vector<SqlValue*>& given, std::vector<int>& set,
                std::vector<SqlValue>& values)
{
    const auto& columns = table.columnList();
    given.assign(columns.size(), nullptr);
    for (auto& [index, value] : map.values)
        given[std::size_t(index)] = &value;
    set.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (given[i]) {
            values.push_back(std::move(*given[i]));
            set.push_back(int(i));
        } else if (columns[i].clientDefault != ClientDefault::None) {
            values.push_back(clientDefaultValue(columns[i].clientDefault));
            set.push_back(int(i));
        }
    }
    if (map.rowid) {
        values.push_back(*map.rowid);
        set.push_back(-1);
    }
}

// How the rows of a table are best written, read from its schema.
struct InsertShape {
    // An insert fires a trigger (of the file or of this connection).
    bool fires = false;
    // The table names a parent table (an immediate foreign key check may abort a statement).
    bool references = false;
};

// Whether an insert into `table` fires a trigger, and whether the table has foreign keys.
// Without either, a statement of many rows written "OR FAIL" keeps no statement journal at all
// (nothing in it can abort half-way: a failing row stops the statement where it stands, and the
// caller's rollback takes the transaction's rows back), and its rows share one statement's
// binding, stepping and bookkeeping. With them, a statement of many rows journals every existing page it changes
// (the random-keyed indexes touch a new one per row), while one of one row keeps no journal: one
// row to a statement is then the cheaper, measured at two to three times on an import's 10,000
// items.
InsertShape readInsertShape(DatabaseEngine& database, const TableBase& table)
{
    InsertShape shape;
    // One read: the table's triggers (of the file and of this connection), then a row per
    // foreign key.
    const QString sql = QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                                       "UNION ALL SELECT sql FROM sqlite_temp_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                                       "UNION ALL SELECT NULL FROM pragma_foreign_key_list(?1)");
    for (const auto& row : database.customSelect(sql, {SqlValue(table.actualTableName())})) {
        if (row.isNull(QStringLiteral("sql"))) {
            shape.references = true;
            continue;
        }
        const QString text = row.readText(QStringLiteral("sql"));
        // The event comes before the table's name: "CREATE TRIGGER t BEFORE INSERT ON items ...".
        const qsizetype on = text.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive);
        if (on < 0 || text.left(on).contains(QStringLiteral("INSERT"), Qt::CaseInsensitive))
            shape.fires = true;
    }
    return shape;
}

// The same, read from the schema once while the connection's schema stands (a save writes three
// tables of rows: three reads of the schema less). The answer only sizes the statements: the rows
// and the triggers they fire are the same either way.
InsertShape insertShape(DatabaseEngine& database, const TableBase& table)
{
    struct Known {
        quint64 generation = 0;
        InsertShape shape;
    };
    thread_local std::unordered_map<QString, Known> known;
    const quint64 generation = database.connection().schemaGeneration();
    if (generation == 0)
        return readInsertShape(database, table);
    Known& k = known[table.actualTableName()];
    if (k.generation != generation)
        k = {generation, readInsertShape(database, table)};
    return k.shape;
}

// The text of an insert of `count` rows of the columns `shape` (-1 the rowid), built once per
// table, shape and count: a save writes the same few shapes over and over.
QString insertText(const TableBase& table, const std::vector<int>& shape, std::size_t count, bool orFail)
{
    using Key = std::tuple<const TableSchema*, std::vector<int>, std::size_t, bool>;
    thread_local std::map<Key, QString> texts;
    Key key{&table.schema(), shape, count, orFail};
    if (auto it = texts.find(key); it != texts.end())
        return it->second;
    const auto& columns = table.columnList();
    QStringList names;
    QStringList marks;
    for (int i : shape) {
        names << (i < 0 ? QStringLiteral("rowid") : quoteIdentifier(columns[std::size_t(i)].name));
        marks << QStringLiteral("?");
    }
    QString sql = (orFail ? QStringLiteral("INSERT OR FAIL INTO ") : QStringLiteral("INSERT INTO ")) + quoteIdentifier(table.actualTableName());
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        const QString one = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        QStringList tuples;
        for (std::size_t r = 0; r < count; ++r)
            tuples << one;
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
    }
    // Texts of many shapes (columns left unset vary row by row) are not all kept.
    if (texts.size() >= 512)
        texts.clear();
    return texts.emplace(std::move(key), sql).first->second;
}

} // namespace

void insertRows(DatabaseEngine& database, const TableBase& table, std::vector<ColumnMap>&& rows)
{
    if (rows.empty())
        return;
    // A table whose inserts are followed up (see insert_follow_ups) fires no trigger of its own;
    // the consecutive rows are followed up together.
    const bool followed = insert_follow_ups::has(database, table.actualTableName());
    const InsertShape kind = insertShape(database, table);
    // Inside a transaction, rows of a table without triggers or foreign keys go in many to a
    // statement "OR FAIL" (no statement journal; see readInsertShape). Outside one, a failing row
    // would leave the rows before it written: one row to a statement, as with the others.
    const bool orFail = !kind.fires && !kind.references && database.inTransaction();
    const std::size_t maxRows = kind.fires ? kMaxRows : orFail ? kMaxPlainRows : 1;
    bool givenRowids = false;
    std::vector<int> shape;
    std::size_t count = 0;
    std::vector<SqlValue> pending;
    auto write = [&] {
        if (count == 0)
            return;
        // Rows "OR FAIL" go in by statements of a power of two rows each (20 rows: 16, then 4), so
        // that a table and shape keep a handful of statement texts, not one per row count.
        const std::size_t perRow = pending.size() / count;
        std::size_t done = 0;
        while (done < count) {
            std::size_t n = count - done;
            if (orFail)
                for (n = 1; n * 2 <= count - done;)
                    n *= 2;
            const QString sql = insertText(table, shape, n, orFail && n > 1);
            std::vector<SqlValue> piece;
            // The values are not needed again once written: taken, not copied.
            if (n < count)
                piece.assign(std::make_move_iterator(pending.begin() + std::ptrdiff_t(done * perRow)),
                             std::make_move_iterator(pending.begin() + std::ptrdiff_t((done + n) * perRow)));
            const std::vector<SqlValue>& part = n < count ? piece : pending;
            if (followed && !givenRowids)
                insert_follow_ups::executeInsert(database, table.actualTableName(), sql, part, qint64(n));
            else
                database.customStatement(sql, part, {table.actualTableName()});
            done += n;
        }
        pending.clear();
        givenRowids = false;
        count = 0;
    };
    const std::size_t rowValues = table.columnList().size() + 1;
    pending.reserve(std::min(std::min(rows.size(), maxRows) * rowValues, kMaxValues + rowValues));
    std::vector<SqlValue> values;
    values.reserve(rowValues);
    std::vector<SqlValue*> given;
    std::vector<int> set;
    set.reserve(rowValues);
    for (ColumnMap& map : rows) {
        auto failures = table.validateColumns(map, true);
        if (!failures.empty())
            throw InvalidDataException(std::move(failures));
        values.clear();
        rowColumns(table, map, given, set, values);
        // A row of other columns, a full statement, or a row without values ("DEFAULT VALUES")
        // starts a statement of its own.
        if (count > 0 && (set != shape || count >= maxRows || pending.size() + values.size() > kMaxValues || set.empty()))
            write();
        if (count == 0)
            shape = set;
        pending.insert(pending.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
        givenRowids = givenRowids || map.rowid.has_value();
        ++count;
        if (shape.empty())
            write();
    }
    write();
}

} // namespace db
