#pragma once

#include "db/sql_value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// A piece of SQL with its bound values. Values only ever travel as bound parameters ("?"); the
// SQL text comes from column objects and the fixed operators below, never from user input.
struct Expr {
    QString sql;
    std::vector<SqlValue> args;

    static Expr raw(const QString& sql, std::vector<SqlValue> args = {}) { return Expr{sql, std::move(args)}; }
    static Expr value(const SqlValue& v) { return Expr{QStringLiteral("?"), {v}}; }
    bool empty() const { return sql.isEmpty(); }
};

Expr operator&&(const Expr& a, const Expr& b);
Expr operator||(const Expr& a, const Expr& b);
Expr operator!(const Expr& a);

// Escapes %, _ and \ for a LIKE pattern used with ESCAPE '\'.
QString escapeLike(const QString& text);

// Quotes an identifier (table, column, alias) in double quotes.
QString quoteIdentifier(const QString& name);
// The same, appended to `out`.
void appendQuotedName(QString& out, const QString& name);
// "table"."column" followed by `tail`, in one allocation.
QString qualifiedName(const QString& table, const QString& column, QLatin1String tail = {});

// One term of an ORDER BY.
struct OrderTerm {
    Expr expr;
    bool descending = false;
};

// A column of a table object, qualified by the table's effective name (its alias when it has one).
template <typename T>
class Column {
public:
    Column(QString qualifiedTable, QString name)
        : m_table(std::move(qualifiedTable))
        , m_name(std::move(name))
    {
    }

    const QString& name() const { return m_name; }
    const QString& tableName() const { return m_table; }
    QString qualified() const { return qualifiedName(m_table, m_name); }
    Expr expr() const { return Expr{qualified(), {}}; }

    Expr equals(const T& v) const { return binary(QLatin1String(" = ?"), v); }
    Expr eq(const T& v) const { return equals(v); }
    Expr notEquals(const T& v) const { return binary(QLatin1String(" != ?"), v); }
    Expr isBiggerThan(const T& v) const { return binary(QLatin1String(" > ?"), v); }
    Expr isBiggerOrEqual(const T& v) const { return binary(QLatin1String(" >= ?"), v); }
    Expr isSmallerThan(const T& v) const { return binary(QLatin1String(" < ?"), v); }
    Expr isSmallerOrEqual(const T& v) const { return binary(QLatin1String(" <= ?"), v); }
    Expr isBetween(const T& low, const T& high) const
    {
        return Expr{qualifiedName(m_table, m_name, QLatin1String(" BETWEEN ? AND ?")), {toSql(low), toSql(high)}};
    }
    Expr isNull() const { return Expr{qualifiedName(m_table, m_name, QLatin1String(" IS NULL")), {}}; }
    Expr isNotNull() const { return Expr{qualifiedName(m_table, m_name, QLatin1String(" IS NOT NULL")), {}}; }
    Expr isIn(const std::vector<T>& values) const
    {
        if (values.empty())
            return Expr{QStringLiteral("0"), {}};
        Expr e{qualified() + QStringLiteral(" IN ("), {}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            e.sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            e.args.push_back(toSql(values[i]));
        }
        e.sql += QLatin1Char(')');
        return e;
    }
    Expr isNotIn(const std::vector<T>& values) const { return values.empty() ? Expr{QStringLiteral("1"), {}} : !isIn(values); }
    // Column-to-column comparison, for joins.
    template <typename U>
    Expr equalsColumn(const Column<U>& other) const
    {
        return Expr{qualified() + QStringLiteral(" = ") + other.qualified(), {}};
    }
    // Case-insensitive (for ASCII) substring search; the text is escaped and bound.
    Expr contains(const QString& text) const
    {
        return Expr{qualified() + QStringLiteral(" LIKE ? ESCAPE '\\'"), {QStringLiteral("%") + escapeLike(text) + QStringLiteral("%")}};
    }
    Expr startsWith(const QString& text) const
    {
        return Expr{qualified() + QStringLiteral(" LIKE ? ESCAPE '\\'"), {escapeLike(text) + QStringLiteral("%")}};
    }
    OrderTerm asc() const { return OrderTerm{expr(), false}; }
    OrderTerm desc() const { return OrderTerm{expr(), true}; }

private:
    // `op` ends with the value's mark: " = ?".
    Expr binary(QLatin1String op, const T& v) const { return Expr{qualifiedName(m_table, m_name, op), {toSql(v)}}; }

    QString m_table;
    QString m_name;
};

// Aggregates for JoinedSelect::addColumn.
inline Expr countAll() { return Expr{QStringLiteral("COUNT(*)"), {}}; }
template <typename T>
Expr sumOf(const Column<T>& c)
{
    return Expr{QStringLiteral("TOTAL(") + c.qualified() + QStringLiteral(")"), {}};
}
template <typename T>
Expr maxOf(const Column<T>& c)
{
    return Expr{QStringLiteral("MAX(") + c.qualified() + QStringLiteral(")"), {}};
}

} // namespace db
