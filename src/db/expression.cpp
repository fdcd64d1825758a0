/*
 * Joins SQL conditions and quotes the names and LIKE texts that go into them. Each operator
 * carries its operands' bound values along with their text, so marks and values stay in step.
 */
#include "db/expression.h"

namespace db {

namespace {

Expr join(const Expr& a, QLatin1String op, const Expr& b)
{
    // An empty side drops out, so a filter can start from an empty Expr; two empty sides give an
    // empty one.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    Expr e;
    e.sql.reserve(a.sql.size() + op.size() + b.sql.size() + 4);
    // Without the parentheses, "a OR b" joined by AND to c would read as a OR (b AND c).
    e.sql += QLatin1Char('(');
    e.sql += a.sql;
    e.sql += QLatin1Char(')');
    e.sql += op;
    e.sql += QLatin1Char('(');
    e.sql += b.sql;
    e.sql += QLatin1Char(')');
    e.args.reserve(a.args.size() + b.args.size());
    // The values of a go first, as the ? marks are filled from left to right.
    e.args = a.args;
    e.args.insert(e.args.end(), b.args.begin(), b.args.end());
    return e;
}

} // namespace

Expr operator&&(const Expr& a, const Expr& b) { return join(a, QLatin1String(" AND "), b); }
Expr operator||(const Expr& a, const Expr& b) { return join(a, QLatin1String(" OR "), b); }
Expr operator!(const Expr& a) { return Expr{QStringLiteral("NOT (") + a.sql + QStringLiteral(")"), a.args}; }

QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void appendQuotedName(QString& out, const QString& name)
{
    out += QLatin1Char('"');
    // An inner quote would end the name early, so a"b is written "a""b".
    if (name.contains(QLatin1Char('"'))) {
        QString escaped = name;
        escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += escaped;
    } else {
        out += name;
    }
    out += QLatin1Char('"');
}

QString qualifiedName(const QString& table, const QString& column, QLatin1String tail)
{
    QString out;
    // The 5 is four quotes and the dot; doubled inner quotes may need more.
    out.reserve(table.size() + column.size() + 5 + tail.size());
    appendQuotedName(out, table);
    out += QLatin1Char('.');
    appendQuotedName(out, column);
    out += tail;
    return out;
}

QString quoteIdentifier(const QString& name)
{
    // Built in one allocation: statement texts quote every column they name.
    QString out;
    out.reserve(name.size() + 2);
    appendQuotedName(out, name);
    return out;
}

} // namespace db
