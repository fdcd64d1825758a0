#include "phone_frame_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "generated/app_localizations.h"
#include "app/app_routes.h"
#include "widgets/layouts/route_guard.h"
#include "screens/company/mobile/company_screen_mobile.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "screens/workspace/workspace_screen.h"
#include "support/unsaved_question.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"
#include "widgets/workspace/workspace_launcher.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

// A workspace tab's stand-in editor that reports unsaved input when told to.
class PhoneDirtyEditor : public WorkspaceTabContent {
public:
    using WorkspaceTabContent::WorkspaceTabContent;
};

// The frame's own buttons (bars and bottom menu) that are shown.
QList<QAbstractButton*> frameButtons(MobilePage* page)
{
    QList<QAbstractButton*> out;
    for (QWidget* bar : {static_cast<QWidget*>(page->appBar()), static_cast<QWidget*>(page->innerBar()),
                         static_cast<QWidget*>(page->bottomNav())}) {
        if (!bar)
            continue;
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
            if (b->isVisible())
                out << b;
    }
    return out;
}

void pressKey(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target) << "nothing has the focus";
    QTest::keyClick(target, key);
}

} // namespace

// Every route of the table opens in the phone frame of a 390 x 844 window: no desktop header or
// sidebar, a page no wider than the window (wide desktop content scrolls sideways inside it),
// the bottom menu's four destinations as main pages, everything else as an inner page with its
// title, and every button of the bars at least 48 x 48.
TEST_F(PhoneFrameTest, EveryRouteOpensInThePhoneFrameWithinTheWindowWidth)
{
    startPhone();
    EXPECT_FALSE(app->isHeaderShown());
    for (const QString& name : AppRoutes::routeNames()) {
        if (AppRoutes::headerlessRoutes().contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        nav()->pushNamedAndRemoveUntilEmpty(name);
        QTest::qWait(30);
        MobilePage* p = page();
        ASSERT_TRUE(p) << "not a phone page";
        EXPECT_FALSE(p->findChild<DesktopPage*>());
        EXPECT_EQ(p->isMainPage(), AppMenu::indexOfRoute(name) >= 0);
        if (!p->isMainPage())
            EXPECT_FALSE(p->innerBar()->titleLabel()->text().isEmpty());
        EXPECT_EQ(app->mainWindow()->width(), 390);
        EXPECT_LE(p->geometry().right(), app->mainWindow()->width() - 1);
        EXPECT_LE(p->minimumSizeHint().width(), 390) << "the page asks for no more than the window";
        EXPECT_LE(p->scrollArea()->viewport()->width(), 390);
        for (QAbstractButton* b : frameButtons(p)) {
            EXPECT_GE(b->width(), 48) << b->objectName().toStdString();
            EXPECT_GE(b->height(), 48) << b->objectName().toStdString();
        }
        EXPECT_FALSE(app->isHeaderShown());
    }
}

// The dashboard's bars: the company name on top, five cells below with Dashboard marked; "Items"
// replaces the page (nothing to go back to) with its own entry marked; the plus button opens the
// quick-create menu and leaves the page and the mark as they were.
TEST_F(PhoneFrameTest, TheBottomMenuReplacesThePageAndThePlusOpensQuickCreate)
{
    startPhone();
    MobilePage* dash = page();
    ASSERT_TRUE(dash->isMainPage());
    EXPECT_EQ(dash->appBar()->companyNameText(), QStringLiteral("Shree Traders"));
    AppMenu* menu = dash->bottomNav()->menu();
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(static_cast<NavItem*>(menu->button(0))->isSelected(), true);
    EXPECT_EQ(menu->button(1)->text(), QStringLiteral("Items"));
    EXPECT_EQ(menu->button(3)->text(), QStringLiteral("Parties"));
    EXPECT_EQ(menu->button(4)->text(), QStringLiteral("More"));
    shot(QStringLiteral("phone-dashboard"));

    QTest::mouseClick(menu->button(2), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChildren<BlurryFullScreenPopup*>().isEmpty(); }));
    EXPECT_EQ(page(), dash);
    EXPECT_EQ(menu->currentIndex(), 0);
    // On a phone it offers the two bills, one above the other, each a touch target.
    auto* popup = app->mainWindow()->findChildren<BlurryFullScreenPopup*>().first();
    QStringList offered;
    for (QPushButton* b : popup->findChildren<QPushButton*>())
        if (b->objectName().startsWith(QLatin1String("quickCreate_"))) {
            offered << b->objectName();
            EXPECT_GE(b->minimumHeight(), 48);
            EXPECT_LE(b->minimumWidth(), 390 - 48);
        }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("quickCreate_sale"), QStringLiteral("quickCreate_purchase")}));
    shot(QStringLiteral("phone-quick-create"));
    app->mainWindow()->findChildren<BlurryFullScreenPopup*>().first()->closePopup();
    ASSERT_TRUE(waitFor([&] { return app->mainWindow()->findChildren<BlurryFullScreenPopup*>().isEmpty(); }));

    QTest::mouseClick(menu->button(1), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page() && page() != dash; }));
    EXPECT_EQ(page()->property("routeName").toString(), QStringLiteral("/items"));
    EXPECT_EQ(page()->bottomNav()->menu()->currentIndex(), 1);
    EXPECT_EQ(nav()->depth(), 1);
}

// Escape and the Back key step back from an inner page; an inner page with nothing below gives
// way to the dashboard; on the dashboard itself they do nothing.
TEST_F(PhoneFrameTest, EscapeAndTheBackKeyGoBack)
{
    startPhone();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(int(key));
        nav()->pushNamed(QStringLiteral("/units"));
        ASSERT_TRUE(waitFor([&] { return page() && !page()->isMainPage() && page()->isVisible(); }));
        EXPECT_TRUE(page()->innerBar()->backButton()->isVisible());
        QTest::qWait(20);
        pressKey(key);
        ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage() && nav()->depth() == 1; }));
    }
    // The back arrow does the same.
    nav()->pushNamed(QStringLiteral("/theme_settings"));
    ASSERT_TRUE(waitFor([&] { return page() && !page()->isMainPage() && page()->isVisible(); }));
    QTest::mouseClick(page()->innerBar()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage() && nav()->depth() == 1; }));

    nav()->pushReplacementNamed(QStringLiteral("/expanse"));
    ASSERT_TRUE(waitFor([&] { return page() && !page()->isMainPage() && page()->isVisible(); }));
    EXPECT_TRUE(page()->innerBar()->backButton()->isVisible()) << "no inner page is a dead end";
    QTest::qWait(20);
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return page() && page()->property("routeName").toString() == QStringLiteral("/dashboard"); }));

    MobilePage* dash = page();
    QTest::qWait(20);
    pressKey(Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(page(), dash);
    EXPECT_EQ(nav()->depth(), 1);
}

// The company sheet slides up along the bottom edge; Escape closes it and changes nothing;
// picking the other company drops every page and opens its dashboard with nothing below it.
TEST_F(PhoneFrameTest, PickingACompanyInTheSheetOpensItsDashboard)
{
    startPhone();
    nav()->pushNamed(QStringLiteral("/units"));
    nav()->pushNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage() && nav()->depth() == 3; }));
    MobileAppBar* bar = page()->appBar();
    QTest::mouseClick(bar->titleButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->companySheet());
    ModalOverlay* sheet = bar->companySheet();
    QList<QToolButton*> marks;
    ASSERT_TRUE(waitFor([&] {
        marks = sheet->findChildren<QToolButton*>(QStringLiteral("companyMobileSelect"));
        return marks.size() == 2;
    }));
    QTest::qWait(300); // the slide
    EXPECT_EQ(sheet->panel()->geometry().bottom(), app->mainWindow()->height() - 1);
    EXPECT_EQ(sheet->panel()->width(), app->mainWindow()->width());
    EXPECT_EQ(sheet->findChild<CompanyScreenMobile*>()->height(), 300);
    EXPECT_TRUE(marks[0]->isChecked());
    for (QToolButton* m : marks) {
        EXPECT_GE(m->width(), 48);
        EXPECT_GE(m->height(), 48);
    }
    shot(QStringLiteral("phone-company-sheet"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !bar->companySheet(); }));
    EXPECT_EQ(SessionManager::getCompanyId(), kCompanyId);
    EXPECT_EQ(nav()->depth(), 3);

    QTest::mouseClick(bar->titleButton(), Qt::LeftButton);
    sheet = bar->companySheet();
    ASSERT_TRUE(waitFor([&] {
        marks = sheet->findChildren<QToolButton*>(QStringLiteral("companyMobileSelect"));
        return marks.size() == 2;
    }));
    QTest::mouseClick(marks[1], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return SessionManager::getCompanyId() == QStringLiteral("company-2") && page() && nav()->depth() == 1; }));
    EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty());
    EXPECT_EQ(page()->property("routeName").toString(), QStringLiteral("/dashboard"));
    EXPECT_EQ(page()->appBar()->companyNameText(), QStringLiteral("Ganesh Kirana Stores"));
}

// A company picked while a bill holds unsaved input: the bill asks first. "Cancel" keeps the
// company, the bill and the open sheet; leaving switches and drops it. On the phone the bill is
// the phone sale editor (no tabs).
TEST_F(PhoneFrameTest, PickingACompanyAsksAboutUnsavedInputFirst)
{
    startPhone();
    WorkspaceLauncher::openSaleBill(page());
    CreateSaleOrderScreenMobile* screen = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QWidget* top = nav()->currentPage();
        return top && (screen = top->findChild<CreateSaleOrderScreenMobile*>()) && screen->isReady();
    }));
    EXPECT_TRUE(getIt().get<WorkspaceTabsCubit>()->state().saleTabs.empty()) << "no tabs on the phone";
    EXPECT_EQ(nav()->currentPage()->findChild<WorkspaceScreen*>(), nullptr);
    screen->cubit()->paymentRowsChanged({PaymentRow(QString(), QStringLiteral("10"))});
    ASSERT_TRUE(screen->cubit()->hasUnsavedData());
    QTest::qWait(20);
    nav()->pushNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage() && nav()->depth() == 3; }));
    MobileAppBar* bar = page()->appBar();

    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "cancel");
        const QList<QToolButton*> marks = companyMarks(bar);
        ASSERT_EQ(marks.size(), 2);
        QTest::mouseClick(marks[1], Qt::LeftButton);
        QWidget* box = nullptr;
        ASSERT_TRUE(waitFor([&] { return (box = shownUnsavedQuestion(screen)) != nullptr; }));
        EXPECT_EQ(SessionManager::getCompanyId(), kCompanyId) << "nothing switched while asking";
        ASSERT_TRUE(answerUnsavedQuestion(box, leave));
        if (!leave) {
            QTest::qWait(100);
            EXPECT_EQ(SessionManager::getCompanyId(), kCompanyId);
            EXPECT_EQ(nav()->depth(), 3);
            EXPECT_TRUE(screen->cubit()->hasUnsavedData()) << "the bill keeps its input";
            EXPECT_TRUE(bar->companySheet()) << "the sheet stays open";
        }
    }
    ASSERT_TRUE(waitFor([&] { return SessionManager::getCompanyId() == QStringLiteral("company-2") && nav()->depth() == 1 && page(); }));
    EXPECT_EQ(page()->property("routeName").toString(), QStringLiteral("/dashboard"));
}

// Without a forced layout the window's width decides: at 599 the page on top is built again as
// its phone twin (no header), at 600 as the desktop page with the sidebar and the header.
TEST_F(PhoneFrameTest, CrossingSixHundredPixelsRebuildsThePageAsItsTwin)
{
    startPhone(QString(), QSize(1000, 700));
    nav()->pushReplacementNamed(QStringLiteral("/items"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<DesktopPage*>(nav()->currentPage()) && app->currentRoute() == QStringLiteral("/items"); }));
    EXPECT_TRUE(app->isHeaderShown());
    app->mainWindow()->resize(599, 700);
    ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage(); }));
    EXPECT_EQ(page()->property("routeName").toString(), QStringLiteral("/items"));
    EXPECT_EQ(page()->bottomNav()->menu()->currentIndex(), 1);
    EXPECT_FALSE(app->isHeaderShown());
    app->mainWindow()->resize(600, 700);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<DesktopPage*>(nav()->currentPage()); }));
    EXPECT_EQ(nav()->currentPage()->property("routeName").toString(), QStringLiteral("/items"));
    EXPECT_TRUE(app->isHeaderShown());
}

// A page with unsaved input is built again only when it may be left: "Cancel" keeps it (in its
// desktop form) when the window narrows.
TEST_F(PhoneFrameTest, AGuardedPageKeepsItsLayoutWhenItMayNotBeLeft)
{
    WorkspaceContentFactory::install(WorkspaceTabType::sale, [](const WorkspaceTab&) { return new PhoneDirtyEditor; });
    startPhone(QString(), QSize(1000, 700));
    WorkspaceLauncher::openSaleBill(nav()->currentPage());
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == WorkspaceLauncher::saleRoute; }));
    auto* screen = qobject_cast<WorkspaceScreen*>(nav()->currentPage());
    ASSERT_TRUE(screen);
    auto cubit = getIt().get<WorkspaceTabsCubit>();
    ASSERT_TRUE(waitFor([&] { return cubit->state().saleTabs.size() == 1u; }));
    emit screen->hostOf(cubit->state().saleTabs[0].id)->content()->dirtyChanged(true);
    QTest::qWait(20);
    app->mainWindow()->resize(500, 700);
    QWidget* box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = shownUnsavedQuestion(screen)) != nullptr; }));
    ASSERT_TRUE(answerUnsavedQuestion(box, false));
    QTest::qWait(300);
    EXPECT_EQ(nav()->currentPage(), static_cast<QWidget*>(screen));
    EXPECT_EQ(cubit->state().saleTabs.size(), 1u);
    WorkspaceContentFactory::install(WorkspaceTabType::sale, {});
}

// A phone screen installed for a route is taken in the phone layout, inside the route's
// permission guard and the phone frame.
TEST_F(PhoneFrameTest, APhoneScreenOfARouteStandsUnderTheSameGuard)
{
    AppRoutes::installPhonePage(QStringLiteral("/bank"), [](const QVariant&) {
        auto* l = new QLabel(QStringLiteral("phone bank"));
        l->setObjectName(QStringLiteral("phoneBankScreen"));
        return l;
    });
    startPhone();
    nav()->pushNamed(QStringLiteral("/bank"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<QLabel*>(QStringLiteral("phoneBankScreen")); }));
    EXPECT_TRUE(page()->findChild<RouteGuard*>());
    AppRoutes::installPhonePage(QStringLiteral("/bank"), {});
}

// The bottom menu stays while the pages above it change; a language change names its items in the
// new language at once, on the page that is shown.
TEST_F(PhoneFrameTest, TheBottomMenuFollowsALanguageChange)
{
    startPhone();
    struct Restore {
        ~Restore() { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    } restore;
    AppMenu* menu = page()->bottomNav()->menu();
    EXPECT_EQ(menu->button(4)->text(), QStringLiteral("More"));
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    QTest::qWait(10);
    for (int i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_NE(menu->button(i)->text(), QString());
        EXPECT_FALSE(QStringList({QStringLiteral("Dashboard"), QStringLiteral("Items"), QStringLiteral("Parties"), QStringLiteral("More")})
                         .contains(menu->button(i)->text()))
            << menu->button(i)->text().toStdString();
    }
    EXPECT_EQ(menu->button(4)->text(), loc("phoneMenuMore"));
}
