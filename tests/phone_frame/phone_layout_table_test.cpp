#include "phone_frame_fixture.h"

#include "app/app_routes.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The buttons a finger has to hit on a phone page: the bars', the bottom menu's, and every
// button of a screen built for the phone (desktop screens shown in the frame until their phone
// screens come are not made for touch). The little buttons inside fields (clear, spin arrows)
// and scroll bars are the toolkit's and not counted.
QList<QAbstractButton*> touchButtons(MobilePage* page, bool phoneScreen)
{
    QList<QWidget*> roots;
    for (QWidget* w : {static_cast<QWidget*>(page->appBar()), static_cast<QWidget*>(page->innerBar()),
                       static_cast<QWidget*>(page->bottomNav())})
        if (w)
            roots << w;
    if (phoneScreen)
        roots << page->content();
    QList<QAbstractButton*> out;
    for (QWidget* root : roots)
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            bool toolkit = false;
            for (QWidget* p = b->parentWidget(); p && p != root; p = p->parentWidget())
                if (qobject_cast<QLineEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QScrollBar*>(p))
                    toolkit = true;
            if (!toolkit)
                out << b;
        }
    return out;
}

struct RouteRow {
    QString route;
    QString kind; // "main" or "inner"
    int pageWidth = 0;
    int contentMinimum = 0;
    QStringList smallButtons;
};

class PhoneLayoutTableTest : public PhoneFrameTest, public ::testing::WithParamInterface<QSize> {};

} // namespace

// Every route of the table, at each phone size: a phone page (main for the bottom menu's four
// destinations, titled inner otherwise) no wider than the window, asking for no more width than
// the window has, and every button a finger must hit at least 48 x 48. The rows that fail are
// printed as one table.
TEST_P(PhoneLayoutTableTest, EveryRouteFitsAndItsButtonsAreTouchSized)
{
    const QSize size = GetParam();
    startPhone(QStringLiteral("phone"), size);
    ASSERT_EQ(app->mainWindow()->width(), size.width());
    std::vector<RouteRow> bad;
    int checked = 0;
    for (const QString& name : AppRoutes::routeNames()) {
        if (AppRoutes::headerlessRoutes().contains(name))
            continue;
        nav()->pushNamedAndRemoveUntilEmpty(name);
        QTest::qWait(30);
        MobilePage* p = page();
        RouteRow row;
        row.route = name;
        if (!p) {
            row.kind = QStringLiteral("not a phone page");
            bad.push_back(row);
            continue;
        }
        ++checked;
        row.kind = p->isMainPage() ? QStringLiteral("main") : QStringLiteral("inner");
        row.pageWidth = p->width();
        row.contentMinimum = p->minimumSizeHint().width();
        const bool phoneScreen = p->property("phoneScreen").toBool();
        for (QAbstractButton* b : touchButtons(p, phoneScreen))
            if (b->width() < 48 || b->height() < 48)
                row.smallButtons << QStringLiteral("%1 %2x%3").arg(b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName())
                                        .arg(b->width())
                                        .arg(b->height());
        const bool rightKind = p->isMainPage() == (AppMenu::indexOfRoute(name) >= 0);
        const bool titled = p->isMainPage() || !p->innerBar()->titleLabel()->text().isEmpty();
        if (!rightKind || !titled || row.pageWidth > size.width() || row.contentMinimum > size.width() || !row.smallButtons.isEmpty()
            || p->mapTo(app->mainWindow(), QPoint(p->width(), 0)).x() > size.width())
            bad.push_back(row);
    }
    int expected = 0;
    for (const QString& name : AppRoutes::routeNames())
        expected += AppRoutes::headerlessRoutes().contains(name) ? 0 : 1;
    EXPECT_GT(expected, 30);
    EXPECT_EQ(checked, expected) << "every route gave a phone page";
    QString table;
    for (const RouteRow& r : bad)
        table += QStringLiteral("%1 | %2 | page %3 | asks %4 | %5\n")
                     .arg(r.route, -32)
                     .arg(r.kind, -6)
                     .arg(r.pageWidth)
                     .arg(r.contentMinimum)
                     .arg(r.smallButtons.join(QStringLiteral(", ")));
    EXPECT_TRUE(bad.empty()) << "route | kind | width | minimum | buttons under 48 x 48\n" << table.toStdString();
}

// The phone's sheets and menus are touch-sized too: the company sheet's rows and the quick-create
// choices, within the window.
TEST_P(PhoneLayoutTableTest, SheetsAndTheQuickCreateMenuAreTouchSized)
{
    const QSize size = GetParam();
    startPhone(QStringLiteral("phone"), size);
    MobileAppBar* bar = page()->appBar();
    QTest::mouseClick(bar->titleButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return bar->companySheet() && bar->companySheet()->findChildren<QToolButton*>(QStringLiteral("companyMobileSelect")).size() == 2; }));
    ModalOverlay* sheet = bar->companySheet();
    shot(QStringLiteral("phone-company-sheet-%1x%2").arg(size.width()).arg(size.height()));
    EXPECT_LE(sheet->panel()->geometry().right(), size.width() - 1);
    for (QToolButton* b : sheet->findChildren<QToolButton*>(QStringLiteral("companyMobileSelect")))
        EXPECT_GE(b->height(), 48);
    sheet->closeWith();
    ASSERT_TRUE(waitFor([&] { return !bar->companySheet(); }));

    QTest::mouseClick(page()->bottomNav()->menu()->button(2), Qt::LeftButton);
    BlurryFullScreenPopup* popup = nullptr;
    ASSERT_TRUE(waitFor([&] {
        const auto all = app->mainWindow()->findChildren<BlurryFullScreenPopup*>();
        popup = all.isEmpty() ? nullptr : all.first();
        return popup != nullptr;
    }));
    QTest::qWait(400);
    shot(QStringLiteral("phone-quick-create-%1x%2").arg(size.width()).arg(size.height()));
    for (QPushButton* b : popup->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->height(), 48);
        EXPECT_GE(b->width(), 48);
        const QRect inWindow(b->mapTo(app->mainWindow(), QPoint(0, 0)), b->size());
        EXPECT_GE(inWindow.left(), 0);
        EXPECT_LE(inWindow.right(), size.width() - 1);
    }
    popup->closePopup();
    ASSERT_TRUE(waitFor([&] { return app->mainWindow()->findChildren<BlurryFullScreenPopup*>().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PhoneLayoutTableTest, ::testing::Values(QSize(390, 844), QSize(360, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
