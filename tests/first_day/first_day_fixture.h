#pragma once

#include "wire/wire_fixture.h"

#include "app/my_app.h"
#include "platform/file_dialogs.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/qt_file_dialogs.h"
#include "widgets/layouts/desktop/desktop_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A new install of the program against the in-process stand-in, started as main starts it (the
// sign-in hooks, the real file dialogs) with nothing stored: no session, no language, no company.
// The test drives the one main window as a user does and reads what it shows.
class FirstDayTest : public WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        AuthScreens::installAuthStartHooks();
        FileDialogs::install(&m_fileDialogs);
    }

    void TearDown() override
    {
        FileDialogs::install(nullptr);
        CommonSnackbar::closeAll();
        app.reset();
        QTest::qWait(10);
        WireTest::TearDown();
    }

    void startFresh()
    {
        app = std::make_unique<MyApp>();
        app->start();
        app->window()->showNormal();
        app->window()->resize(1366, 768);
        app->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->window()));
    }

    // The picture of the window (or of a dialog window) when ORVANE_SCREENSHOT_DIR names a folder;
    // side panels have finished sliding in.
    void shot(const QString& name, QWidget* of = nullptr)
    {
        const QString dir = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
        if (dir.isEmpty() || !app)
            return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        (of ? of : app->window())->grab().save(QDir(dir).filePath(QStringLiteral("first-day-") + name + QStringLiteral(".png")));
    }

    QWidget* page() const { return app ? app->navigator()->currentPage() : nullptr; }
    // The route of the page shown (a side bar entry replaces the page without a new route name).
    QString routeName() const { return page() ? page()->property("routeName").toString() : QString(); }

    // A shown widget of type T named `name` anywhere in the program's windows (pages, side panels,
    // dialogs); the last one made when there are several.
    template <typename T = QWidget>
    static T* shown(const QString& name)
    {
        T* found = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* t = qobject_cast<T*>(w))
                    found = t;
        return found;
    }
    template <typename T = QWidget>
    static T* shown(const char* name)
    {
        return shown<T>(QString::fromLatin1(name));
    }
    template <typename T>
    static T* shownOfType()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }
    // Waits for `find` to give a widget and gives it (null after `ms`).
    template <typename F>
    static auto waitForWidget(F find, int ms = 8000) -> decltype(find())
    {
        decltype(find()) w = nullptr;
        waitFor([&] { return (w = find()) != nullptr; }, ms);
        return w;
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // "gridQty < gridRow < orderItemTable" for failure messages.
    static std::string describe(const QWidget* w)
    {
        if (!w)
            return "nothing";
        QStringList names;
        for (const QWidget* p = w; p && names.size() < 4; p = p->parentWidget())
            names << (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        return names.join(QStringLiteral(" < ")).toStdString();
    }

    // Keys go to whatever has the focus, as the keyboard sends them.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* f = focused();
        ASSERT_NE(f, nullptr) << "no widget has the focus";
        QTest::keyClick(f, k, modifiers);
        QTest::qWait(15);
    }
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* f = focused();
            ASSERT_NE(f, nullptr) << "the focus left while typing " << text.toStdString();
            QTest::keyClicks(f, QString(c));
            QTest::qWait(5);
        }
    }
    // Presses Tab until `target` has the focus; false when it does not within `limit` presses.
    static bool tabTo(const QWidget* target, int limit = 40)
    {
        for (int i = 0; i < limit && focused() != target; ++i) {
            if (!focused())
                return false;
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::qWait(10);
        }
        return focused() == target;
    }

    // A click as the mouse gives it, after the widget was scrolled into view.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QPointer<QWidget> w(widget);
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p); scroll && scroll->widget() && scroll->widget()->isAncestorOf(w))
                scroll->ensureWidgetVisible(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QTest::qWait(15);
    }
    // A click on a check box's square.
    static void clickCheck(QCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
        QTest::qWait(15);
    }
    // Clicks the shown widget of that name; a list that redraws meanwhile gives a new one.
    static void clickShown(const char* name)
    {
        QPointer<QWidget> w = waitForWidget([name] { return shown(name); });
        ASSERT_TRUE(w) << "nothing named " << name << " is shown";
        // A list redrawn meanwhile (a sync marks its rows) has a new one: the newest is clicked.
        QTest::qWait(20);
        if (!w)
            w = waitForWidget([name] { return shown(name); });
        ASSERT_TRUE(w) << "nothing named " << name << " is shown";
        click(w);
    }
    // Clicks into a text field and types `text` after what it holds.
    static void typeInto(QWidget* field, const QString& text)
    {
        ASSERT_NE(field, nullptr);
        QWidget* edit = field;
        if (auto* f = qobject_cast<CommonTextField*>(field))
            edit = f->editor();
        click(edit);
        edit->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(edit->hasFocus()) << describe(edit);
        QTest::keyClicks(edit, text);
        QTest::qWait(10);
    }
    static void typeInto(const char* name, const QString& text)
    {
        QWidget* w = shown(name);
        ASSERT_NE(w, nullptr) << name;
        typeInto(w, text);
    }

    // Types `search` into a pick list and takes, with Down and Enter, the first option shown whose
    // label starts with `label`.
    static void pick(SearchableDropdownCore* list, const QString& search, const QString& label)
    {
        ASSERT_NE(list, nullptr);
        typeInto(list->lineEdit(), search);
        int at = -1;
        ASSERT_TRUE(waitFor([&] {
            const QStringList shownLabels = list->shownLabels();
            for (int i = 0; i < shownLabels.size() && at < 0; ++i)
                if (shownLabels[i].startsWith(label))
                    at = i;
            return list->isOpen() && at >= 0;
        })) << "no " << label.toStdString() << " among " << list->shownLabels().join(QStringLiteral(", ")).toStdString();
        for (int i = 0; i <= at; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(list->currentText().startsWith(label)) << list->currentText().toStdString();
    }

    // Clicks a date field, picks `day` in the calendar that opens and presses OK.
    static void pickDate(CommonDatePickerField* field, const QDate& day)
    {
        ASSERT_NE(field, nullptr);
        click(field->lineEdit());
        QPointer<QDialog> dialog = waitForWidget([] { return shown<QDialog>("datePickerDialog"); });
        ASSERT_NE(dialog, nullptr) << "no calendar";
        dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"))->setSelectedDate(day);
        click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
        // A window manager gives the activation back to the window under a closed dialog; the
        // offscreen platform has none.
        field->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
        ASSERT_EQ(field->lineEdit()->text(), CommonDatePickerField::dateText(QDateTime(day, QTime(0, 0))));
    }

    // The side bar's entry of the menu index, clicked.
    void openMenu(int menuIndex, const QString& route)
    {
        QWidget* entry = waitForWidget([&]() -> QWidget* {
            for (QWidget* w : page() ? page()->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")) : QList<QWidget*>())
                if (w->property("menuIndex").toInt() == menuIndex)
                    return w;
            return nullptr;
        });
        ASSERT_NE(entry, nullptr) << "no menu entry " << menuIndex;
        click(entry);
        ASSERT_TRUE(waitFor([&] { return routeName() == route; })) << "at " << routeName().toStdString();
    }

    // Runs `answer` inside the next modal dialog once it is shown (a dialog's own event loop
    // runs while it is open, so the test answers it from within).
    static void whenModalShows(const char* name, std::function<void(QWidget*)> answer)
    {
        // The timer that runs the poll owns it; the poll only knows itself weakly.
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weak = poll;
        *poll = [weak, name = QString::fromLatin1(name), answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name || !modal->isVisible()) {
                if (auto again = weak.lock())
                    QTimer::singleShot(20, [again] { (*again)(); });
                return;
            }
            answer(modal);
        };
        QTimer::singleShot(20, [poll] { (*poll)(); });
    }

    std::unique_ptr<MyApp> app;

private:
    QtFileDialogs m_fileDialogs;
};
