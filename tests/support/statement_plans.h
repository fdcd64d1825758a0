#pragma once

// The statements a piece of the program runs on the database, caught as it runs them, and the
// plan SQLite makes for each.

#include "db/app_database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace test_support {

struct SeenStatement {
    QString sql;
    std::vector<db::SqlValue> args;
};

// The statements `work` runs on `database` that `keep` takes, in order, with their bound values.
inline std::vector<SeenStatement> statementsRunBy(AppDatabase& database, const std::function<bool(const QString& sql)>& keep,
                                                  const std::function<void()>& work)
{
    std::vector<SeenStatement> seen;
    database.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) {
        if (keep(sql))
            seen.push_back({sql, args});
    });
    work();
    database.connection().setStatementObserver({});
    return seen;
}

// The steps of SQLite's plan for the statement with its values, one line each.
inline QStringList queryPlanOf(AppDatabase& database, const SeenStatement& s)
{
    QStringList lines;
    for (const auto& row : database.customSelect(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.args))
        lines << row.readText(QStringLiteral("detail"));
    return lines;
}

} // namespace test_support
