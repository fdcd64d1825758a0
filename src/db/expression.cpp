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

namespace {

// Appends `name` in double quotes, a quote inside it doubled.
void appendQuotedName(QString& out, const QString& name)
{
    out += QLatin1Char('"');
    if (name.contains(QLatin1Char('"'))) {
        QString escaped = name;
        escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += escaped;
    } else {
        out += name;
    }
    out += QLatin1Char('"');
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    // Built in one allocation: statement texts quote every column they name.
    QString out;
    out.reserve(name.size() + 2);
    appendQuotedName(out, name);
    return out;
}

} // namespace db
