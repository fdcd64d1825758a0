#include "db/migrations/migrator.h"

#include "db/app_database.h"

using db::quoteIdentifier;

Migrator::Migrator(AppDatabase& database, int from, int to)
    : m_database(database)
    , m_from(from)
    , m_to(to)
{
}

int Migrator::execute(const QString& sql, const std::vector<db::SqlValue>& args)
{
    return m_database.customStatement(sql, args);
}

std::vector<db::ResultRow> Migrator::query(const QString& sql, const std::vector<db::SqlValue>& args)
{
    return m_database.customSelect(sql, args);
}

bool Migrator::tableExists(const QString& table)
{
    try {
        return !query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table}).empty();
    } catch (const db::DatabaseException&) {
        return false;
    }
}

QStringList Migrator::columnNames(const QString& table)
{
    QStringList names;
    try {
        for (const auto& row : query(QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + QStringLiteral(")")))
            names << row.readText(QStringLiteral("name"));
    } catch (const db::DatabaseException&) {
        return {};
    }
    return names;
}

bool Migrator::columnExists(const QString& table, const QString& column)
{
    return columnNames(table).contains(column);
}

void Migrator::createTable(const db::TableBase& table)
{
    execute(table.createSql());
}

void Migrator::dropTable(const QString& table)
{
    execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(table));
}

bool Migrator::addColumn(const db::TableBase& table, const QString& column)
{
    const int index = table.schema().indexOf(column);
    if (index < 0)
        throw db::DatabaseException(QStringLiteral("Table %1 declares no column %2").arg(table.actualTableName(), column));
    return addColumnSql(table.actualTableName(), column, table.columnList()[std::size_t(index)].definition);
}

bool Migrator::addColumnSql(const QString& table, const QString& column, const QString& definition)
{
    if (columnExists(table, column))
        return false;
    execute(QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" ADD COLUMN ") + definition);
    return true;
}

bool Migrator::dropColumn(const QString& table, const QString& column)
{
    if (!columnExists(table, column))
        return false;
    execute(QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" DROP COLUMN ") + quoteIdentifier(column));
    return true;
}

void Migrator::rebuildTable(const db::TableBase& table, const std::vector<std::pair<QString, QString>>& copy)
{
    const QString name = table.actualTableName();
    if (!tableExists(name)) {
        createTable(table);
        return;
    }
    const QStringList oldColumns = columnNames(name);
    std::vector<std::pair<QString, QString>> pairs = copy;
    if (pairs.empty()) {
        for (const auto& c : table.columnList())
            if (oldColumns.contains(c.name))
                pairs.emplace_back(c.name, c.name);
    }
    const QString temp = name + QStringLiteral("_temp");
    execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    dropTable(temp);
    execute(QStringLiteral("CREATE TABLE ") + quoteIdentifier(temp) + QStringLiteral(" AS SELECT * FROM ") + quoteIdentifier(name));
    execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(name));
    createTable(table);
    if (!pairs.empty()) {
        QStringList to;
        QStringList from;
        for (const auto& [n, o] : pairs) {
            to << quoteIdentifier(n);
            from << quoteIdentifier(o);
        }
        execute(QStringLiteral("INSERT INTO ") + quoteIdentifier(name) + QStringLiteral(" (") + to.join(QStringLiteral(", "))
                + QStringLiteral(") SELECT ") + from.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoteIdentifier(temp));
    }
    execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(temp));
}

void Migrator::createIndex(const QString& name, const QString& table, const QString& column)
{
    execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + quoteIdentifier(name) + QStringLiteral(" ON ") + quoteIdentifier(table)
            + QStringLiteral("(") + quoteIdentifier(column) + QStringLiteral(")"));
}
