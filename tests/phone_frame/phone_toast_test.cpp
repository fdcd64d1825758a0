#include "phone_frame/phone_frame_fixture.h"

#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_picker_helper.h"
#include "utils/startup_wait.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QMenu>
#include <QDialog>
#include <QTableView>

// On a phone a toast never lies over the page's top bar: the bar's back arrow and its actions
// (an editor's Save) stay where a finger finds them, and a tap on them reaches them, with an
// error toast showing on a 360 px phone.
TEST_F(PhoneFrameTest, ToastsLeaveThePhoneBarAndItsActionsFree)
{
    {
        startPhone(QStringLiteral("phone"), QSize(360, 640));
        WorkspaceLauncher::openPurchaseBill(page());
        ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<CreatePurchaseOrderScreenMobile*>() && page()->innerBar(); }, 10000));
        InternalPageAppBar* bar = page()->innerBar();
        ASSERT_TRUE(waitFor([&] { return bar->isVisible() && bar->height() > 0; }));
        CommonSnackbar::showError(QStringLiteral("Amount cannot exceed transaction balance"));
        CommonSnackbar::showError(QStringLiteral("Sync failed"));
        ToastOverlay* toasts = CommonSnackbar::overlay();
        ASSERT_TRUE(toasts);
        ASSERT_TRUE(waitFor([&] { return toasts->isVisible() && toasts->toasts().size() == 2; }));
        QWidget* window = app->mainWindow();
        shot(QStringLiteral("phone-toasts-below-the-bar-360"));
        const QRect barRect(bar->mapTo(window, QPoint(0, 0)), bar->size());
        const QRect toastRect(toasts->mapTo(window, QPoint(0, 0)), toasts->size());
        EXPECT_FALSE(barRect.intersects(toastRect)) << "bar " << barRect.y() << "+" << barRect.height() << ", toasts from " << toastRect.y();
        EXPECT_TRUE(window->rect().contains(toastRect));
        // A tap at the centre of any button of the bar lands on the bar, never on a toast.
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            QWidget* hit = window->childAt(b->mapTo(window, b->rect().center()));
            ASSERT_TRUE(hit) << b->objectName().toStdString();
            EXPECT_FALSE(hit == toasts || toasts->isAncestorOf(hit)) << b->objectName().toStdString() << " is covered by a toast";
            EXPECT_TRUE(hit == bar || bar->isAncestorOf(hit)) << b->objectName().toStdString();
        }
        CommonSnackbar::closeAll();
    }
}

// On a phone every day of the date picker is a finger's target, 48 x 48 or more, and the picker
// stays inside a 360 x 640 window.
TEST_F(PhoneFrameTest, DatePickerDaysAreTouchSizedOnAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    QCoro::Task<std::optional<QDate>> picking =
        DatePickerHelper::instance().showCustomDatePicker(page(), QDate(2026, 12, 18), QDate(2000, 1, 1), QDate(2100, 1, 1));
    QTableView* days = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto* calendar = app->mainWindow()->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        days = calendar ? calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
        return days && days->isVisible() && days->height() > 0;
    }));
    QDialog* dialog = qobject_cast<QDialog*>(days->window());
    ASSERT_TRUE(dialog);
    for (int r = 1; r < days->model()->rowCount(); ++r)
        EXPECT_GE(days->rowHeight(r), 48) << "row " << r;
    for (int c = 0; c < days->model()->columnCount(); ++c)
        EXPECT_GE(days->columnWidth(c), 48) << "column " << c;
    const QRect inWindow(dialog->mapToGlobal(QPoint(0, 0)) - app->mainWindow()->mapToGlobal(QPoint(0, 0)), dialog->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), app->mainWindow()->size()).contains(inWindow))
        << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
    dialog->reject();
    EXPECT_FALSE(waitForTask(std::move(picking)).has_value());
}

// On a phone the rows of pop-up menus (a card's ⋮ menu) and of drop-down lists (industry type,
// expiry choices, the filter's periods) are 48 px high or more.
TEST_F(PhoneFrameTest, PopUpListRowsAreTouchSizedOnAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    QWidget* host = page();
    ASSERT_TRUE(host);
    auto* menu = new QMenu(host);
    for (const char* text : {"Edit", "Share", "Delete"})
        menu->addAction(QString::fromLatin1(text));
    menu->popup(host->mapToGlobal(QPoint(20, 80)));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    for (QAction* a : menu->actions())
        EXPECT_GE(menu->actionGeometry(a).height(), 48) << a->text().toStdString();
    menu->close();

    auto* combo = new QComboBox(host);
    combo->addItems({QStringLiteral("Today"), QStringLiteral("This Week"), QStringLiteral("This Month"), QStringLiteral("This Year")});
    combo->show();
    combo->showPopup();
    ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
    for (int r = 0; r < combo->count(); ++r)
        EXPECT_GE(combo->view()->visualRect(combo->model()->index(r, 0)).height(), 48) << combo->itemText(r).toStdString();
    // The first entry is in view when the list opens.
    EXPECT_TRUE(combo->view()->viewport()->rect().contains(combo->view()->visualRect(combo->model()->index(0, 0)).topLeft()));
    combo->hidePopup();
    delete combo;
    delete menu;
}
