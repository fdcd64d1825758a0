#pragma once

#include "db/expression.h"
#include "db/sql_value.h"
#include "db/value.h"
#include "utils/record_ids.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {

class DatabaseEngine;

enum class ColumnType { Text, Int, Real, Bool, DateTime };
enum class ClientDefault { None, NewUuid, LocalNow, UtcNow };

// One declared column.
struct ColumnInfo {
    QString name;       // SQL name
    QString field;      // accessor / field name
    ColumnType type = ColumnType::Text;
    bool nullable = false;
    bool hasSqlDefault = false;
    ClientDefault clientDefault = ClientDefault::None;
    QString definition; // the column's text inside CREATE TABLE

    // NOT NULL with no SQL default and no client default.
    bool required() const { return !nullable && !hasSqlDefault && clientDefault == ClientDefault::None; }
};

// The fixed description of one table, shared by all its table objects.
struct TableSchema {
    QString tableName;
    QString rowClassName;
    QString createSql;
    // CREATE INDEX IF NOT EXISTS texts of the table's declared indexes.
    std::vector<QString> indexSql;
    int primaryKey = 0;
    std::vector<ColumnInfo> columns;

    // Index of a column by SQL name, -1 when absent.
    int indexOf(const QString& sqlName) const;
};

// The client defaults shared by every table.
QDateTime localNow();
QDateTime utcNow();
SqlValue clientDefaultValue(ClientDefault d);

// The present values of a change set, by column position, in column order.
struct ColumnMap {
    std::vector<std::pair<int, SqlValue>> values;
    std::optional<qint64> rowid;
    bool empty() const { return values.empty() && !rowid; }
};

// One failing column of an integrity check.
struct IntegrityFailure {
    QString field;
    QString reason;
};

// A write refused by the integrity check: nothing reached the database.
class InvalidDataException : public DatabaseException {
public:
    explicit InvalidDataException(std::vector<IntegrityFailure> failures);
    const std::vector<IntegrityFailure>& failures() const { return m_failures; }

private:
    std::vector<IntegrityFailure> m_failures;
};

inline const QString kRequiredButAbsent = QStringLiteral("This value was required, but isn't present");
inline const QString kNullNotAllowed = QStringLiteral(
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");

struct TableSchema;

// Where each column of a table (under a prefix) sits in the rows of one statement, worked out on
// the first row that asks and reused by every later row of that statement.
class ColumnPositions {
public:
    // Positions in declaration order; -1 for a column the result lacks.
    const std::vector<int>& resolve(const TableSchema& schema, const QString& prefix, const QHash<QString, int>* names) const;

private:
    struct Entry {
        const TableSchema* schema;
        QString prefix;
        std::vector<int> positions;
    };
    mutable std::vector<Entry> m_entries;
};

// One result row: values by result-column name ("id", or "alias.id" in joined selects).
class ResultRow {
public:
    ResultRow() = default;
    ResultRow(std::shared_ptr<const QHash<QString, int>> names, std::vector<SqlValue> values,
              std::shared_ptr<const ColumnPositions> positions = {})
        : m_names(std::move(names))
        , m_values(std::move(values))
        , m_positions(std::move(positions))
    {
    }

    bool has(const QString& name) const { return m_names && m_names->contains(name); }
    // NULL when the column is not in the result.
    const SqlValue& value(const QString& name) const;
    const std::vector<SqlValue>& values() const { return m_values; }

    // Typed reads of a custom select's column; NULL reads as the type's zero value.
    QString readText(const QString& name) const { return textFromSql(value(name)); }
    qint64 readInt(const QString& name) const { return intFromSql(value(name)); }
    double readReal(const QString& name) const { return realFromSql(value(name)); }
    bool readBool(const QString& name) const { return boolFromSql(value(name)); }
    QDateTime readDateTime(const QString& name) const { return dateTimeFromSql(value(name)); }
    bool isNull(const QString& name) const { return db::isNull(value(name)); }

    const QHash<QString, int>* names() const { return m_names.get(); }
    const ColumnPositions* positions() const { return m_positions.get(); }

private:
    std::shared_ptr<const QHash<QString, int>> m_names;
    std::vector<SqlValue> m_values;
    std::shared_ptr<const ColumnPositions> m_positions;
};

// Reads the columns of one table out of a result row, under "prefix." when a prefix is given.
class RowReader {
public:
    RowReader(const TableSchema& schema, const ResultRow& row, const QString& prefix);

    template <typename T>
    void read(int index, T& out) const
    {
        const SqlValue& v = raw(index);
        if (isNull(v))
            throw RowMappingException(QStringLiteral("Column %1 of %2 is NULL or missing but not nullable")
                                          .arg(key(index), m_schema.tableName));
        fromSql(v, out);
    }
    template <typename T>
    void read(int index, std::optional<T>& out) const
    {
        const SqlValue& v = raw(index);
        if (isNull(v)) {
            out.reset();
            return;
        }
        T t;
        fromSql(v, t);
        out = std::move(t);
    }
    bool allNull() const;

private:
    QString key(int index) const;
    const SqlValue& raw(int index) const;

    const TableSchema& m_schema;
    const ResultRow& m_row;
    QString m_prefix;
    const std::vector<int>* m_positions = nullptr;
};

// The shared part of every generated table class: name, alias, columns and integrity check.
class TableBase {
public:
    TableBase(const TableSchema& schema, DatabaseEngine* database, const QString& alias);
    virtual ~TableBase() = default;

    const TableSchema& schema() const { return *m_schema; }
    DatabaseEngine* database() const { return m_database; }
    // The alias when this object is an alias copy, else the SQL table name.
    QString aliasedName() const { return m_alias.isEmpty() ? m_schema->tableName : m_alias; }
    const QString& actualTableName() const { return m_schema->tableName; }
    bool isAlias() const { return !m_alias.isEmpty(); }
    const std::vector<ColumnInfo>& columnList() const { return m_schema->columns; }
    const ColumnInfo& primaryKey() const { return m_schema->columns[std::size_t(m_schema->primaryKey)]; }
    const QString& createSql() const { return m_schema->createSql; }
    const std::vector<QString>& indexSql() const { return m_schema->indexSql; }

    // The failures of a change set's present values (and, when inserting, of its absent required columns).
    std::vector<IntegrityFailure> validateColumns(const ColumnMap& map, bool inserting) const;

    // A column by position, qualified by the effective name.
    template <typename T>
    Column<T> column(int index) const
    {
        return Column<T>(aliasedName(), m_schema->columns[std::size_t(index)].name);
    }

private:
    const TableSchema* m_schema;
    DatabaseEngine* m_database;
    QString m_alias;
};

} // namespace db
