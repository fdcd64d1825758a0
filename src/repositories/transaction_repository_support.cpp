#include "repositories/transaction_repository_support.h"
#include "utils/search_text.h"

#include "db/tables/companies_table.h"

#include <stdexcept>

namespace txn_support {

CompanyIdsFn companyAndChildIdsFrom(std::shared_ptr<AppDatabase> database)
{
    return [database](const QString& companyId) {
        std::vector<QString> ids{companyId};
        auto& companies = database->companies();
        for (const Company& firm : database->select(companies)
                                       .where(companies.parentCompanyId().equals(companyId) && companies.deletedAt().isNull())
                                       .get())
            ids.push_back(firm.id);
        return ids;
    };
}

db::Expr likeContains(const QString& termSql, const QString& raw)
{
    const QString text = SearchText::bounded(raw).text;
    return db::Expr{termSql + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                    {QStringLiteral("%") + db::escapeLike(text) + QStringLiteral("%")}};
}

db::Expr documentSearch(const QString& orderNoSql, const QString& referenceNoSql, const QString& partyIdSql,
                        const QString& prefixIdSql, const QString& raw)
{
    const QString text = SearchText::bounded(raw).text;
    const QString pattern = QStringLiteral("%") + db::escapeLike(text) + QStringLiteral("%");
    db::Expr e = likeContains(orderNoSql, text) || likeContains(referenceNoSql, text)
                 || db::Expr{partyIdSql + QStringLiteral(" IN (SELECT sp.id FROM parties sp WHERE sp.name LIKE ? ESCAPE '\\')"), {pattern}}
                 || db::Expr{prefixIdSql + QStringLiteral(" IN (SELECT sx.id FROM prefix_settings sx WHERE sx.prefix LIKE ? ESCAPE '\\')"),
                             {pattern}};
    // The text can also run from the end of the prefix into the number: then the number starts
    // with a part of the text that is not the whole of it. Only such numbers are joined with
    // their prefix, so a search that matches little joins almost nothing.
    // (A very long text is tested on every row instead: its many parts would make too deep an
    // expression.)
    constexpr qsizetype kLongestSplit = 64;
    db::Expr starts;
    for (qsizetype k = 1; k < text.size() && text.size() <= kLongestSplit; ++k) {
        if (text.at(k).isLowSurrogate())
            continue;
        const db::Expr one{orderNoSql + QStringLiteral(" LIKE ? ESCAPE '\\'"), {db::escapeLike(text.mid(k)) + QStringLiteral("%")}};
        starts = starts.empty() ? one : starts || one;
    }
    const db::Expr joined{QStringLiteral("EXISTS (SELECT 1 FROM prefix_settings sc WHERE sc.id = %1 AND (sc.prefix || %2) LIKE ? ESCAPE '\\')")
                              .arg(prefixIdSql, orderNoSql),
                          {pattern}};
    if (!starts.empty())
        e = e || (starts && joined);
    else if (text.size() > kLongestSplit)
        e = e || joined;
    return e;
}

db::Expr raw(const QString& sql, std::vector<db::SqlValue> args)
{
    return db::Expr{sql, std::move(args)};
}

QDateTime startOfDay(const QDateTime& value)
{
    return QDateTime(value.toLocalTime().date(), QTime(0, 0, 0, 0));
}

QDateTime endOfDay(const QDateTime& value)
{
    return QDateTime(value.toLocalTime().date(), QTime(23, 59, 59, 999));
}

QString requireId(const std::optional<QString>& id, const char* record)
{
    if (!id || id->isEmpty())
        throw std::invalid_argument(std::string(record) + " needs an id");
    return *id;
}

std::vector<QString> seriesNumberCandidates(AppDatabase& db, const QString& table, const QString& numberSql, const db::Expr& series)
{
    // Plain numbers of up to 18 characters are whole numbers a 64-bit integer holds exactly: their
    // largest is one MAX() over the series index, with no text made or sorted per number. The
    // sales keep an index of each series' plain numbers by value and one of its other numbers
    // (idx_sales_series_numbers, idx_sales_series_other_numbers, whose conditions are these
    // statements' own): both reads seek instead of going through every bill of the series.
    const QString from = QStringLiteral(" FROM %1 WHERE %2 AND %3 <> '' AND ").arg(db::quoteIdentifier(table), series.sql, numberSql);
    const QString plain = QStringLiteral("%1 NOT GLOB '*[^0-9]*' AND length(%1) <= 18").arg(numberSql);
    std::vector<QString> out;
    for (const db::ResultRow& r : db.customSelect(QStringLiteral("SELECT %1 AS n").arg(numberSql) + from + QStringLiteral("NOT (%1)").arg(plain), series.args))
        out.push_back(r.readText(QStringLiteral("n")));
    const auto largest = db.customSelect(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) AS n").arg(numberSql) + from + plain, series.args);
    if (!largest.empty() && !db::isNull(largest.front().value(QStringLiteral("n"))))
        out.push_back(QString::number(largest.front().readInt(QStringLiteral("n"))));
    return out;
}

}  // namespace txn_support
