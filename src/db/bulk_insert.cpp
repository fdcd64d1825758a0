#include "db/bulk_insert.h"

#include "db/expression.h"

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

} // namespace

void insertRows(DatabaseEngine& database, const TableBase& table, const std::vector<ColumnMap>& rows)
{
    const auto& columns = table.columnList();
    std::vector<int> shape;
    std::size_t count = 0;
    std::vector<SqlValue> pending;
    auto write = [&] {
        if (count == 0)
            return;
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
        database.customStatement(sql, pending, {table.actualTableName()});
        pending.clear();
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
        if (count > 0 && (set != shape || count >= kMaxRows || pending.size() + values.size() > kMaxValues || set.empty()))
            write();
        if (count == 0)
            shape = std::move(set);
        pending.insert(pending.end(), values.begin(), values.end());
        ++count;
        if (shape.empty())
            write();
    }
    write();
}

} // namespace db
