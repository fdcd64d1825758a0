/*
 * Checks the dashboard as widgets and cubit, with an owner signed in: figures on cards, charts and
 * tables, watched badges, failure toasts and the quick-create menu. Widgets are found by type or
 * object name, so those names are part of what the tests rely on. Data is changed either through
 * the bill helpers or by raw statements that name the touched tables, which is what wakes the
 * watches; processEvents() then lets the page catch up before it is read. The last tests call
 * static functions and need neither database nor window.
 */
#include "dashboard/dashboard_fixture.h"
#include "support/shop_toasts.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/user_repository.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/dashboard_tables_section.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "api/api_client.h"
#include "repositories/company_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "services/staff_permission_service.h"
#include "utils/utills.h"
#include "widgets/workspace/workspace_launcher.h"
#include "widgets/common/common_snackbar.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>

namespace {

// Looks up the card by object name and then the value label inside it. A missing card or label
// comes back as a marker text, so the comparison fails with a readable reason and no null pointer
// is followed.
QString valueOf(QWidget* root, const char* card)
{
    auto* c = root->findChild<QWidget*>(QString::fromLatin1(card));
    if (!c)
        return QStringLiteral("<no card>");
    auto* v = c->findChild<QLabel*>(QStringLiteral("figureValue"));
    return v ? v->text() : QStringLiteral("<no value>");
}

} // namespace

// Signs an owner in before each test and closes toasts after it. Toasts are counted and indexed by
// position in one of the tests, so leftovers would shift the result.
class DashboardScreenTest : public DashboardTest {
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInOwner(QStringLiteral("Test Co"));
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        DashboardTest::TearDown();
    }
};

// The counters, cards, charts and tables show what the queries give, and a bill saved through
// SaleCubit while the page is open changes them without any refresh by hand.
TEST_F(DashboardScreenTest, ThePageShowsTheFiguresAndABillSavedMeanwhileChangesThem)
{
    // 1,500 billed with 500 paid and due tomorrow. The revenue card must show the whole bill, not
    // the part already paid.
    saveSaleBill(1500, QStringLiteral("D1"), 500, QDateTime::currentDateTime().addDays(1));
    savePurchaseBill(800, QStringLiteral("PB1"));
    DashboardScreen screen;
    screen.resize(1366, 768);
    screen.show();
    QCoreApplication::processEvents();
    auto repository = getIt().get<DashboardStatisticsRepository>();
    const RevenueAnalytics a = repository->getRevenueAnalytics(RevenueFilterPeriod::month);
    // The first comparison ties the label to the query result, the next one pins the actual amount
    // and its format. Either alone would miss an error shared by query and label.
    EXPECT_EQ(valueOf(&screen, "todayRevenueCard"), Utils::formatAmount(a.todayRevenue));
    EXPECT_EQ(valueOf(&screen, "todayRevenueCard"), QStringLiteral("₹1,500.00"));
    EXPECT_EQ(valueOf(&screen, "receivableCard"), Utils::formatAmount(a.totalReceivable));
    EXPECT_EQ(valueOf(&screen, "totalCustomersCard"), QStringLiteral("2"));
    EXPECT_EQ(valueOf(&screen, "totalItemsCard"), QStringLiteral("3"));

    auto* charts = screen.findChild<DashboardCharts*>();
    ASSERT_TRUE(charts);
    auto* bars = qobject_cast<QBarSeries*>(charts->barChart()->series().value(0));
    ASSERT_TRUE(bars);
    // Bar set 0 holds the sales and set 1 the purchases. Summing over the months keeps the check
    // free of the current date.
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->sum(), 1500);
    EXPECT_DOUBLE_EQ(bars->barSets().at(1)->sum(), 800);
    auto* pie = qobject_cast<QPieSeries*>(charts->pieChart()->series().value(0));
    ASSERT_TRUE(pie);
    EXPECT_GE(pie->count(), 1);

    auto* invoices = screen.findChild<QWidget*>(QStringLiteral("recentInvoicesCard"));
    ASSERT_TRUE(invoices);
    // Counts the row widgets anew at each call, so it can be used again after the table has been
    // rebuilt.
    auto rowsNow = [&] { return invoices->findChildren<QFrame*>(QStringLiteral("dashboardRow")).size(); };
    EXPECT_EQ(rowsNow(), 1);

    // A second bill, saved through the document holder with the page open.
    saveSaleBill(250.5, QStringLiteral("D2"));
    // Nothing asks the page to reload. Only pending events are run, so the new figures can arrive
    // only through the watches.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(valueOf(&screen, "todayRevenueCard"), QStringLiteral("₹1,750.50"));
    EXPECT_EQ(rowsNow(), 2);
    // The series is taken from the chart again, so the check also holds if the update replaced the
    // earlier one. 1,500 + 250.50 gives 1,750.50.
    EXPECT_DOUBLE_EQ(qobject_cast<QBarSeries*>(charts->barChart()->series().value(0))->barSets().at(0)->sum(), 1750.5);
    auto* calendar = screen.findChild<DueDateCalendar*>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->visibleMonthCount() >= 0, true);
}

// Records the states of a cubit of its own, without a screen. Choosing the period already in force
// must emit nothing; another one gives loading and then loaded. Closing the cubit must end its
// watch.
TEST_F(DashboardScreenTest, ChoosingAnotherPeriodRecomputesAndTheSamePeriodDoesNothing)
{
    saveSaleBill(100, QStringLiteral("X1"));
    auto cubit = getIt().create<DashboardStatisticsCubit>();
    std::vector<std::string> states;
    // Each change is written down as a short text, with the period for loaded states, so the whole
    // sequence can be compared at once. States of other types are not recorded.
    QObject::connect(cubit.get(), &CubitBase::changed, [&] {
        std::visit([&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, DashboardStatisticsLoading>)
                states.push_back("loading");
            else if constexpr (std::is_same_v<S, DashboardDataLoaded>)
                states.push_back("loaded:" + revenueFilterPeriodText(s.period).toStdString());
            else if constexpr (std::is_same_v<S, DashboardStatisticsError>)
                states.push_back("error");
        }, cubit->state());
    });
    cubit->startWatchingDashboardData();
    cubit->changePeriod(RevenueFilterPeriod::month);
    cubit->changePeriod(RevenueFilterPeriod::day);
    // The first entry comes from starting the watch, the other two from switching to day; the
    // switch to month adds nothing. All arrive without running the event loop.
    ASSERT_EQ(states, (std::vector<std::string>{"loaded:RevenueFilterPeriod.month", "loading", "loaded:RevenueFilterPeriod.day"}));
    const auto* loaded = std::get_if<DashboardDataLoaded>(&cubit->state());
    ASSERT_TRUE(loaded);
    // One bill, saved today, over the one day since the first bill of the month: 1 / 1.
    EXPECT_DOUBLE_EQ(loaded->revenueAnalytics.averageInvoicesPerPeriod, 1.0);
    // Watching again leaves one watch: one commit, one new state.
    cubit->startWatchingDashboardData();
    // Cleared after the second start, so states emitted by that call are not counted. The update
    // below changes no value but reports the table as written; a second watch left running would
    // add a second entry.
    states.clear();
    database->customStatement(QStringLiteral("UPDATE parties SET name = name WHERE id = 'cust-1'"), {}, {QStringLiteral("parties")});
    QCoreApplication::processEvents();
    EXPECT_EQ(states, (std::vector<std::string>{"loaded:RevenueFilterPeriod.day"}));
    cubit->close();
    database->customStatement(QStringLiteral("UPDATE parties SET name = name WHERE id = 'cust-1'"), {}, {QStringLiteral("parties")});
    QCoreApplication::processEvents();
    // Still the single state from before close(): the same write no longer reaches the cubit.
    EXPECT_EQ(states.size(), 1u);
}

// Both badges follow their tables while the page is open. The conflicts badge appears with the
// first pending rows and hides again once none is pending.
TEST_F(DashboardScreenTest, PendingConflictsAndUnsentLogsAreWatchedAndShown)
{
    DashboardScreen screen;
    screen.show();
    QCoreApplication::processEvents();
    auto* conflicts = screen.findChild<QPushButton*>(QStringLiteral("pendingConflictsBadge"));
    auto* logs = screen.findChild<QPushButton*>(QStringLiteral("unsyncedLogsBadge"));
    ASSERT_TRUE(conflicts && logs);
    // Set-up may already have left unsent logs, so the log count is compared with this starting
    // value. Conflicts are compared with a fixed number.
    const int logsBefore = screen.desktop()->cubit()->unsyncedActivityLogs();
    EXPECT_FALSE(conflicts->isVisible());
    // No status is given, so the rows take the column's default, which must count as pending for
    // the total of 2 below.
    database->customStatement(QStringLiteral("INSERT INTO conflicts (id, entity_type, entity_id, server_version, client_version, server_data, client_data, created_at) "
                                             "VALUES ('c1', 'party', 'cust-1', 2, 1, '{}', '{}', 0), ('c2', 'item', 'item-a', 2, 1, '{}', '{}', 0)"),
                              {}, {QStringLiteral("conflicts")});
    database->customStatement(QStringLiteral("INSERT INTO local_activity_logs (id, company_id, entity_type, action, performed_at, created_at) "
                                             "VALUES ('l1', ?, 'party', 'create', 0, 0)"),
                              {db::toSql(kCompany)}, {QStringLiteral("local_activity_logs")});
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.desktop()->cubit()->pendingConflicts(), 2);
    EXPECT_EQ(screen.desktop()->cubit()->unsyncedActivityLogs(), logsBefore + 1);
    EXPECT_TRUE(conflicts->isVisible());
    EXPECT_TRUE(conflicts->text().contains(QStringLiteral("2")));
    EXPECT_TRUE(logs->isVisible());
    database->customStatement(QStringLiteral("UPDATE conflicts SET status = 'resolved'"), {}, {QStringLiteral("conflicts")});
    QCoreApplication::processEvents();
    EXPECT_FALSE(conflicts->isVisible());
}

// Print and download without a PDF service fail with a message; nothing claims success.
TEST_F(DashboardScreenTest, PdfActionsWithoutADocumentServiceReportFailure)
{
    const QString id = saveSaleBill(100, QStringLiteral("F1"));
    DashboardScreen screen;
    screen.show();
    // Emptied after the screen has been built, so that openers installed up to this point are gone
    // as well.
    DashboardRowActionHooks::openers() = {};
    waitForTask(screen.desktop()->printBill(true, id));
    waitForTask(screen.desktop()->downloadBill(true, id));
    // This bill does not exist, and the message says so instead of reporting a print error. The
    // bill is thus looked up before the missing service matters.
    waitForTask(screen.desktop()->printBill(true, QStringLiteral("no-such-sale")));
    auto toasts = [] { return test_support::shownToasts(); };
    const auto [texts, anySuccess] = toasts();
    // Asserted before the entries are read by index. One toast per call also shows that no failure
    // passed silently.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error printing invoice"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Failed to download PDF:"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Invoice not found"));
    EXPECT_FALSE(anySuccess);

    // A document service that fails is reported as a failure too.
    DashboardRowActionHooks::openers().download = [](QWidget*, bool, QString) -> QCoro::Task<BillOutputResult> {
        co_return BillOutputResult{BillOutputResult::Kind::failed, {}, QStringLiteral("disk full")};
    };
    waitForTask(screen.desktop()->downloadBill(true, id));
    // The earlier toasts may still be shown, so the list is searched. The search compares whole
    // entries, which fixes both the prefix and the cause.
    EXPECT_TRUE(toasts().first.contains(QStringLiteral("Failed to download PDF: disk full")));
    EXPECT_FALSE(toasts().second);
    // The openers are process-wide, so the fake one must not reach later tests.
    DashboardRowActionHooks::openers() = {};
}

// Every document kind of the quick-create menu opens: the two bills as workspace tabs, the
// others through their routes.
TEST_F(DashboardScreenTest, TheQuickCreateMenuOpensEveryDocumentKind)
{
    QStackedWidget stack;
    QStringList generated;
    // The page factory gives a blank page for any route and notes its name, so the test sees which
    // route was asked for without building the real screens.
    Navigator nav(&stack, [&](const RouteSettings& s) {
        PageRoute r;
        r.name = s.name;
        r.page = new QWidget;
        generated << s.name.value_or(QString());
        return r;
    });
    // The menu reaches the navigator through this global root. It is set back to null at the end
    // because `nav` lives only as long as this test.
    Navigator::setRoot(&nav);
    auto* page = new QWidget;
    PageRoute home;
    home.name = QStringLiteral("/dashboard");
    home.page = page;
    nav.push(home);
    stack.resize(1366, 768);
    stack.show();
    auto tabs = getIt().get<WorkspaceTabsCubit>();
    for (const QuickCreateEntry& e : CommonMenuWidget::entries()) {
        // Back to the home page and an empty list, so that front() below is the first route asked
        // for by this entry.
        nav.popUntilRoot();
        generated.clear();
        CommonMenuWidget::showMenu(page);
        // Searched from the window, since the popup covers the whole window and is not a child of
        // the page.
        auto* popup = stack.window()->findChild<BlurryFullScreenPopup*>();
        ASSERT_TRUE(popup) << e.identify.toStdString();
        auto* button = popup->findChild<QPushButton*>(QStringLiteral("quickCreate_") + e.identify);
        ASSERT_TRUE(button) << e.identify.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!generated.isEmpty(), 2000);
        // An entry with an empty route is one of the two bills, which go through the workspace
        // launcher: "sale" to the sale route, the other to the purchase route.
        if (e.route.isEmpty())
            EXPECT_EQ(generated.front(), e.identify == QLatin1String("sale") ? WorkspaceLauncher::saleRoute : WorkspaceLauncher::purchaseRoute);
        else
            EXPECT_EQ(generated.front(), e.route);
        // The popup must be gone before the next round, or findChild could return the old one.
        QTRY_VERIFY_WITH_TIMEOUT(!stack.window()->findChild<BlurryFullScreenPopup*>(), 2000);
    }
    // Guards the loop above, which would pass unnoticed over an empty or shortened list.
    EXPECT_EQ(CommonMenuWidget::entries().size(), 10u);
    Navigator::setRoot(nullptr);
}

// Weeks start on Monday, and the rows are the blank days before the 1st plus the days of the
// month, rounded up to whole weeks. November 2026 starts on a Sunday: 6 + 30 = 36 cells, so 6
// rows. With weeks starting on Sunday it would be 5.
TEST(DueDateCalendarGrid, RowsFollowTheFirstWeekdayAndLength)
{
    EXPECT_EQ(DueDateCalendar::gridRows(QDate(2027, 2, 1)), 4);  // Monday, 28 days
    EXPECT_EQ(DueDateCalendar::gridRows(QDate(2026, 8, 1)), 6);  // Saturday, 31 days
    EXPECT_EQ(DueDateCalendar::gridRows(QDate(2026, 11, 1)), 6); // Sunday, 30 days
    // A Tuesday with 31 days: 1 + 31 = 32 cells, so 5 rows.
    EXPECT_EQ(DueDateCalendar::gridRows(QDate(2026, 12, 1)), 5);
}

// Without rights a bill can still be previewed, printed and downloaded, and an item can be viewed.
// The second flag of the bill menu puts "duplicate" in front; both item flags together bring the
// item menu to three entries.
TEST(DashboardTablesMenus, EntriesFollowTheRights)
{
    EXPECT_EQ(DashboardTablesSection::billMenuValues(false, false),
              (QStringList{QStringLiteral("preview"), QStringLiteral("print"), QStringLiteral("download")}));
    EXPECT_EQ(DashboardTablesSection::billMenuValues(false, true).first(), QStringLiteral("duplicate"));
    EXPECT_EQ(DashboardTablesSection::itemMenuValues(false, false), QStringList{QStringLiteral("detail")});
    EXPECT_EQ(DashboardTablesSection::itemMenuValues(true, true).size(), 3);
}
