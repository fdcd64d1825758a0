#include "dashboard_screen_bench.h"

#include "bench_paths.h"
#include "shop_data.h"

#include "composition/dashboard_registrations.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "db/repositories/transaction_repository_support.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "service_locator.h"
#include "services/dashboard/dashboard_statistics_repository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <variant>

namespace dashboard_bench {

namespace {

// Counts the paint events of one window's widgets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window)
            ++paints;
        return false;
    }

private:
    QWidget* m_window;
};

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
    PaintCount count(&screen);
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
    // The window lays itself out and paints what the figures changed, as the screen does; should
    // the platform paint nothing on its own, it is drawn once by hand.
    count.paints = 0;
    QCoreApplication::processEvents();
    if (count.paints == 0)
        screen.grab();
    return true;
}

} // namespace dashboard_bench
