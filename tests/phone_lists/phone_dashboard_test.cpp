/*
 * Drives the phone dashboard through real widgets: the tests build it, or one of its parts, at 360
 * or 390 px, send it clicks or data, and compare the texts, geometry, toasts and load counts that
 * result. Tests that save bills or run dashboard actions go through a fixture with a signed-in
 * owner; those of single widgets and of popup placement need no fixture. Work that finishes later
 * is awaited by polling a condition or by running a returned task to its end. Print hooks, exit
 * handler, open overlays, toasts and the language outlive a single widget, so whatever a test
 * changes there has to be put back before the next one.
 */
#include "dashboard/dashboard_fixture.h"

#include "composition/app_exit.h"
#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "screens/dashboard/mobile/mobile_dashboard.h"
#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "widgets/common/common_snackbar.h"
#include "support/shop_toasts.h"
#include "support/wait_and_shots.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/popup_placement.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using test_support::shownToasts;
using test_support::waitFor;

} // namespace

// Fixture for tests that need saved bills or replace the dashboard's hooks. It undoes in TearDown
// what a test body may leave behind, even when an ASSERT ended the body early.
class PhoneDashboardTest : public DashboardTest {
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInOwner(QStringLiteral("Test Co"));
    }
    void TearDown() override
    {
        // The print opener set by a test refers to that test's local variables, which are gone by
        // now, so it is dropped before anything else runs.
        DashboardRowActionHooks::openers() = {};
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        CommonSnackbar::closeAll();
        // An empty handler takes out the counting one, which also refers to a local of its test.
        setExitHandlerForTests({});
        DashboardTest::TearDown();
    }
};

// Each publication of the statistics (a commit on sales, purchases, items, ...) loads the
// charts, tables and due bills once; redrawing loads nothing; a saved bill reaches its tab.
TEST_F(PhoneDashboardTest, TheTabsFollowEverySavedBillWithOneLoadPerChange)
{
    MobileDashboard dash;
    dash.resize(390, 844);
    dash.show();
    // The first load must be over before counting starts; otherwise its own publication would be
    // mixed with those of the saved bills.
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<DashboardDataLoaded>(dash.cubit()->state()); }));
    int published = 0;
    QObject::connect(dash.cubit(), &CubitBase::changed, &dash, [&] { ++published; });
    // Loads made so far are the baseline. Only the difference from it is compared with the
    // publications counted from here on.
    const int start = dash.contentLoads();
    EXPECT_GE(start, 1);
    // Two forced redraws, on screen and into a pixmap, then a short run of the event loop, so that
    // a load started by painting would show in the counter.
    dash.repaint();
    (void)dash.grab();
    QTest::qWait(20);
    EXPECT_EQ(dash.contentLoads(), start);
    QTabBar* tabs = dash.tables()->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Invoice (0)"));

    saveSaleBill(250, QStringLiteral("PH-1"));
    // The save reaches the tab through the event loop, so the text is polled for up to three
    // seconds rather than read at once.
    ASSERT_TRUE(waitFor([&] { return tabs->tabText(0) == QStringLiteral("Invoice (1)"); }, 3000)) << tabs->tabText(0).toStdString();
    savePurchaseBill(120, QStringLiteral("PP-1"));
    ASSERT_TRUE(waitFor([&] { return tabs->tabText(2) == QStringLiteral("Purchases (1)"); }, 3000)) << tabs->tabText(2).toStdString();
    // Lets a late publication and its load both arrive, so the two counters are compared at rest.
    QTest::qWait(50);
    // Without this the next check could pass as 0 == 0.
    EXPECT_GT(published, 0);
    EXPECT_EQ(dash.contentLoads() - start, published);

    // The phone charts stand one above the other, with "₹" in the column tips.
    EXPECT_TRUE(dash.charts()->isCompact());
    EXPECT_LT(dash.charts()->width(), 390);
}

TEST(PhoneDashboardTables, MenusFollowTheRightsAndLowStockMarksTheCriticalRows)
{
    // The first flag adds "edit" and the second "duplicate", while "print" and "download" stay
    // with neither. Comparing whole lists also fixes the order of the entries.
    EXPECT_EQ(MobileTabbedDashboardTables::billMenuValues(false, false), (QStringList{QStringLiteral("print"), QStringLiteral("download")}));
    EXPECT_EQ(MobileTabbedDashboardTables::billMenuValues(false, true),
              (QStringList{QStringLiteral("duplicate"), QStringLiteral("print"), QStringLiteral("download")}));
    EXPECT_EQ(MobileTabbedDashboardTables::billMenuValues(true, true),
              (QStringList{QStringLiteral("edit"), QStringLiteral("duplicate"), QStringLiteral("print"), QStringLiteral("download")}));
    // Only both flags off and both on are tried, so these cases do not tell which flag brings
    // "edit" and which "adjust".
    EXPECT_EQ(MobileTabbedDashboardTables::itemMenuValues(false, false), (QStringList{QStringLiteral("detail")}));
    EXPECT_EQ(MobileTabbedDashboardTables::itemMenuValues(true, true),
              (QStringList{QStringLiteral("detail"), QStringLiteral("edit"), QStringLiteral("adjust")}));

    QStringList called;
    MobileTabbedDashboardTables::Handlers h;
    // Only the invoice edit handler is set; each call leaves its id in the list compared at the
    // end.
    h.onInvoiceEdit = [&](const QString& id) { called << QStringLiteral("edit ") + id; };
    MobileTabbedDashboardTables tables(h);
    // Quantities 2 and 3 lie on either side of the critical limit: Rice with 2 is marked, Dal with
    // 3 is not, yet both count in the tab's "(2)".
    tables.setData({}, {LowStockItem{QStringLiteral("i2"), QStringLiteral("Rice"), 2}, LowStockItem{QStringLiteral("i3"), QStringLiteral("Dal"), 3}}, {},
                   {});
    EXPECT_EQ(tables.tabs()->tabText(1), QStringLiteral("Low Stock (2)"));
    QStringList critical;
    for (QWidget* card : tables.findChildren<QWidget*>(QStringLiteral("dashboardRowCard")))
        if (card->property("critical").toBool())
            critical << card->property("rowId").toString();
    EXPECT_EQ(critical, QStringList{QStringLiteral("i2")});
    tables.runInvoiceAction(QStringLiteral("edit"), QStringLiteral("s1"));
    // An action name that is not known must reach no handler, so the list still holds the one
    // "edit s1" entry.
    tables.runInvoiceAction(QStringLiteral("unknown"), QStringLiteral("s1"));
    EXPECT_EQ(called, QStringList{QStringLiteral("edit s1")});
}

// The tabs share the whole width of a 360 or 390 px phone, each at least 48 high, and a tap on
// one shows its list; the cards' menu buttons are touch-sized too.
TEST(PhoneDashboardTables, TheTabsFillThePhonesWidthAndAreTouchSized)
{
    for (int width : {360, 390}) {
        SCOPED_TRACE(width);
        MobileTabbedDashboardTables tables(MobileTabbedDashboardTables::Handlers{});
        // One invoice and one low-stock item give the first two tabs a card each; the third tab
        // gets no rows, which its empty state below relies on.
        tables.setData({RecentInvoice{QStringLiteral("s1"), QStringLiteral("INV-1"), QDateTime::currentDateTime(), 10}},
                       {LowStockItem{QStringLiteral("i2"), QStringLiteral("Rice"), 2}}, {}, {});
        tables.resize(width, 400);
        tables.show();
        QTest::qWait(20);
        QTabBar* tabs = tables.tabs();
        EXPECT_EQ(tabs->mapTo(&tables, QPoint(0, 0)).x(), 0);
        EXPECT_EQ(tabs->width(), width);
        ASSERT_EQ(tabs->count(), 3);
        int covered = 0;
        for (int i = 0; i < 3; ++i) {
            const QRect r = tabs->tabRect(i);
            EXPECT_GE(r.height(), 48) << i;
            // Two pixels are allowed for rounding: at least 118 of 360, or 128 of 390.
            EXPECT_GE(r.width(), width / 3 - 2) << i;
            covered += r.width();
        }
        // Stricter than the check of single tabs: three tabs of 118 px make 354 and would pass
        // there, but at 360 the sum must reach 358.
        EXPECT_GE(covered, width - 2);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_EQ(tables.pages()->currentIndex(), 2);
        EXPECT_TRUE(tables.pages()->currentWidget()->findChild<QWidget*>(QStringLiteral("tabEmptyState"))->isVisible());
        // findChildren also returns the buttons on pages that are not showing, so the cards of the
        // first two tabs are measured although the third is current.
        for (QToolButton* dots : tables.findChildren<QToolButton*>(QStringLiteral("cardMenuButton"))) {
            EXPECT_GE(dots->width(), 48);
            EXPECT_GE(dots->height(), 48);
        }
    }
}

// In every language the period chip, the invoice card's period word, the "Select Period" sheet
// and the month names of the two date captions are English; the card's frame around the word is
// the language's own.
TEST(PhoneRevenueCards, PeriodWordsAndCaptionMonthsAreEnglishInEveryLanguage)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate today = QDate::currentDate();
    struct Period {
        RevenueFilterPeriod period;
        const char* word;
        const char* sheetEntry;
    };
    const Period periods[] = {{RevenueFilterPeriod::day, "Day", "Daily"},
                              {RevenueFilterPeriod::month, "Month", "Monthly"},
                              {RevenueFilterPeriod::year, "Year", "Yearly"}};
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        // The language is shared by the whole process. It is set before the cards are built, and
        // each pass builds new ones.
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        QWidget window;
        window.resize(390, 844);
        auto* cards = new MobileRevenueOverviewCards(&window);
        cards->resize(390, 600);
        window.show();
        for (const Period& p : periods) {
            SCOPED_TRACE(p.word);
            cards->setData(RevenueAnalytics{}, p.period);
            const QString word = QString::fromLatin1(p.word);
            EXPECT_EQ(cards->periodChip()->text(), word + QStringLiteral(" ▾"));
            EXPECT_EQ(cards->invoiceCard()->textLabel()->text(), locFormat("dashAvgPeriodInvoices", {word}));
            // The check above formats its expected text from the same translation, so it would
            // pass even if a language's frame left the word out. This one catches that.
            EXPECT_TRUE(cards->invoiceCard()->textLabel()->text().contains(word));
        }
        auto* today_ = cards->findChild<DashboardFigureCard*>(QStringLiteral("todayRevenueCard"));
        // The expected date is formatted with a fixed English locale, for example "Apr 3, 2026",
        // and not with the language under test.
        EXPECT_EQ(today_->captionLabel()->text(), english.toString(today, QStringLiteral("MMM d, yyyy")));
        auto* month = cards->findChild<DashboardFigureCard*>(QStringLiteral("monthlyRevenueCard"));
        EXPECT_EQ(month->captionLabel()->text(), english.toString(today, QStringLiteral("MMM yyyy")));

        QWidget* sheet = cards->showPeriodSelector();
        QTest::qWait(20);
        for (const Period& p : periods) {
            auto* entry = sheet->findChild<QPushButton*>(QStringLiteral("periodEntry_") + QString::fromLatin1(p.sheetEntry));
            ASSERT_NE(entry, nullptr) << p.sheetEntry;
            EXPECT_TRUE(entry->text().startsWith(QString::fromLatin1(p.sheetEntry)));
        }
        // The title is looked for in the overlays rather than in the returned sheet, so any label
        // of an open overlay may carry it.
        bool titled = false;
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            for (QLabel* l : o->findChildren<QLabel*>())
                titled = titled || l->text() == QStringLiteral("Select Period");
        EXPECT_TRUE(titled);
        // A sheet left open would let the next language find this one's title.
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        QTest::qWait(5);
    }
    // Later tests in the same process expect English texts.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A popup wanted past an edge of its bounds is moved inside, as little as needed; one larger
// than the bounds starts at their top left. Opened from a control, it hangs under the control,
// right-aligned with it near the right edge and above it near the bottom.
TEST(PopupPlacement, APopupStaysInsideTheWindow)
{
    // The bounds reach from x 100 to 460 and from y 50 to 690. A popup 150 wide thus starts at 310
    // at most, and one 200 high at 490 at most.
    const QRect bounds(100, 50, 360, 640);
    EXPECT_EQ(popup_placement::clampedInto({120, 80}, {150, 200}, bounds), QPoint(120, 80));
    EXPECT_EQ(popup_placement::clampedInto({420, 80}, {150, 200}, bounds), QPoint(310, 80));
    EXPECT_EQ(popup_placement::clampedInto({120, 600}, {150, 200}, bounds), QPoint(120, 490));
    EXPECT_EQ(popup_placement::clampedInto({40, 10}, {150, 200}, bounds), QPoint(100, 50));
    EXPECT_EQ(popup_placement::clampedInto({300, 300}, {500, 700}, bounds), QPoint(100, 50));

    QWidget window;
    window.resize(360, 640);
    auto* right = new QToolButton(&window);
    // This control ends at x 356 and y 50. A popup 150 wide starting at its left edge would end at
    // 466, past the window's 360, so it starts at 356 - 150 = 206.
    right->setGeometry(316, 10, 40, 40);
    auto* bottom = new QToolButton(&window);
    // This control covers y 590 to 630. A popup 120 high below it would end at 750, past 640, so
    // it stands above, from 470.
    bottom->setGeometry(10, 590, 40, 40);
    window.show();
    QTest::qWait(20);
    // Expected points are counted from the window's own corner, so they hold wherever the platform
    // puts the window.
    const QRect win = popup_placement::windowRect(right);
    EXPECT_EQ(win.size(), QSize(360, 640));
    const QPoint underRight = popup_placement::besideAnchor(right, {150, 120});
    EXPECT_EQ(underRight, win.topLeft() + QPoint(356 - 150, 50)) << "right-aligned under the dots";
    const QPoint aboveBottom = popup_placement::besideAnchor(bottom, {150, 120});
    EXPECT_EQ(aboveBottom, win.topLeft() + QPoint(10, 590 - 120)) << "above a control at the bottom";
}

// At 360 px the dots of a low-stock card, at the card's right edge, open their menu inside the
// window, not past its right edge.
TEST(PhoneDashboardTables, ACardMenuOpensInsideANarrowWindow)
{
    MobileTabbedDashboardTables tables(MobileTabbedDashboardTables::Handlers{});
    tables.resize(360, 640);
    tables.setData({}, {LowStockItem{QStringLiteral("i2"), QStringLiteral("Rice"), 2}}, {}, {});
    tables.show();
    // Low-stock cards are on the second tab; until it is current their dots are not visible and
    // the search below finds none.
    tables.tabs()->setCurrentIndex(1);
    QTest::qWait(30);
    QToolButton* dots = nullptr;
    for (QToolButton* b : tables.findChildren<QToolButton*>(QStringLiteral("cardMenuButton")))
        if (b->isVisible())
            dots = b;
    ASSERT_TRUE(dots);
    // Makes sure the case is the hard one: with the dots further left, a menu would fit without
    // being moved.
    EXPECT_GT(dots->mapTo(&tables, QPoint(dots->width(), 0)).x(), 300) << "the dots stand at the right edge";
    QTest::mouseClick(dots, Qt::LeftButton);
    QPointer<QMenu> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) && menu->isVisible(); }))
        << "the menu opened";
    // Taken while the menu is up; the checks after closing use this copy. A popup's geometry is in
    // screen coordinates, as the window's rectangle must be for the comparison.
    const QRect menuRect = menu->geometry();
    menu->close();
    const QRect window = popup_placement::windowRect(dots);
    EXPECT_TRUE(window.contains(menuRect)) << "menu " << menuRect.x() << "," << menuRect.y() << " " << menuRect.width() << "x"
                                           << menuRect.height() << " in a window at " << window.x() << "," << window.y();
}

// Printing a purchase says "printed" only after the print was handed over, and a failure is
// told as one; each print renders its own file, no state holder is left behind.
TEST_F(PhoneDashboardTest, APurchasePrintTellsItsOutcome)
{
    const QString id = savePurchaseBill(300, QStringLiteral("PP-9"));
    MobileDashboard dash;
    dash.show();
    // Set inside the print hook, the one moment when a success toast would come too early.
    bool successBeforePrint = false;
    int prints = 0;
    // The hook reads this variable by reference, so assigning to it changes the outcome of the
    // next print.
    BillOutputResult next{BillOutputResult::Kind::failed, {}, QStringLiteral("printer offline")};
    DashboardRowActionHooks::openers().print = [&](QWidget*, bool sale, QString) -> QCoro::Task<BillOutputResult> {
        EXPECT_FALSE(sale);
        ++prints;
        successBeforePrint = successBeforePrint || shownToasts().second;
        co_return next;
    };
    waitForTask(dash.printBill(false, id));
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(shownToasts().first.contains(QStringLiteral("Error printing purchase: printer offline"))) << shownToasts().first.join('|').toStdString();
    EXPECT_FALSE(shownToasts().second);

    // Removes the first print's toasts, so the texts found next belong to the second.
    CommonSnackbar::closeAll();
    next = BillOutputResult{BillOutputResult::Kind::done, {}, {}};
    waitForTask(dash.printBill(false, id));
    EXPECT_FALSE(successBeforePrint);
    EXPECT_TRUE(shownToasts().first.contains(QStringLiteral("Purchase printed successfully")));

    CommonSnackbar::closeAll();
    waitForTask(dash.printBill(false, QStringLiteral("gone")));
    EXPECT_TRUE(shownToasts().first.contains(QStringLiteral("Purchase not found")));
    // The unknown id ended before the hook, so the count stays at the two earlier prints.
    EXPECT_EQ(prints, 2);
}

// Going back from the dashboard asks first; "Exit" closes the window (the program's normal end),
// it does not cut the process off.
TEST_F(PhoneDashboardTest, ExitAsksAndThenClosesTheWindowTheNormalWay)
{
    int exits = 0;
    // Counts calls in place of the real exit, which would end the test program.
    setExitHandlerForTests([&](int) { ++exits; });
    MobileDashboard dash;
    dash.resize(390, 844);
    dash.show();
    // Returns the first open confirmation, or null while there is none. The cast gives both
    // returns the same type, which the lambda's deduced return type needs.
    auto findDialog = [] {
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            if (auto* d = o->findChild<DeleteAlertDialog*>())
                return d;
        return static_cast<DeleteAlertDialog*>(nullptr);
    };
    {
        // The task stays pending until the dialog is answered, so it is kept, the dialog is
        // answered, and only then is the task awaited. Waiting first would never end.
        auto asking = dash.askToExit();
        ASSERT_TRUE(waitFor([&] { return findDialog() != nullptr; }));
        findDialog()->cancel();
        waitForTask(std::move(asking));
    }
    EXPECT_TRUE(dash.isVisible());
    {
        auto asking = dash.askToExit();
        ASSERT_TRUE(waitFor([&] { return findDialog() != nullptr; }));
        findDialog()->confirm();
        waitForTask(std::move(asking));
    }
    EXPECT_FALSE(dash.isVisible());
    // The window is gone, yet neither the exit handler nor an exit request was used.
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(exitRequested());
}

// On a 360 px phone the due-date calendar's month title stands whole between its arrows,
// whatever month the arrows reach ("September 2026", "December 2026").
TEST_F(PhoneDashboardTest, TheCalendarMonthTitleStandsClearOfItsArrowsAt360Px)
{
    MobileDashboard dash;
    dash.resize(360, 640);
    dash.show();
    auto* label = dash.findChild<QLabel*>(QStringLiteral("visibleMonthLabel"));
    auto* prev = dash.findChild<QToolButton*>(QStringLiteral("previousMonthButton"));
    auto* next = dash.findChild<QToolButton*>(QStringLiteral("nextMonthButton"));
    ASSERT_TRUE(label && prev && next);
    QTest::qWait(20);
    // A minimum width above 360 would make the window wider than asked, and the checks below would
    // then measure a larger phone.
    EXPECT_EQ(dash.width(), 360) << "the dashboard asks for no more than the phone's width";
    // Label and arrows may have different parents, so their rectangles are brought into the
    // dashboard's coordinates before they are compared.
    auto rectOf = [&](QWidget* w) { return QRect(w->mapTo(&dash, QPoint(0, 0)), w->size()); };
    QStringList seen;
    // Twelve titles in a row cover every month name, whichever month the calendar starts at.
    for (int step = 0; step < 12; ++step) {
        QTest::qWait(20);
        const QString shown = label->text();
        seen << shown;
        const QRect l = rectOf(label);
        const int textWidth = label->fontMetrics().horizontalAdvance(shown);
        EXPECT_GE(l.width(), textWidth) << shown.toStdString();
        EXPECT_FALSE(l.intersects(rectOf(next))) << shown.toStdString();
        EXPECT_FALSE(l.intersects(rectOf(prev))) << shown.toStdString();
        // QRect::right() is the last pixel inside, so 359 is the largest value that fits.
        EXPECT_LT(rectOf(next).right(), 360) << shown.toStdString() << ": the arrow is past the phone's edge";
        QTest::mouseClick(next, Qt::LeftButton);
    }
    // Finding two given months shows that the arrow really moved the calendar; a title that never
    // changed would pass all the checks in the loop.
    EXPECT_TRUE(seen.join('|').contains(QStringLiteral("December"))) << seen.join('|').toStdString();
    EXPECT_TRUE(seen.join('|').contains(QStringLiteral("September"))) << seen.join('|').toStdString();
}
