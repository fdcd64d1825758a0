/*
 * Maps result rows onto table columns and checks change sets against a table's schema. A RowReader
 * asks for a column by its index in the schema, and that index leads to a value either through
 * positions kept for the statement or, when the row carries none, through a lookup by name. A
 * column the result lacks reads as NULL on both paths. The integrity check gathers its failures in
 * a list, which InvalidDataException joins into one message.
 */
#include "db/table_base.h"

#include <cstddef>

namespace db {

int TableSchema::indexOf(const QString& sqlName) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == sqlName)
            return int(i);
    return -1;
}

QDateTime localNow() { return QDateTime::currentDateTime(); }
QDateTime utcNow() { return QDateTime::currentDateTimeUtc(); }

SqlValue clientDefaultValue(ClientDefault d)
{
    switch (d) {
    case ClientDefault::NewUuid:
        return newUuidV4();
    case ClientDefault::LocalNow:
        return toSql(localNow());
    case ClientDefault::UtcNow:
        return toSql(utcNow());
    case ClientDefault::None:
        break;
    }
    return {};
}

namespace {

QString failureText(const std::vector<IntegrityFailure>& failures)
{
    QStringList parts;
    for (const auto& f : failures)
        parts << f.field + QStringLiteral(": ") + f.reason;
    return QStringLiteral("Invalid data: ") + parts.join(QStringLiteral("; "));
}

// Lookups return references, so a missing value needs an object that outlives the call.
const SqlValue kNull{};

} // namespace

// The base is built before m_failures, so the message is made while the list is still intact; only
// then is the list moved.
InvalidDataException::InvalidDataException(std::vector<IntegrityFailure> failures)
    : DatabaseException(failureText(failures))
    , m_failures(std::move(failures))
{
}

const SqlValue& ResultRow::value(const QString& name) const
{
    if (!m_names)
        return kNull;
    const auto it = m_names->constFind(name);
    if (it == m_names->constEnd() || std::size_t(*it) >= m_values.size())
        return kNull;
    return m_values[std::size_t(*it)];
}

const std::vector<int>& ColumnPositions::resolve(const TableSchema& schema, const QString& prefix,
                                                const QHash<QString, int>* names) const
{
    // Entries match on schema address and prefix, so one table joined under two aliases gets two
    // entries. The names matter only on the first call for a pair.
    for (const Entry& e : m_entries)
        if (e.schema == &schema && e.prefix == prefix)
            return e.positions;
    Entry e{&schema, prefix, {}};
    e.positions.reserve(schema.columns.size());
    const QString dotted = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    for (const ColumnInfo& c : schema.columns)
        e.positions.push_back(names ? names->value(dotted + c.name, -1) : -1);
    m_entries.push_back(std::move(e));
    return m_entries.back().positions;
}

RowReader::RowReader(const TableSchema& schema, const ResultRow& row, const QString& prefix)
    : m_schema(schema)
    , m_row(row)
    , m_prefix(prefix)
{
    if (const ColumnPositions* positions = row.positions())
        m_positions = &positions->resolve(schema, prefix, row.names());
}

QString RowReader::key(int index) const
{
    const QString& name = m_schema.columns[std::size_t(index)].name;
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('.') + name;
}

const SqlValue& RowReader::raw(int index) const
{
    if (!m_positions)
        return m_row.value(key(index));
    const int at = (*m_positions)[std::size_t(index)];
    if (at < 0 || std::size_t(at) >= m_row.values().size())
        return kNull;
    return m_row.values()[std::size_t(at)];
}

bool RowReader::allNull() const
{
    for (std::size_t i = 0; i < m_schema.columns.size(); ++i)
        if (!isNull(raw(int(i))))
            return false;
    return true;
}

// An alias equal to the table name is stored as empty, so isAlias() is false for it.
TableBase::TableBase(const TableSchema& schema, DatabaseEngine* database, const QString& alias)
    : m_schema(&schema)
    , m_database(database)
    , m_alias(alias == schema.tableName ? QString() : alias)
{
}

std::vector<IntegrityFailure> TableBase::validateColumns(const ColumnMap& map, bool inserting) const
{
    // One slot per column keeps absent (nullptr) apart from present but null. Indexes in the map
    // must lie within the schema's columns; if one repeats, its last value counts.
    std::vector<const SqlValue*> given(m_schema->columns.size(), nullptr);
    for (const auto& [index, value] : map.values)
        given[std::size_t(index)] = &value;
    std::vector<IntegrityFailure> failures;
    for (std::size_t i = 0; i < m_schema->columns.size(); ++i) {
        const ColumnInfo& c = m_schema->columns[i];
        if (given[i]) {
            // An explicit null fails on updates too, even when the column has a default.
            if (isNull(*given[i]) && !c.nullable)
                failures.push_back({c.field, kNullNotAllowed});
        } else if (inserting && c.required()) {
            failures.push_back({c.field, kRequiredButAbsent});
        }
    }
    return failures;
}

} // namespace db
