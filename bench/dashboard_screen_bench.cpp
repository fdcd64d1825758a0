#include "dashboard_screen_bench.h"

#include "bench_drawing.h"
#include "bench_paths.h"
#include "shop_data.h"

#include "composition/dashboard_registrations.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "repositories/transaction_repository_support.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "composition/service_locator.h"
#include "repositories/dashboard_statistics_repository.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <variant>

namespace dashboard_bench {

namespace {

bool figuresShown(const DesktopDashboard& dashboard)
{
    return std::holds_alternative<DashboardDataLoaded>(dashboard.cubit()->state());
}

} // namespace

bool showPaintedDashboard(const std::shared_ptr<AppDatabase>& opened, const QDateTime& today)
{
    auto& l = getIt();
    if (!l.isRegistered<DashboardStatisticsCubit>())
        registerDashboardServices(l);
    // The dashboard's reads go to the file just opened, with "now" at the shop's last day.
    l.replaceLazySingletonForTests<DashboardStatisticsRepository>([opened, today] {
        return std::make_shared<DashboardStatisticsRepository>(opened, txn_support::companyAndChildIdsFrom(opened), [today] { return today; },
                                                               [] { return std::optional<QString>(shop::kCompany); });
    });
    DashboardScreen screen;
    screen.resize(1366, 768);
    screen.show();
    QElapsedTimer waited;
    waited.start();
    // The figures may come in the first turns of the event loop: turn it until they are shown.
    while (!figuresShown(*screen.desktop()) && waited.elapsed() < 60000) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!figuresShown(*screen.desktop()))
        return false;
    benchdraw::drawOnce(screen);
    return true;
}

} // namespace dashboard_bench
