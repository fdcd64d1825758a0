#pragma once

#include "db/app_database.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

// The start as the user sees it end: the dashboard screen built on the newly opened file, its
// figures, charts and lists shown and the window drawn.
namespace dashboard_bench {

// Shows the desktop dashboard over `opened` (its figures as of `today`, the shop's company) at
// 1366x768 until its figures are shown, draws it once and closes it. False when its figures did
// not come within a minute.
bool showPaintedDashboard(const std::shared_ptr<AppDatabase>& opened, const QDateTime& today);

} // namespace dashboard_bench
