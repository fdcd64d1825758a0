#pragma once

#include "plain_sql.h"
#include "shop_data.h"

#include "db/app_database.h"

#include <QDateTime>

#include <functional>
#include <memory>

// The report rows of the benchmark: each report area registers a function that adds its paths
// (benchpaths::addPath / addReadPath) from a static registrar in its own file.
namespace report_bench {

struct Context {
    std::shared_ptr<AppDatabase> db;
    PlainSql& plain;
    ShopSize size;
    QDateTime start; // the first day of the shop's year
    QDateTime today; // the day after its last bill
};

using AddPaths = std::function<void(Context&)>;

bool registerPaths(const char* area, AddPaths add);
// Adds every registered area's paths, in the order of the areas' names.
void addAll(Context& context);

} // namespace report_bench
