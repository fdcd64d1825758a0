#include "db/bulk_insert.h"

#include "db/expression.h"
#include "db/insert_follow_ups.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace db {

namespace {

// Well under SQLite's limits on the values bound to one statement.
constexpr std::size_t kMaxRows = 64;
constexpr std::size_t kMaxValues = 4000;

// The columns one row sets (its own values, then the client defaults) and the values it binds.
std::vector<int> rowColumns(const TableBase& table, const ColumnMap& map, std::vector<SqlValue>& values)
{
    const auto& columns = table.columnList();
    std::vector<const SqlValue*> given(columns.size(), nullptr);
    for (const auto& [index, value] : map.values)
        given[std::size_t(index)] = &value;
    std::vector<int> set;
    values.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (given[i]) {
            values.push_back(*given[i]);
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
    return set;
}

// Whether an insert into `table` fires a trigger (of the file or of this connection). Without
// one, a statement of one row keeps no statement journal at all, while one of many rows journals
// every existing page it changes (the random-keyed indexes touch a new one per row): one row to a
// statement is then the cheaper, measured at two to three times on an import's 10,000 items.
bool readInsertTriggers(DatabaseEngine& database, const TableBase& table)
{
    const QString sql = QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                                       "UNION ALL SELECT sql FROM sqlite_temp_schema WHERE type = 'trigger' AND tbl_name = ?1");
    for (const auto& row : database.customSelect(sql, {SqlValue(table.actualTableName())})) {
        const QString text = row.readText(QStringLiteral("sql"));
        // The event comes before the table's name: "CREATE TRIGGER t BEFORE INSERT ON items ...".
        const qsizetype on = text.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive);
        if (on < 0 || text.left(on).contains(QStringLiteral("INSERT"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The same, read from the schema once while the connection's schema stands (a save writes three
// tables of rows: three reads of the schema less). The answer only sizes the statements: the rows
// and the triggers they fire are the same either way.
bool firesInsertTriggers(DatabaseEngine& database, const TableBase& table)
{
    struct Known {
        quint64 generation = 0;
        bool fires = false;
    };
    thread_local std::unordered_map<QString, Known> known;
    const quint64 generation = database.connection().schemaGeneration();
    if (generation == 0)
        return readInsertTriggers(database, table);
    Known& k = known[table.actualTableName()];
    if (k.generation != generation)
        k = {generation, readInsertTriggers(database, table)};
    return k.fires;
}

// The text of an insert of `count` rows of the columns `shape` (-1 the rowid), built once per
// table, shape and count: a save writes the same few shapes over and over.
QString insertText(const TableBase& table, const std::vector<int>& shape, std::size_t count)
{
    using Key = std::tuple<const TableSchema*, std::vector<int>, std::size_t>;
    thread_local std::map<Key, QString> texts;
    Key key{&table.schema(), shape, count};
    if (auto it = texts.find(key); it != texts.end())
        return it->second;
    const auto& columns = table.columnList();
    QStringList names;
    QStringList marks;
    for (int i : shape) {
        names << (i < 0 ? QStringLiteral("rowid") : quoteIdentifier(columns[std::size_t(i)].name));
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table.actualTableName());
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

void insertRows(DatabaseEngine& database, const TableBase& table, const std::vector<ColumnMap>& rows)
{
    if (rows.empty())
        return;
    // A table whose inserts are followed up (see insert_follow_ups) fires no trigger of its own:
    // its rows go in one to a statement too, and the consecutive rows are followed up together.
    // (Measured on an import's 9,800 opening-stock movements: 64 rows to a statement journalled a
    // page per row of each of the table's six indexes and took ten times as long.)
    const bool followed = insert_follow_ups::has(database, table.actualTableName());
    const std::size_t maxRows = firesInsertTriggers(database, table) ? kMaxRows : 1;
    bool givenRowids = false;
    std::vector<int> shape;
    std::size_t count = 0;
    std::vector<SqlValue> pending;
    auto write = [&] {
        if (count == 0)
            return;
        const QString sql = insertText(table, shape, count);
        if (followed && !givenRowids)
            insert_follow_ups::executeInsert(database, table.actualTableName(), sql, pending, qint64(count));
        else
            database.customStatement(sql, pending, {table.actualTableName()});
        pending.clear();
        givenRowids = false;
        count = 0;
    };
    std::vector<SqlValue> values;
    for (const ColumnMap& map : rows) {
        auto failures = table.validateColumns(map, true);
        if (!failures.empty())
            throw InvalidDataException(std::move(failures));
        std::vector<int> set = rowColumns(table, map, values);
        // A row of other columns, a full statement, or a row without values ("DEFAULT VALUES")
        // starts a statement of its own.
        if (count > 0 && (set != shape || count >= maxRows || pending.size() + values.size() > kMaxValues || set.empty()))
            write();
        if (count == 0)
            shape = std::move(set);
        pending.insert(pending.end(), values.begin(), values.end());
        givenRowids = givenRowids || map.rowid.has_value();
        ++count;
        if (shape.empty())
            write();
    }
    write();
}

} // namespace db
