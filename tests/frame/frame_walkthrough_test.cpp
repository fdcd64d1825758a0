#include "frame_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "widgets/layouts/route_guard.h"
#include "utils/app_colors.h"
#include "theme/focus_ring.h"
#include "screens/workspace/workspace_screen.h"
#include "widgets/app_header.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/tab_switcher.h"
#include "widgets/layouts/desktop/company_switcher_popup.h"
#include "widgets/layouts/desktop/desktop_menu.h"
#include "widgets/layouts/desktop/desktop_menu_table.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/desktop/desktop_sidebar.h"
#include "widgets/workspace/workspace_launcher.h"
#include "widgets/workspace/workspace_tab_bar.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

DesktopPage* desktopPage(MyApp& app)
{
    return qobject_cast<DesktopPage*>(app.navigator()->currentPage());
}

DesktopMenu* menuOf(MyApp& app)
{
    DesktopPage* page = desktopPage(app);
    return page ? page->sidebar()->menu() : nullptr;
}

// A stand-in editor that reports unsaved input when told to.
class FakeEditor : public WorkspaceTabContent {
public:
    using WorkspaceTabContent::WorkspaceTabContent;
};

} // namespace

TEST_F(FrameTest, TheOwnerSeesTheWholeMenuInEightSections)
{
    signInAsOwner();
    startSignedIn();
    ASSERT_TRUE(waitFor([&] { return menuOf(*app) && menuOf(*app)->permissionsReady(); }));
    EXPECT_EQ(menuOf(*app)->shownRoutes().size(), 22);
    EXPECT_EQ(desktopPage(*app)->sidebar()->companyNameText(), QStringLiteral("Shree Traders"));
    EXPECT_TRUE(app->isHeaderShown());
    shot(QStringLiteral("frame-owner"));
}

// The sidebar shades the page shown and the row the pointer moves over, nothing else: after
// "Items" was opened and the pointer rests on its row, the pages opened next by keyboard show their
// own entry marked and "Items" plain; moving the pointer onto a row shades that row.
TEST_F(FrameTest, TheSidebarShadesThePageShownNotTheRowUnderARestingPointer)
{
    signInAsOwner();
    startSignedIn();
    auto row = [&](int menuIndex) -> QWidget* {
        DesktopMenu* menu = menuOf(*app);
        if (!menu || !menu->permissionsReady())
            return nullptr;
        for (QWidget* w : menu->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")))
            if (w->property("menuIndex").toInt() == menuIndex && w->isVisible())
                return w;
        return nullptr;
    };
    // The colour a row is painted with left of its icon.
    auto shade = [](QWidget* w) { return w->grab().toImage().pixelColor(6, w->height() / 2); };
    QWidget* items = nullptr;
    ASSERT_TRUE(waitFor([&] { return (items = row(2)) != nullptr; }));
    const QPoint restingAt = items->mapToGlobal(items->rect().center());
    QCursor::setPos(restingAt);
    QTest::mouseMove(items);
    app->navigator()->pushReplacementNamed(QStringLiteral("/items"), 2);
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/items") && row(2) && row(2)->property("selected").toBool(); }))
        << app->currentRoute().toStdString() << " " << (row(2) != nullptr);

    for (const char* route : {"/sale-bills", "/warehouse"}) {
        SCOPED_TRACE(route);
        app->navigator()->pushReplacementNamed(QString::fromLatin1(route));
        const int shown = desktopDefaultMenuIndex(QString::fromLatin1(route));
        ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QLatin1String(route) && row(shown) && row(2) && row(4); }));
        QTest::qWait(50);
        ASSERT_EQ(QCursor::pos(), restingAt);
        EXPECT_TRUE(row(shown)->property("selected").toBool());
        EXPECT_FALSE(row(2)->property("selected").toBool());
        EXPECT_EQ(shade(row(2)), shade(row(4))) << "\"Items\" is shaded on " << route;
    }
    // A row the pointer moves onto is shaded.
    QWidget* transactions = row(4);
    const QColor plain = shade(transactions);
    QCursor::setPos(transactions->mapToGlobal(transactions->rect().center()));
    // The offscreen platform turns a test's pointer move into enter and leave only; the move the
    // row hears from a real pointer is given to it as the window system would.
    QTest::mouseMove(transactions);
    QMouseEvent move(QEvent::MouseMove, QPointF(transactions->rect().center()), QPointF(transactions->mapToGlobal(transactions->rect().center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(transactions, &move);
    EXPECT_TRUE(waitFor([&] { return shade(transactions) != plain; })) << "the row under the moving pointer is not shaded";
}

// The party page's tabs and the sidebar agree: the Suppliers tab marks "Suppliers", the Customers
// tab "Customers", whichever entry opened the page.
TEST_F(FrameTest, ThePartyTabShownIsTheEntryTheSidebarMarks)
{
    signInAsOwner();
    startSignedIn();
    app->navigator()->pushReplacementNamed(QStringLiteral("/parties"), 9);
    TabSwitcher* tabs = nullptr;
    ASSERT_TRUE(waitFor([&] {
        tabs = app->mainWindow()->findChild<TabSwitcher*>(QStringLiteral("partyTabs"));
        return tabs && tabs->isVisible() && menuOf(*app) && menuOf(*app)->permissionsReady();
    }));
    auto marked = [&] {
        QList<int> out;
        for (QWidget* w : menuOf(*app)->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")))
            if (w->property("selected").toBool())
                out << w->property("menuIndex").toInt();
        return out;
    };
    struct Step {
        int tab;
        int entry;
    };
    for (const Step& s : {Step{1, 14}, Step{0, 9}, Step{1, 14}}) {
        SCOPED_TRACE(s.entry);
        QTest::mouseClick(tabs->tab(s.tab), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return marked() == QList<int>{s.entry}; })) << marked().size();
        EXPECT_EQ(menuOf(*app)->selectedIndex(), s.entry);
    }
}

TEST_F(FrameTest, AStaffRoleSeesOnlyWhatItMayOpenAndTheRoutesCheckAgain)
{
    seedCompanies();
    seedUser(false, {QStringLiteral("view_item"), QStringLiteral("view_sale_bill")});
    signIn();
    startSignedIn();
    ASSERT_TRUE(waitFor([&] { return menuOf(*app) && menuOf(*app)->permissionsReady(); }));
    EXPECT_EQ(menuOf(*app)->shownRoutes(),
              (QStringList{"/dashboard", "/items", "/sale-bills", "/settings"}));
    shot(QStringLiteral("frame-staff"));
    // A route the menu hides is refused when it is opened another way (a shortcut, a link).
    app->navigator()->pushReplacementNamed(QStringLiteral("/cheque_payments"));
    auto* guard = app->navigator()->currentPage()->findChild<RouteGuard*>();
    ASSERT_TRUE(guard);
    ASSERT_TRUE(waitFor([&] { return guard->isDecided(); }));
    EXPECT_FALSE(guard->isPermitted());
    app->navigator()->pushReplacementNamed(QStringLiteral("/items"));
    guard = app->navigator()->currentPage()->findChild<RouteGuard*>();
    ASSERT_TRUE(waitFor([&] { return guard->isDecided(); }));
    EXPECT_TRUE(guard->isPermitted());
}

TEST_F(FrameTest, ChoosingAnotherCompanyLeadsToItsDashboard)
{
    signInAsOwner();
    startSignedIn();
    app->navigator()->pushReplacementNamed(QStringLiteral("/items"));
    ASSERT_TRUE(waitFor([&] { return desktopPage(*app) && app->currentRoute() == QStringLiteral("/items"); }));
    DesktopSidebar* sidebar = desktopPage(*app)->sidebar();
    sidebar->showCompanyMenu();
    sidebar->showCompanyMenu(); // a second tap opens no second switcher
    EXPECT_EQ(app->mainWindow()->findChildren<CompanySwitcherPopup*>().size(), 1);
    CompanySwitcherPopup* switcher = sidebar->switcher();
    ASSERT_TRUE(switcher);
    QList<QRadioButton*> radios;
    ASSERT_TRUE(waitFor([&] {
        radios = switcher->findChildren<QRadioButton*>(QStringLiteral("companySwitcherRadio"));
        return radios.size() == 2;
    }));
    shot(QStringLiteral("frame-company-switcher"));
    EXPECT_TRUE(radios[0]->isChecked());
    radios[1]->click();
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard") && desktopPage(*app); }));
    EXPECT_EQ(SessionManager::getCompanyId(), QStringLiteral("company-2"));
    EXPECT_EQ(desktopPage(*app)->sidebar()->companyNameText(), QStringLiteral("Ganesh Kirana Stores"));
    EXPECT_TRUE(app->mainWindow()->findChildren<CompanySwitcherPopup*>().isEmpty());
}

TEST_F(FrameTest, ThreeTabsAndADirtyOneClosesOnlyAfterConfirmation)
{
    signInAsOwner();
    QPointer<WorkspaceTabContent> lastEditor;
    WorkspaceContentFactory::install(WorkspaceTabType::sale, [&](const WorkspaceTab&) {
        auto* e = new FakeEditor;
        lastEditor = e;
        return e;
    });
    startSignedIn();
    QWidget* home = app->navigator()->currentPage();
    WorkspaceLauncher::openSaleBill(home);
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == WorkspaceLauncher::saleRoute; }));
    auto* screen = qobject_cast<WorkspaceScreen*>(app->navigator()->currentPage());
    ASSERT_TRUE(screen);
    // Launching from inside the workspace adds tabs without a second route.
    WorkspaceLauncher::openSaleBill(screen);
    WorkspaceLauncher::openSaleBill(screen);
    EXPECT_EQ(app->navigator()->depth(), 2);
    QTest::qWait(20);
    auto cubit = getIt().get<WorkspaceTabsCubit>();
    ASSERT_EQ(cubit->state().saleTabs.size(), 3u);
    const QString dirtyId = cubit->state().saleTabs[1].id;
    emit screen->hostOf(dirtyId)->content()->dirtyChanged(true);
    emit screen->hostOf(dirtyId)->content()->titleChanged(QStringLiteral("Sale: INV-12"));
    QTest::qWait(20);
    shot(QStringLiteral("frame-workspace-tabs"));
    screen->tabBar()->confirmAndClose(dirtyId);
    QTest::qWait(30);
    auto overlays = ModalOverlay::openOverlays(app->mainWindow());
    ASSERT_EQ(overlays.size(), 1);
    shot(QStringLiteral("frame-close-dirty-tab"));
    auto* dialog = overlays[0]->findChild<DeleteAlertDialog*>();
    ASSERT_TRUE(dialog);
    dialog->cancel();
    QTest::qWait(30);
    EXPECT_EQ(cubit->state().saleTabs.size(), 3u);
    screen->tabBar()->confirmAndClose(dirtyId);
    QTest::qWait(30);
    ModalOverlay::openOverlays(app->mainWindow())[0]->findChild<DeleteAlertDialog*>()->confirm();
    ASSERT_TRUE(waitFor([&] { return cubit->state().saleTabs.size() == 2u; }));
    // A clean tab closes at once; the last one takes the workspace away.
    screen->tabBar()->confirmAndClose(cubit->state().saleTabs[0].id);
    screen->tabBar()->confirmAndClose(cubit->state().saleTabs[0].id);
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard") || app->navigator()->depth() == 1; }));
    EXPECT_EQ(app->navigator()->depth(), 1);
    WorkspaceContentFactory::install(WorkspaceTabType::sale, {});
}

// Ctrl+Shift+S is the window's way to the sale bills and, inside an editor, the editor's
// "Save & New". In an editor tab the editor's own action runs and the page stays; on the
// dashboard the keys are the window's shortcut again.
TEST_F(FrameTest, InsideAnEditorItsOwnShortcutWinsOverTheWindowsSameKeys)
{
    signInAsOwner();
    startSignedIn();
    app->mainWindow()->activateWindow();
    WorkspaceLauncher::openSaleBill(app->navigator()->currentPage());
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == WorkspaceLauncher::saleRoute; }));
    DocumentEditorFrame* frame = nullptr;
    ASSERT_TRUE(waitFor([&] { return (frame = app->navigator()->currentPage()->findChild<DocumentEditorFrame*>()) && frame->isVisible(); }));
    QSignalSpy saves(frame, &DocumentEditorFrame::saveRequested);
    frame->setFocus();
    QTest::qWait(20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return saves.size() == 1; })) << "the editor's Save & New did not run";
    EXPECT_TRUE(saves.at(0).at(0).toBool());
    QTest::qWait(50);
    EXPECT_EQ(app->currentRoute(), WorkspaceLauncher::saleRoute);

    // Without an editor around the focus the same keys are the window's again.
    app->navigator()->pushReplacementNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard") && desktopPage(*app); }));
    auto* windowKeys = app->mainWindow()->findChild<QShortcut*>(QStringLiteral("shortcut/sale-bills6"));
    ASSERT_TRUE(windowKeys);
    QSignalSpy navigations(windowKeys, &QShortcut::activated);
    QSignalSpy ambiguous(windowKeys, &QShortcut::activatedAmbiguously);
    QTest::keyClick(app->mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(ambiguous.size(), 0);
}

// Going elsewhere from the workspace drops its tabs' editors: with unsaved input in a tab the
// menu's way out asks first, and "Cancel" keeps the workspace and the tab; clean tabs go at once.
TEST_F(FrameTest, LeavingTheWorkspaceWithUnsavedInputAsksFirst)
{
    signInAsOwner();
    WorkspaceContentFactory::install(WorkspaceTabType::sale, [&](const WorkspaceTab&) { return new FakeEditor; });
    startSignedIn();
    WorkspaceLauncher::openSaleBill(app->navigator()->currentPage());
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == WorkspaceLauncher::saleRoute; }));
    auto* screen = qobject_cast<WorkspaceScreen*>(app->navigator()->currentPage());
    ASSERT_TRUE(screen);
    WorkspaceLauncher::openSaleBill(screen);
    auto cubit = getIt().get<WorkspaceTabsCubit>();
    ASSERT_TRUE(waitFor([&] { return cubit->state().saleTabs.size() == 2u; }));
    const QString dirtyId = cubit->state().saleTabs[0].id;
    emit screen->hostOf(dirtyId)->content()->dirtyChanged(true);
    QTest::qWait(20);

    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "cancel");
        QCoro::Task<bool> going = app->navigator()->maybePushReplacementNamed(QStringLiteral("/dashboard"));
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitFor([&] { return (box = screen->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog"))) && box->isVisible(); }));
        EXPECT_EQ(cubit->state().activeSaleTabId, dirtyId) << "the tab with the input is shown while asking";
        for (QAbstractButton* b : box->buttons())
            if (b->text() == (leave ? loc("saleEdLeave") : loc("cancel")))
                QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(waitForTask(std::move(going)), leave);
        if (!leave) {
            EXPECT_EQ(app->navigator()->currentPage(), static_cast<QWidget*>(screen));
            EXPECT_EQ(cubit->state().saleTabs.size(), 2u);
        }
    }
    EXPECT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }));
    WorkspaceContentFactory::install(WorkspaceTabType::sale, {});
}

// Walking the Sale Bills page with Tab, every control that takes the focus shows it plainly: a
// button, a pick list or a check box by the ring in the theme's colour around it, a text field by
// its border in that colour; "Sync Now" and "Check Updates" of the header alike.
TEST_F(FrameTest, EveryTabStopOfTheSaleBillsPageShowsTheFocus)
{
    signInAsOwner();
    startSignedIn();
    app->navigator()->pushReplacementNamed(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/sale-bills") && menuOf(*app) && menuOf(*app)->permissionsReady(); }));
    QTest::qWait(100);
    app->mainWindow()->activateWindow();
    QWidget* start = app->mainWindow()->findChild<QWidget*>(QStringLiteral("appHeaderSyncButton"));
    ASSERT_TRUE(start);
    start->setFocus(Qt::TabFocusReason);
    const QColor primary = AppColors::primaryBlue;
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    QStringList seen, unmarked;
    QList<QWidget*> visited;
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        const QString name = focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName();
        if (visited.contains(focus))
            break;
        visited << focus;
        seen << name;
        QTest::qWait(10);
        bool marked = false;
        if (FocusRing::marks(focus)) {
            marked = FocusRing::markedWidget() == focus && FocusRing::ringWidget()
                     && near(FocusRing::ringWidget()->grab().toImage().pixelColor(FocusRing::ringWidget()->width() / 2, 0), primary);
        } else {
            const QImage img = focus->grab().toImage();
            marked = near(img.pixelColor(img.width() / 2, 0), primary);
        }
        if (!marked)
            unmarked << name;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_GE(seen.size(), 9) << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("appHeaderUpdateButton"))) << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unmarked.isEmpty()) << "no plain focus mark on " << unmarked.join(QStringLiteral(", ")).toStdString();
    shot(QStringLiteral("sale-bills-focus"));
}

// Opened through the sidebar, Payment In is the one entry marked: "Sale Bill", opened before it
// two rows up, is neither marked nor shaded, whichever way the pointer went.
TEST_F(FrameTest, PaymentInOpenedFromTheSidebarIsTheOnlyEntryMarked)
{
    signInAsOwner();
    startSignedIn();
    app->mainWindow()->resize(1366, 768);
    auto row = [&](int menuIndex) -> QWidget* {
        DesktopMenu* menu = menuOf(*app);
        if (!menu || !menu->permissionsReady())
            return nullptr;
        for (QWidget* w : menu->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")))
            if (w->property("menuIndex").toInt() == menuIndex && w->isVisible())
                return w;
        return nullptr;
    };
    auto marked = [&] {
        QList<int> out;
        if (DesktopMenu* menu = menuOf(*app))
            for (QWidget* w : menu->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")))
                if (w->isVisible() && w->property("selected").toBool())
                    out << w->property("menuIndex").toInt();
        return out;
    };
    auto shade = [](QWidget* w) { return w->grab().toImage().pixelColor(6, w->height() / 2); };
    // Taps an entry: the pointer onto its row, then the row's tap.
    auto tapEntry = [&](int menuIndex, const QString& route) {
        QWidget* r = nullptr;
        EXPECT_TRUE(waitFor([&] { return (r = row(menuIndex)) != nullptr; }));
        if (!r)
            return;
        // The row in sight in the sidebar's scrolling list, as a user scrolls to it.
        if (auto* scroll = menuOf(*app)->findChild<QScrollArea*>(QStringLiteral("desktopMenuScroll")))
            scroll->ensureWidgetVisible(r);
        QTest::qWait(20);
        const QPointF at(r->rect().center());
        QCursor::setPos(r->mapToGlobal(at.toPoint()));
        QTest::mouseMove(r);
        // The pointer rests on the row; the row's tap goes to the menu as a click's release does.
        QMouseEvent move(QEvent::MouseMove, at, r->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(r, &move);
        menuOf(*app)->handleMenuTap(route, menuIndex, false);
        // A page opened from the menu carries its route's name (the menu's fade route has none).
        const auto shownRoute = [&] {
            QWidget* page = app->navigator()->currentPage();
            return page ? page->property("routeName").toString() : QString();
        };
        EXPECT_TRUE(waitFor([&] { return shownRoute() == route && row(menuIndex) && marked() == QList<int>{menuIndex}; }))
            << shownRoute().toStdString() << " marks " << marked().size();
    };
    tapEntry(6, QStringLiteral("/sale-bills"));
    tapEntry(8, QStringLiteral("/payment-in"));
    QTest::qWait(100);
    EXPECT_EQ(marked(), QList<int>{8});
    EXPECT_EQ(menuOf(*app)->selectedIndex(), 8);
    ASSERT_TRUE(row(6) && row(7));
    EXPECT_EQ(shade(row(6)), shade(row(7))) << "\"Sale Bill\" is shaded on Payment In";
    shot(QStringLiteral("frame-payment-in-marked"));
}
