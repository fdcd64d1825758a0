#include "phone_frame_fixture.h"

#include "generated/app_localizations.h"
#include "support/touch_targets.h"
#include "widgets/common/common_snackbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// A scroll gesture of `notches` wheel steps (up when above 0) over the middle of `w`, given to
// what lies on top at that point as the window system gives it.
void scrollOver(QWidget* w, int notches)
{
    QWidget* window = w->window();
    const QPoint inWindow = w->mapTo(window, w->rect().center());
    QWidget* top = window->childAt(inWindow);
    ASSERT_TRUE(top) << "nothing under the gesture at " << inWindow.x() << "," << inWindow.y() << " in " << window->width() << "x" << window->height();
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPointF at = top->mapFrom(window, inWindow);
        QWheelEvent e(at, top->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(top, &e);
        QTest::qWait(10);
    }
}

// The scroll bar of the page area `w` stands in.
QScrollBar* pageScrollOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w) && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    return nullptr;
}

} // namespace

// On a 360 px phone a scroll gesture over the dashboard's tab bar moves the page, never the tab
// shown; over the sign-up's industry type, even after a finger chose one, it moves the form and
// the choice stays.
TEST_F(PhoneFrameTest, AScrollGestureOverATabBarOrAPickListScrollsThePhonePage)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    ASSERT_TRUE(page());
    auto* tabs = qobject_cast<QTabBar*>(waitFor([&] { return shownChild(app->mainWindow(), QStringLiteral("dashboardTabs")) != nullptr; })
                                            ? shownChild(app->mainWindow(), QStringLiteral("dashboardTabs"))
                                            : nullptr);
    ASSERT_TRUE(tabs) << "no tab bar on the phone dashboard";
    QScrollBar* dashboardScroll = pageScrollOf(tabs);
    ASSERT_TRUE(dashboardScroll) << "the phone dashboard does not scroll";
    // The page scrolled on until the tab bar stands near the top of the view; the second tab shown.
    dashboardScroll->setValue(dashboardScroll->maximum());
    for (auto* area : app->mainWindow()->findChildren<QScrollArea*>())
        if (area->verticalScrollBar() == dashboardScroll)
            area->ensureWidgetVisible(tabs);
    QTest::qWait(20);
    ASSERT_GT(dashboardScroll->value(), 0) << "the tab bar is in view without scrolling";
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    const int before = dashboardScroll->value();
    ASSERT_NO_FATAL_FAILURE(scrollOver(tabs, 2));
    EXPECT_EQ(tabs->currentIndex(), 1) << "the gesture switched the tab";
    EXPECT_LT(dashboardScroll->value(), before) << "the gesture did not move the page";

    // The sign-up form: the industry type chosen with a tap and the keys, then a gesture over it.
    nav()->pushNamed(QStringLiteral("/registration"));
    QComboBox* industry = nullptr;
    ASSERT_TRUE(waitFor([&] {
        industry = qobject_cast<QComboBox*>(shownChild(app->mainWindow(), QStringLiteral("industryType")));
        return industry && industry->count() > 2;
    }, 15000)) << "no industry types on the phone sign-up";
    QScrollBar* formScroll = pageScrollOf(industry);
    ASSERT_TRUE(formScroll) << "the phone sign-up form does not scroll";
    // The form scrolled on until the box stands near the top of the view.
    for (auto* area : app->mainWindow()->findChildren<QScrollArea*>())
        if (area->verticalScrollBar() == formScroll)
            formScroll->setValue(std::min(formScroll->maximum(), std::max(0, industry->mapTo(area->widget(), QPoint(0, 0)).y() - 40)));
    QTest::qWait(20);
    QTest::mouseClick(industry, Qt::LeftButton);
    QAbstractItemView* list = industry->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); })) << "the industry list did not open";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
    ASSERT_TRUE(industry->hasFocus()) << "the box the finger chose in keeps the focus";
    const QString chosen = industry->currentText();
    ASSERT_FALSE(chosen.isEmpty());
    ASSERT_GT(formScroll->value(), 0) << "the industry type is in view without scrolling";
    const int formBefore = formScroll->value();
    ASSERT_NO_FATAL_FAILURE(scrollOver(industry, 1));
    EXPECT_EQ(industry->currentText(), chosen) << "the gesture changed the industry type";
    EXPECT_LT(formScroll->value(), formBefore) << "the gesture did not move the form";
}

// A toast on a phone belongs to the page it came up over: saving a bank account shows "saved"
// over the accounts list, and once the user goes on to another page (back, then the sale bills)
// no toast lies over that page's controls, its search field the first.
TEST_F(PhoneFrameTest, AToastStaysOffThePageTheUserGoesToNext)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    auto tap = [&](const char* name) {
        QWidget* w = nullptr;
        EXPECT_TRUE(waitFor([&] { return (w = shownChild(app->mainWindow(), QString::fromLatin1(name))) != nullptr; })) << "no " << name;
        if (!w)
            return false;
        for (auto* s : app->mainWindow()->findChildren<QScrollArea*>())
            if (s->widget() && s->widget()->isAncestorOf(w))
                s->ensureWidgetVisible(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QTest::qWait(15);
        return true;
    };
    // The controls of the page shown that a toast lies over.
    auto covered = [&] {
        QStringList out;
        ToastOverlay* toasts = CommonSnackbar::overlay();
        if (!toasts || !toasts->isVisible())
            return out;
        QWidget* window = app->mainWindow();
        for (ToastCard* card : toasts->toasts()) {
            const QRect at(card->mapTo(window, QPoint(0, 0)), card->size());
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisible() && test_support::isTouchControl(w) && !toasts->isAncestorOf(w)
                    && QRect(w->mapTo(window, QPoint(0, 0)), w->size()).intersects(at))
                    out << test_support::describeControl(w, window);
        }
        return out;
    };

    ASSERT_TRUE(tap("appMenuItem4"));
    ASSERT_TRUE(tap("moreAccounts"));
    ASSERT_TRUE(tap("bankAddButton"));
    QLineEdit* name = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QWidget* field = shownChild(app->mainWindow(), QStringLiteral("bankName"));
        name = field ? field->findChild<QLineEdit*>() : nullptr;
        return name && name->isVisible();
    })) << "no bank form";
    QTest::mouseClick(name, Qt::LeftButton);
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("State Bank"));
    ASSERT_TRUE(tap("accountSave"));
    ToastOverlay* toasts = nullptr;
    ASSERT_TRUE(waitFor([&] {
        toasts = CommonSnackbar::overlay();
        return toasts && toasts->isVisible() && !toasts->toasts().isEmpty() && !shownChild(app->mainWindow(), QStringLiteral("addBankScreenMobile"))
               && shownChild(app->mainWindow(), QStringLiteral("bankCard"));
    }, 10000)) << "no saved toast over the accounts list";
    const QPointer<ToastCard> saved = toasts->toasts().first();
    EXPECT_EQ(saved->kind(), ToastCard::Kind::success) << saved->message().toStdString();

    // Back from the accounts list, at once.
    QWidget* accounts = page();
    ASSERT_TRUE(tap("internalPageAppBarBack"));
    ASSERT_TRUE(waitFor([&] { return page() != accounts; })) << "the back arrow left the accounts list shown";
    EXPECT_TRUE(covered().isEmpty()) << "after going back the toast lies over:\n" << covered().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(tap("appMenuItem4"));
    ASSERT_TRUE(tap("moreSaleBill"));
    QWidget* search = nullptr;
    ASSERT_TRUE(waitFor([&] { return (search = shownChild(app->mainWindow(), QStringLiteral("saleSearch"))) != nullptr; }))
        << "no search on the phone sale bills";
    EXPECT_TRUE(covered().isEmpty()) << "on the sale bills a toast lies over:\n" << covered().join(QLatin1Char('\n')).toStdString();
    CommonSnackbar::closeAll();
}

namespace {

// The width a line edit gives its hint before it cuts it with "…".
int hintRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins();
    // The line edit keeps 2 px on each side of its text.
    return contents.width() - 4;
}

} // namespace

// The phone party lists on a 360 x 640 and a 390 x 844 phone, in the four languages: the search field's
// hint reads whole ("Search customers...", "Search suppliers..."), and every control of the page
// is a finger's size and inside the window.
TEST_F(PhoneFrameTest, ThePartySearchHintReadsWholeOnAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/parties"), [&](int width, const char* language) {
        for (const int tab : {0, 1}) {
            SCOPED_TRACE(tab);
            if (tab == 1) {
                QWidget* suppliers = shownChild(app->mainWindow(), QStringLiteral("tab_1"));
                ASSERT_TRUE(suppliers) << "no supplier tab";
                QTest::mouseClick(suppliers, Qt::LeftButton, {}, suppliers->rect().center());
            }
            QLineEdit* search = nullptr;
            ASSERT_TRUE(waitFor([&] {
                search = qobject_cast<QLineEdit*>(shownChild(app->mainWindow(), QStringLiteral("partySearch")));
                return search && search->width() > 0;
            })) << "no party search";
            QTest::qWait(30);
            const QString hint = search->placeholderText();
            EXPECT_EQ(hint, loc(tab == 0 ? "msSearchCustomers" : "msSearchSuppliers"));
            EXPECT_LE(search->fontMetrics().horizontalAdvance(hint), hintRoom(search))
                << "\"" << hint.toStdString() << "\" is cut in a field of " << search->width();
            const QStringList faults = test_support::touchTargetFaults(app->mainWindow());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            shot(QStringLiteral("phone_parties_%1_%2_%3").arg(QString::fromLatin1(language)).arg(tab).arg(width));
        }
    });
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The item list on a 360 x 640 and a 390 x 844 phone, in the four languages: the row of buttons over the
// list (generate barcode, add item, more) and the search above it lie inside the window, each a
// finger's size.
TEST_F(PhoneFrameTest, TheItemListsButtonsFitAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/items"), [&](int width, const char* language) {
        QWidget* add = nullptr;
        ASSERT_TRUE(waitFor([&] { return (add = shownChild(app->mainWindow(), QStringLiteral("addItemButton"))) != nullptr; }))
            << "no add button on the item list";
        QTest::qWait(50);
        for (const char* name : {"generateBarcodeButton", "addItemButton", "itemsMoreButton"}) {
            QWidget* b = shownChild(app->mainWindow(), QString::fromLatin1(name));
            ASSERT_TRUE(b) << name;
            const QRect at(b->mapTo(app->mainWindow(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(app->mainWindow()->rect().contains(at)) << name << " at " << at.x() << ".." << at.right();
            if (auto* push = qobject_cast<QPushButton*>(b))
                EXPECT_LE(push->fontMetrics().horizontalAdvance(push->text()), push->width()) << name << " cuts its text";
        }
        const QStringList faults = test_support::touchTargetFaults(app->mainWindow());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        shot(QStringLiteral("phone_items_%1_%2").arg(QString::fromLatin1(language)).arg(width));
    });
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The expense page on a 360 x 640 phone: the categories stand above the expenses, both inside the
// window with "Add Expense"; the form it opens is a phone page with one back arrow and its title in
// the page's bar.
TEST_F(PhoneFrameTest, TheExpensePageAndItsFormFitAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    nav()->pushNamed(QStringLiteral("/expanse"));
    QWidget* add = nullptr;
    ASSERT_TRUE(waitFor([&] { return (add = shownChild(app->mainWindow(), QStringLiteral("expenseAddButton"))) != nullptr; }, 8000))
        << "no \"Add Expense\" on the expense page";
    QTest::qWait(50);
    for (const char* name : {"expenseCategoryPane", "expensePane", "expenseAddButton"}) {
        QWidget* w = shownChild(app->mainWindow(), QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        const QRect at(w->mapTo(app->mainWindow(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(app->mainWindow()->rect().contains(at)) << name << " at " << at.x() << ".." << at.right();
    }
    shot(QStringLiteral("phone_expenses_360"));
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    QWidget* form = nullptr;
    ASSERT_TRUE(waitFor([&] { return (form = shownChild(app->mainWindow(), QStringLiteral("addExpanseScreen"))) != nullptr; }));
    QTest::qWait(50);
    int backs = 0;
    for (QAbstractButton* b : app->mainWindow()->findChildren<QAbstractButton*>())
        if (b->isVisible()
            && (b->objectName().contains(QLatin1String("back"), Qt::CaseInsensitive) || b->accessibleName() == QLatin1String("Back")))
            ++backs;
    EXPECT_EQ(backs, 1) << "back arrows shown";
    QWidget* heading = form->findChild<QWidget*>(QStringLiteral("pageTitle"));
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->isVisible()) << "the form says its title beside the page's own";
    const QRect at(form->mapTo(app->mainWindow(), QPoint(0, 0)), form->size());
    EXPECT_TRUE(app->mainWindow()->rect().contains(at));
    shot(QStringLiteral("phone_expense_form_360"));
}
