#pragma once

// What the dashboard's reads share: the part of the opening read a figure takes, bill kinds,
// lists of placeholders and their values, a document's shown number, an optional text column.

#include "db/app_database.h"
#include "models/stored_codes.h"
#include "repositories/dashboard_opening.h"
#include "repositories/dashboard_statistics_repository.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dashboard_sql {

constexpr ModuleType kSaleBillModule = ModuleType::saleBill;
constexpr ModuleType kPurchaseBillModule = ModuleType::purchaseBill;

inline QString placeholders(std::size_t n)
{
    QStringList marks;
    for (std::size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

inline void appendTexts(std::vector<db::SqlValue>& args, const std::vector<QString>& values)
{
    for (const QString& v : values)
        args.push_back(db::toSql(v));
}

inline QString numberText(const std::optional<QString>& prefix, const std::optional<QString>& number)
{
    if (!number)
        return QStringLiteral("N/A");
    return QStringLiteral("# ") + prefix.value_or(QString()) + *number;
}

inline std::optional<QString> optionalText(const db::ResultRow& row, const QString& name)
{
    if (db::isNull(row.value(name)))
        return std::nullopt;
    return row.readText(name);
}

} // namespace dashboard_sql

template <class T>
std::optional<T> DashboardStatisticsRepository::opened(std::optional<T> dashboard_opening::Read::*part)
{
    return dashboard_opening::take(part, *m_db, companyId(), now());
}
