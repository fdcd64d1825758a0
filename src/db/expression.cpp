#include "db/expression.h"

namespace db {

namespace {

Expr join(const Expr& a, const QString& op, const Expr& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    Expr e{QStringLiteral("(") + a.sql + QStringLiteral(")") + op + QStringLiteral("(") + b.sql + QStringLiteral(")"), a.args};
    e.args.insert(e.args.end(), b.args.begin(), b.args.end());
    return e;
}

} // namespace

Expr operator&&(const Expr& a, const Expr& b) { return join(a, QStringLiteral(" AND "), b); }
Expr operator||(const Expr& a, const Expr& b) { return join(a, QStringLiteral(" OR "), b); }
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

QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace db
