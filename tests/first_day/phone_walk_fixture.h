#pragma once

// A new install on a 360 x 640 phone driven by taps and typing alone, each page it passes checked
// for targets a finger can hit.

#include "first_day/first_day_fixture.h"

#include "db/app_database.h"
#include "db/sql_value.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "utils/utills.h"
#include "support/touch_targets.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>

#include <QCalendarWidget>
#include <QPointer>
#include <QComboBox>
#include <QDialogButtonBox>

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace phone_walk {

const QString kPhone = QStringLiteral("9876543210");
const QString kRice = QStringLiteral("Basmati Rice 1kg");
const QString kRiceCode = QStringLiteral("8901234567890");
constexpr QSize kPhoneWindow(360, 640);

// A new install on a 360 x 640 phone, run with taps and typing alone: sign-up, a bank account,
// an item, two parties, a sale bill with a scanned code, a purchase bill with a batch, a payment
// in linked over the bill's balance, the bank renamed, the lists and back to the dashboard. Every
// page it passes is checked for targets a finger can hit, and at the end what the database holds
// is checked against figures worked out by hand.
class PhoneWalk : public FirstDayTest {
protected:
    // The controls of the window shown now, each at least 48 x 48 and whole inside the window,
    // but those let off below; a picture of the page as `name`.
    void checkPage(const QString& name)
    {
        // A sheet sliding in or a page fading in is looked at where it comes to rest.
        auto moving = [&] {
            QStringList out;
            // What moves or fades a widget; a badge's endless pulse moves nothing.
            for (const QPropertyAnimation* a : app->window()->findChildren<QPropertyAnimation*>())
                if (a->state() == QAbstractAnimation::Running)
                    out << QString::fromLatin1(a->parent()->metaObject()->className()) + QLatin1Char(' ') + a->parent()->objectName();
            return out;
        };
        EXPECT_TRUE(waitFor([&] { return moving().isEmpty(); })) << name.toStdString() << ": still moving: " << moving().join(QStringLiteral(", ")).toStdString();
        shot(QStringLiteral("phone-") + name);
        // A page still laying itself out (a card that grew, a field's room given late) is
        // waited for; what stays wrong is reported.
        QStringList faults;
        waitFor([&] {
            faults = test_support::touchTargetFaults(app->window(), [](const QWidget* w) { return letOff(w); });
            return faults.isEmpty();
        }, 3000);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(app->window()->size(), kPhoneWindow) << name.toStdString();
        if (alsoOnPage)
            alsoOnPage(name);
    }
    // What a walk looks at on every page besides the targets.
    std::function<void(const QString&)> alsoOnPage;
    // The controls not held to the finger's size, and why.
    static bool letOff(const QWidget* w)
    {
        Q_UNUSED(w);
        return false;
    }

    // Clicks the entry `index` of the bottom menu.
    void bottomMenu(int index, const QString& route)
    {
        QWidget* entry = waitForWidget([index]() -> QWidget* {
            return index == 2 ? shown("appMenuPlus") : shown(QStringLiteral("appMenuItem%1").arg(index));
        });
        ASSERT_NE(entry, nullptr) << "no bottom menu entry " << index;
        click(entry);
        if (!route.isEmpty())
            ASSERT_TRUE(waitFor([&] { return routeName() == route; })) << "at " << routeName().toStdString();
    }
    // The back arrow of the page bar.
    void back()
    {
        QWidget* arrow = waitForWidget([] { return shown("internalPageAppBarBack"); });
        ASSERT_NE(arrow, nullptr) << "no back arrow";
        click(arrow);
    }

    // A tap into the phone pick list, `search` typed, and a tap on the row whose label starts
    // with `label`.
    static void pickOnPhone(SearchableDropdownMobileCore* list, const QString& search, const QString& label)
    {
        ASSERT_NE(list, nullptr);
        click(list->lineEdit());
        ASSERT_TRUE(waitFor([&] { return focused() == list->lineEdit(); })) << describe(focused());
        type(search);
        int at = -1;
        ASSERT_TRUE(waitFor([&] {
            const QStringList labels = list->shownLabels();
            at = -1;
            for (int i = 0; i < labels.size() && at < 0; ++i)
                if (labels[i].startsWith(label))
                    at = i;
            return list->isOpen() && at >= 0 && list->listWidget() && list->listWidget()->isVisible();
        })) << "no " << label.toStdString() << " among " << list->shownLabels().join(QStringLiteral(", ")).toStdString();
        QListWidget* rows = list->listWidget();
        // An "Add New" row may come first.
        const int first = rows->count() > 0 && rows->item(0)->data(Qt::UserRole).toInt() == -1 ? 1 : 0;
        QListWidgetItem* row = rows->item(at + first);
        rows->scrollToItem(row);
        QTest::qWait(20);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(row).center());
        ASSERT_TRUE(waitFor([&] { return list->currentText().startsWith(label); })) << list->currentText().toStdString();
        // The list closes; a choice may move the focus on.
        ASSERT_TRUE(waitFor([&] { return !list->isOpen(); }));
        QTest::qWait(50);
    }
    // Clicks into a field and types `text` over what it holds.
    static void retype(QWidget* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        QWidget* edit = field;
        if (auto* f = qobject_cast<CommonTextField*>(field))
            edit = f->editor();
        click(edit);
        ASSERT_TRUE(waitFor([&] { return focused() == edit; })) << describe(focused());
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    // Adds a party on the open tab with the form's name and GSTIN (the GSTIN names the state).
    void addParty(const QString& name, const QString& gstin)
    {
        clickShown("partyAddButton");
        ASSERT_TRUE(waitFor([&] { return shown("addPartyScreenMobile") != nullptr; })) << "no phone party form";
        typeInto("partyName", name);
        typeInto("partyGstin", gstin);
        checkPage(QStringLiteral("10-party-form-") + name.section(QLatin1Char(' '), 0, 0).toLower());
        clickShown("partySave");
        ASSERT_TRUE(waitFor([&] { return !shown("addPartyScreenMobile"); }, 10000)) << "the party form stayed open for " << name.toStdString();
        checkPage(QStringLiteral("11-parties-") + name.section(QLatin1Char(' '), 0, 0).toLower());
    }

    // Opens the calendar with a tap on `opener`, turns to the month of `day` with taps on the
    // month arrows, taps `day` (whole in sight, a finger's size) and OK.
    void tapDay(QWidget* opener, const QDate& day)
    {
        ASSERT_NE(opener, nullptr);
        click(opener);
        QPointer<QDialog> dialog = waitForWidget([] { return shown<QDialog>("datePickerDialog"); });
        ASSERT_NE(dialog, nullptr) << "no calendar";
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        ASSERT_NE(calendar, nullptr);
        for (int guard = 0; guard < 24 && QDate(calendar->yearShown(), calendar->monthShown(), 1) != QDate(day.year(), day.month(), 1); ++guard) {
            const bool back = QDate(calendar->yearShown(), calendar->monthShown(), 1) > day;
            click(calendar->findChild<QToolButton*>(QString::fromLatin1(back ? "qt_calendar_prevmonth" : "qt_calendar_nextmonth")));
        }
        ASSERT_EQ(QDate(calendar->yearShown(), calendar->monthShown(), 1), QDate(day.year(), day.month(), 1));
        auto* days = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        // The day's cell: the figure after the month's 1st, row by row.
        QModelIndex cell;
        bool inMonth = false;
        for (int row = 0; row < days->model()->rowCount() && !cell.isValid(); ++row)
            for (int col = 0; col < days->model()->columnCount() && !cell.isValid(); ++col) {
                const QModelIndex i = days->model()->index(row, col);
                bool number = false;
                const int figure = i.data().toInt(&number);
                inMonth = inMonth || (number && figure == 1);
                if (inMonth && number && figure == day.day())
                    cell = i;
            }
        ASSERT_TRUE(cell.isValid()) << "no " << day.day() << " in the calendar";
        const QRect at = days->visualRect(cell);
        const QRect onScreen(days->viewport()->mapToGlobal(at.topLeft()), at.size());
        const QRect window(app->window()->mapToGlobal(QPoint(0, 0)), app->window()->size());
        EXPECT_TRUE(days->viewport()->rect().contains(at) && window.contains(onScreen))
            << "the " << day.day() << " lies at " << onScreen.x() << "," << onScreen.y() << " out of sight";
        EXPECT_GE(at.width(), 48);
        EXPECT_GE(at.height(), 48);
        shot(QStringLiteral("calendar-") + day.toString(Qt::ISODate), dialog);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, at.center());
        QTest::qWait(30);
        EXPECT_EQ(calendar->selectedDate(), day);
        if (dialog && dialog->isVisible())
            click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
        app->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->window()));
    }
    // A day after the 20th and not after today: the 25th of this month, else of the last.
    static QDate lateDay()
    {
        const QDate today = QDate::currentDate();
        const QDate month = today.day() >= 25 ? today : today.addMonths(-1);
        return QDate(month.year(), month.month(), 25);
    }

    static std::vector<db::ResultRow> select(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        return getIt().get<AppDatabase>()->customSelect(sql, args);
    }
};

} // namespace phone_walk
