#include "dashboard/dashboard_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "api/api_client.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "services/staff_permission_service.h"
#include "utils/utills.h"
#include "support/shop_walk_shots.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>

#include <algorithm>

// The dashboard over a month of bills saved through the document holders: the cards and the
// chart show what plain sums of the saved bills give, and a bill saved with the page open changes
// them. With ORVANE_WALK_SHOTS set, the page is pictured under the real display.
class DashboardWalkTest : public DashboardTest {
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInOwner(QStringLiteral("Shree Traders"));
    }
    void picture(const QString& name) { test_support::walkShot(name); }
    static QString card(QWidget* root, const char* name)
    {
        auto* c = root->findChild<QWidget*>(QString::fromLatin1(name));
        auto* v = c ? c->findChild<QLabel*>(QStringLiteral("figureValue")) : nullptr;
        return v ? v->text() : QString();
    }
};

TEST_F(DashboardWalkTest, AMonthOfBillsShowsItsSumsAndABillSavedMeanwhileChangesThem)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QDate first(today.year(), today.month(), 1);
    // Bills on every day of the month so far, one of them today; a few purchases.
    double month = 0, todays = 0, receivable = 0, purchases = 0;
    int k = 0;
    for (QDate d = first; d <= today; d = d.addDays(1)) {
        for (int j = 0; j < 2; ++j, ++k) {
            const double total = 250 + (k * 137) % 1800 + 0.25 * (k % 4);
            const double paid = k % 3 == 0 ? total : (k % 3 == 1 ? 0 : 100);
            const QString id = saveSaleBill(total, QStringLiteral("M%1").arg(k), paid);
            dateLedger(id, QDateTime(d, QTime(9 + j, 15)));
            month += total;
            receivable += total - paid;
            if (d == today)
                todays += total;
        }
        if (d.day() % 5 == 0) {
            const double total = 900 + d.day() * 11;
            dateLedger(savePurchaseBill(total, QStringLiteral("P%1").arg(d.day())), QDateTime(d, QTime(12, 0)));
            purchases += total;
        }
    }
    DashboardScreen screen;
    screen.resize(1366, 768);
    screen.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(card(&screen, "todayRevenueCard"), Utils::formatAmount(todays));
    EXPECT_EQ(card(&screen, "monthlyRevenueCard"), Utils::formatAmount(month));
    EXPECT_EQ(card(&screen, "receivableCard"), Utils::formatAmount(receivable));
    auto* charts = screen.findChild<DashboardCharts*>();
    ASSERT_TRUE(charts);
    auto bars = [&] { return qobject_cast<QBarSeries*>(charts->barChart()->series().value(0)); };
    ASSERT_TRUE(bars());
    EXPECT_NEAR(bars()->barSets().at(0)->sum(), month, 0.001);
    EXPECT_NEAR(bars()->barSets().at(1)->sum(), purchases, 0.001);
    auto* invoices = screen.findChild<QWidget*>(QStringLiteral("recentInvoicesCard"));
    ASSERT_TRUE(invoices);
    // The five latest, or all of them on a month's first days.
    EXPECT_EQ(invoices->findChildren<QFrame*>(QStringLiteral("dashboardRow")).size(), std::min(5, k));
    picture(QStringLiteral("dashboard-01-month"));

    // A bill saved meanwhile (as a workspace tab's save does) changes today's and the month's figures.
    saveSaleBill(999.75, QStringLiteral("TAB-1"));
    getIt().get<WorkspaceTabsCubit>()->notifyBillsChanged();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(card(&screen, "todayRevenueCard"), Utils::formatAmount(todays + 999.75));
    EXPECT_EQ(card(&screen, "monthlyRevenueCard"), Utils::formatAmount(month + 999.75));
    EXPECT_NEAR(bars()->barSets().at(0)->sum(), month + 999.75, 0.001);
    picture(QStringLiteral("dashboard-02-after-a-bill"));
}
