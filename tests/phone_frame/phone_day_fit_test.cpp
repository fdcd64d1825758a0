#include "phone_frame/phone_frame_fixture.h"

#include "languages/cut_texts.h"
#include "support/drop_lists.h"

#include "generated/app_localizations.h"
#include "theme/app_theme.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/plain_pick_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>

namespace {

// What of the phone page a shopkeeper could not read or reach: a shown widget that stands past
// the window's right edge, and every text cut (clipped, ended in "…", drawn over another).
QStringList phoneFaults(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->window() != window)
            continue;
        // Inside a scroll area that scrolls sideways a widget may lie beyond the window.
        bool sideways = false;
        for (QWidget* p = w->parentWidget(); p && !sideways; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
                sideways = area->horizontalScrollBar()->maximum() > 0;
        const int right = w->mapTo(window, QPoint(w->width(), 0)).x();
        if (!sideways && right > window->width() + 1)
            out << cut_texts::where(w) + QStringLiteral(" ends at ") + QString::number(right);
    }
    out << cut_texts::find(window, {});
    return out;
}

// The phone pages in the program's own look: its font, palette and style sheet.
class PhoneDayFitTest : public PhoneFrameTest {
protected:
    void SetUp() override
    {
        PhoneFrameTest::SetUp();
        AppTheme::apply();
    }
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        PhoneFrameTest::TearDown();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

private:
    const QString m_sheet = qApp->styleSheet();
    const QPalette m_palette = QApplication::palette();
    const QFont m_font = QApplication::font();
};

} // namespace

// The settings page on a 360 x 640 and a 390 x 844 phone, in the four languages: the language,
// theme, layout and logout buttons stand under the title inside the window, the cards one under
// the other the window's width, no text cut.
TEST_F(PhoneDayFitTest, TheSettingsPageFitsAPhone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/settings"), [&](int width, const char* language) {
        QWidget* logout = nullptr;
        ASSERT_TRUE(waitFor([&] { return (logout = shownChild(app->window(), QStringLiteral("settingsLogoutButton"))) != nullptr; }, 8000));
        QTest::qWait(50);
        for (const char* name : {"settingsLanguageButton", "settingsThemeButton", "settingsLayoutButton", "settingsLogoutButton",
                                 "settingsCardSecurity", "settingsCardShortcuts"}) {
            QWidget* w = shownChild(app->window(), QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            const QRect at(w->mapTo(app->window(), QPoint(0, 0)), w->size());
            EXPECT_GE(at.left(), 0) << name;
            EXPECT_LE(at.right(), width) << name << " ends at " << at.right();
        }
        // The cards stand one under the other.
        QWidget* security = shownChild(app->window(), QStringLiteral("settingsCardSecurity"));
        QWidget* shortcuts = shownChild(app->window(), QStringLiteral("settingsCardShortcuts"));
        EXPECT_GE(shortcuts->mapTo(app->window(), QPoint(0, 0)).y(), security->mapTo(app->window(), QPoint(0, security->height())).y());
        const QStringList faults = phoneFaults(app->window());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        shot(QStringLiteral("phone_settings_%1_%2").arg(QString::fromLatin1(language)).arg(width));
    });
}

// Add Expense on a 360 x 640 and a 390 x 844 phone: the Parent Category list shows each of its
// rows whole inside the window (a finger's height each, "Indirect Expense" not cut in half), and
// a tap on a row chooses it; the payment modes' list low on the form opens inside the window with
// its entries whole.
TEST_F(PhoneDayFitTest, TheParentCategoryListFitsItsRows)
{
    for (auto [id, name, type] : {std::tuple{"bank-1", "State Bank", 1}, std::tuple{"bank-2", "HDFC Current", 1}, std::tuple{"cash-1", "Cash", 2}})
        test_support::seedAccount({.id = QString::fromLatin1(id), .companyId = kCompanyId, .type = type, .name = QString::fromLatin1(name),
                                   .createdAt = kT0});
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    visitOnEveryPhone(QStringLiteral("/expanse"), [&](int width, const char* language) {
        QWidget* add = nullptr;
        ASSERT_TRUE(waitFor([&] { return (add = shownChild(app->window(), QStringLiteral("expenseAddButton"))) != nullptr; }, 8000));
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        SearchableDropdownCore* pick = nullptr;
        ASSERT_TRUE(waitFor([&] {
            pick = qobject_cast<SearchableDropdownCore*>(shownChild(app->window(), QStringLiteral("expenseMainCategory")));
            return pick && pick->lineEdit()->width() > 0;
        })) << "no Parent Category on the expense form";
        QTest::qWait(50);
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            QTest::mouseClick(pick->lineEdit(), Qt::LeftButton, {}, QPoint(20, pick->lineEdit()->height() / 2));
            ASSERT_TRUE(waitFor([&] { return pick->isOpen() && pick->listWidget() && pick->listWidget()->isVisible(); }));
            QTest::qWait(150);
            QListWidget* list = pick->listWidget();
            ASSERT_GE(list->count(), 2) << "the two main categories";
            const QStringList faults = test_support::popupRowFaults(list, app->window());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            shot(QStringLiteral("phone_parent_category_%1_%2_%3").arg(QString::fromLatin1(language)).arg(width).arg(row));
            // A tap on the middle of what shows of the row chooses it.
            const QRect cell = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
            ASSERT_FALSE(cell.isEmpty());
            const QString label = list->item(row)->text();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_TRUE(waitFor([&] { return !pick->isOpen() && pick->currentText() == label && !pick->lineEdit()->hasFocus(); }))
                << "the list shows \"" << pick->currentText().toStdString() << "\" after a tap on \"" << label.toStdString() << "\"";
            // The choice settles (the field gives up its focus) before the next tap.
            QTest::qWait(100);
        }
        // The payment mode's list, low on the form, opens whole inside the window too.
        auto* mode = qobject_cast<AppDropdown*>(shownChild(app->window(), QStringLiteral("expensePaymentMode")));
        ASSERT_TRUE(mode) << "no payment mode on the expense form";
        for (QWidget* p = mode->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(mode, 0, 0);
                break;
            }
        QTest::qWait(50);
        QComboBox* box = mode->comboBox();
        if (box->count() > 1) {
            ASSERT_TRUE(test_support::openList(box));
            QWidget* list = box->view()->window();
            const QRect at(list->mapToGlobal(QPoint(0, 0)), list->size());
            const QRect window(app->window()->mapToGlobal(QPoint(0, 0)), app->window()->size());
            EXPECT_TRUE(window.contains(at)) << "the payment modes stand at " << at.y() << ".." << at.bottom() << " in a window to " << window.bottom();
            const QStringList cut = test_support::cutListEntries(box);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
            test_support::listShot(box, QStringLiteral("phone_expense_modes_%1_%2").arg(QString::fromLatin1(language)).arg(width));
            box->hidePopup();
        }
        // Back to the expense page for the next visit.
        nav()->pop();
        QTest::qWait(50);
    });
}
