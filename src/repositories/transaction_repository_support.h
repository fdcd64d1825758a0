#pragma once

#include "db/app_database.h"
#include "db/expression.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Small pieces shared by the document and money repositories.
namespace txn_support {

// The company followed by its live firms; the sale and purchase lists, counts and number series
// are scoped by it.
using CompanyIdsFn = std::function<std::vector<QString>(const QString& companyId)>;

// The default scope: the company, then the live companies whose parent is that company, read
// straight from the companies table (database order).
CompanyIdsFn companyAndChildIdsFrom(std::shared_ptr<AppDatabase> database);

inline QDateTime now() { return QDateTime::currentDateTime(); }

// The first row, none for no rows; throws db::DatabaseException when more than one row came.
template <typename T>
std::optional<T> single(std::vector<T> rows)
{
    if (rows.size() > 1)
        throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(rows.size()));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// "<column> LIKE ? ESCAPE '\'" over any SQL term, the text escaped and bound as "%text%".
db::Expr likeContains(const QString& termSql, const QString& text);

// A document list's search: the text in the document's number, its reference, its party's name,
// its number prefix or the prefix and number together. Each test reads the document row alone
// (the party and prefix through their keys), so a search that matches little never joins.
db::Expr documentSearch(const QString& orderNoSql, const QString& referenceNoSql, const QString& partyIdSql,
                        const QString& prefixIdSql, const QString& text);
// "(a IS NULL OR ...)" style helpers over qualified column texts.
db::Expr raw(const QString& sql, std::vector<db::SqlValue> args = {});

// Start (00:00:00.000) and end (23:59:59.999) of the value's local calendar day.
QDateTime startOfDay(const QDateTime& value);
QDateTime endOfDay(const QDateTime& value);

// The numbers of a number series (`table`'s non-empty `numberSql` column over the rows `series`
// holds) that can hold its largest numeric part, the digits of a number read as one whole
// number: every number with a character other than an ASCII digit or longer than 18 characters,
// and the largest of the other numbers (as the whole number it is).
// The largest numeric part of these is the largest of the whole series, which a busy counter's
// series of tens of thousands of bills need not read whole to give.
std::vector<QString> seriesNumberCandidates(AppDatabase& db, const QString& table, const QString& numberSql, const db::Expr& series);

// A required id: throws std::invalid_argument naming the record when it is absent or empty.
QString requireId(const std::optional<QString>& id, const char* record);

}  // namespace txn_support
