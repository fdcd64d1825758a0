#include "db/migrations/upgrade_actions.h"

#include "db/migrations/migrator.h"
#include "platform/logger/logger.h"

#include <QStringList>

namespace upgrade {

namespace {

QString quoted(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The SQL default written in a column definition ("... DEFAULT 0 CHECK ..."), or an empty text.
QString sqlDefaultOf(const QString& definition)
{
    const QString marker = QStringLiteral(" DEFAULT ");
    const qsizetype at = definition.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    qsizetype i = start;
    if (i < definition.size() && definition[i] == QLatin1Char('(')) {
        int depth = 0;
        for (; i < definition.size(); ++i) {
            if (definition[i] == QLatin1Char('('))
                ++depth;
            else if (definition[i] == QLatin1Char(')') && --depth == 0)
                return definition.mid(start, i - start + 1);
        }
        return definition.mid(start);
    }
    if (i < definition.size() && definition[i] == QLatin1Char('\'')) {
        for (++i; i < definition.size(); ++i) {
            if (definition[i] != QLatin1Char('\''))
                continue;
            if (i + 1 < definition.size() && definition[i + 1] == QLatin1Char('\''))
                ++i;
            else
                return definition.mid(start, i - start + 1);
        }
        return definition.mid(start);
    }
    const qsizetype end = definition.indexOf(QLatin1Char(' '), start);
    return end < 0 ? definition.mid(start) : definition.mid(start, end - start);
}

// A random UUID version 4 in its hyphenated lower-case form, made by SQLite.
const QString kSqlUuidV4 = QStringLiteral(
    "lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || substr(lower(hex(randomblob(2))), 2) "
    "|| '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || substr(lower(hex(randomblob(2))), 2) || '-' "
    "|| lower(hex(randomblob(6)))");

QString fallbackFor(const db::ColumnInfo& column)
{
    const QString sqlDefault = sqlDefaultOf(column.definition);
    if (!sqlDefault.isEmpty())
        return sqlDefault;
    switch (column.type) {
    case db::ColumnType::Text:
        return column.clientDefault == db::ClientDefault::NewUuid ? kSqlUuidV4 : QStringLiteral("''");
    case db::ColumnType::Real:
        return QStringLiteral("0.0");
    case db::ColumnType::DateTime:
        return QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)");
    case db::ColumnType::Int:
    case db::ColumnType::Bool:
        break;
    }
    return QStringLiteral("0");
}

QStringList indexSql(Migrator& migrator, const QString& table)
{
    QStringList out;
    for (const db::ResultRow& row : migrator.query(
             QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {table}))
        out << row.readText(QStringLiteral("sql"));
    return out;
}

} // namespace

void addColumn(Migrator& migrator, const db::TableBase& table, const QString& column)
{
    if (migrator.tableExists(table.actualTableName()))
        migrator.addColumn(table, column);
}

void addColumnSql(Migrator& migrator, const QString& table, const QString& column, const QString& definition)
{
    if (migrator.tableExists(table))
        migrator.addColumnSql(table, column, definition);
}

bool isNotNull(Migrator& migrator, const QString& table, const QString& column)
{
    for (const db::ResultRow& row : migrator.query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        if (row.readText(QStringLiteral("name")) == column)
            return row.readInt(QStringLiteral("notnull")) == 1;
    return false;
}

void rebuildKeepingRows(Migrator& migrator, const db::TableBase& table, const QString& temporaryName,
                        const QHash<QString, QString>& sourceOf)
{
    const QString name = table.actualTableName();
    if (!migrator.tableExists(name)) {
        migrator.createTable(table);
        return;
    }
    const QStringList old = migrator.columnNames(name);
    const QStringList indices = indexSql(migrator, name);

    QStringList targets;
    QStringList sources;
    for (const db::ColumnInfo& column : table.columnList()) {
        QString source;
        const QString renamed = sourceOf.value(column.name);
        if (!renamed.isEmpty() && old.contains(renamed))
            source = quoted(renamed);
        else if (old.contains(column.name))
            source = quoted(column.name);
        if (source.isEmpty()) {
            if (column.nullable || column.hasSqlDefault)
                continue;
            source = fallbackFor(column); // a NOT NULL column the old form lacked
        } else if (!column.nullable) {
            source = QStringLiteral("COALESCE(%1, %2)").arg(source, fallbackFor(column));
        }
        targets << quoted(column.name);
        sources << source;
    }

    // A table that others reference is dropped and made again in one transaction; the references
    // are checked when it commits.
    migrator.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    migrator.dropTable(temporaryName);
    migrator.execute(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(quoted(temporaryName), quoted(name)));
    migrator.execute(QStringLiteral("DROP TABLE %1").arg(quoted(name)));
    migrator.createTable(table);
    migrator.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                         .arg(quoted(name), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                              quoted(temporaryName)));
    migrator.execute(QStringLiteral("DROP TABLE %1").arg(quoted(temporaryName)));
    for (const QString& sql : indices) {
        try {
            migrator.execute(sql);
        } catch (const db::DatabaseException& e) {
            // An index over a column the current form no longer has is left out.
            loggerDavuveZaz().warning(QStringLiteral("Index not made again on %1: %2").arg(name, sql), e.message());
        }
    }
}

} // namespace upgrade
