#pragma once

#include "wire/wire_fixture.h"

#include "app/my_app.h"
#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/qt_file_dialogs.h"
#include "widgets/layouts/desktop/desktop_menu.h"
#include "support/qstring_print.h"
#include "support/shop_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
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
        tapsMustLand = false;
        FileDialogs::install(nullptr);
        CommonSnackbar::closeAll();
        app.reset();
        QTest::qWait(10);
        qunsetenv("ORVANE_LAYOUT");
        qunsetenv("ORVANE_WINDOW_SIZE");
        LayoutMode::instance().setWindowWidth(-1);
        LayoutMode::instance().reload();
        // A day walked in another language leaves the texts in English for the tests after it.
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        WireTest::TearDown();
    }

    // The program started as on a new install, in a window of `size`; a window narrower than a
    // phone's limit shows the phone layout from its first page on (the window opens at that size).
    void startFresh(QSize size = QSize(1366, 768))
    {
        if (size.width() < LayoutMode::kPhoneBelow) {
            qputenv("ORVANE_LAYOUT", "phone");
            qputenv("ORVANE_WINDOW_SIZE", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toUtf8());
            LayoutMode::instance().reload();
        }
        app = std::make_unique<MyApp>();
        app->start();
        app->mainWindow()->showNormal();
        app->mainWindow()->resize(size);
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    }

    // A new install's first steps, by clicks and typing: the language `language` (English unless
    // told), then sign-up as `name` of `company` with its GSTIN and address, a retail shop, the
    // terms agreed, the code the stand-in sent typed in; ends on the dashboard, signed in. Each page
    // is seen as `<prefix>language` and so on.
    void signUp(const QString& name, const QString& phone, const QString& company, const QString& gstin, const QString& address,
                const QString& prefix, const char* language = "en")
    {
        const QString tile = QStringLiteral("languageTile_") + QString::fromLatin1(language);
        QWidget* chosen = waitForWidget([&] { return shown(tile); }, 15000);
        ASSERT_NE(chosen, nullptr) << "no language choice on a new install";
        pageSeen(prefix + QStringLiteral("language"));
        click(chosen);
        click(shown("languageDoneButton"));
        ASSERT_TRUE(waitFor([&] { return shown("signUpLink") != nullptr; }));
        pageSeen(prefix + QStringLiteral("sign-in"));
        clickShown("signUpLink");
        ASSERT_TRUE(waitFor([&] { return shown("registrationScreen") != nullptr; }));
        typeInto("nameField", name);
        typeInto("phoneField", phone);
        typeInto("companyNameField", company);
        typeInto("gstField", gstin);
        typeInto("addressField", address);
        auto* industry = shown<QComboBox>("industryType");
        ASSERT_NE(industry, nullptr);
        ASSERT_TRUE(waitFor([&] { return industry->count() > 0; })) << "the industry list of a new install is empty";
        ASSERT_NO_FATAL_FAILURE(chooseInCombo(industry, QStringLiteral("Retail Shop")));
        auto* terms = shown<QCheckBox>("termsCheck");
        ASSERT_NE(terms, nullptr);
        clickCheck(terms);
        ASSERT_TRUE(terms->isChecked());
        pageSeen(prefix + QStringLiteral("sign-up"));
        clickShown("registerButton");
        QLineEdit* code = waitForWidget([] { return shown<QLineEdit>("otpField"); });
        ASSERT_NE(code, nullptr) << "no code screen after sign-up";
        const QString sent = server->lastOtp(phone).value_or(QString());
        ASSERT_EQ(sent.size(), 6);
        typeInto(code, sent);
        pageSeen(prefix + QStringLiteral("code"));
        clickShown("verifyButton");
        ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }, 30000))
            << "at " << app->currentRoute().toStdString();
        ASSERT_TRUE(SessionManager::isLogin());
    }

    // A page the walk reached: its picture, and what the test looks at on every page.
    void pageSeen(const QString& name)
    {
        shot(name);
        if (onPage)
            onPage(name);
    }
    std::function<void(const QString&)> onPage;

    // Opens the pick list of `box` with a click and takes the entry `text` in it with the arrow
    // keys and Enter (the list takes no click in the first moments after it opened).
    static void chooseInCombo(QComboBox* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString() << " is not offered";
        click(box);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(waitFor([&] { return list->isVisible() && focused() == list; })) << "the list of " << describe(box) << " did not open";
        for (int guard = 0; guard < box->count() && list->currentIndex().row() != at; ++guard)
            key(list->currentIndex().row() < at ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentIndex().row(), at);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
        ASSERT_EQ(box->currentText(), text);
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
        (of ? of : app->mainWindow())->grab().save(QDir(dir).filePath(QStringLiteral("first-day-") + name + QStringLiteral(".png")));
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

    static QWidget* focused() { return test_support::focused(); }

    // "gridQty < gridRow < orderItemTable" for failure messages.
    static std::string describe(const QWidget* w) { return test_support::describeWidget(w); }

    // Keys go to whatever has the focus, as the keyboard sends them.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { test_support::pressKey(k, modifiers, 15); }
    static void type(const QString& text) { test_support::typeKeys(text, 5); }
    // Presses Tab until `target` has the focus; false when it does not within `limit` presses.
    static bool tabTo(const QWidget* target, int limit = 40) { return test_support::tabTo(target, limit); }

    // A click as the mouse gives it, after the widget was scrolled into view.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QPointer<QWidget> w(widget);
        auto scrollIntoView = [&w] {
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p); scroll && scroll->widget() && scroll->widget()->isAncestorOf(w))
                    scroll->ensureWidgetVisible(w);
        };
        scrollIntoView();
        if (tapsMustLand) {
            // A finger meets what lies on top at that point (a toast, a sheet): the tap is given
            // to that, and it has to reach the widget meant.
            // (A page still laying itself out after the last step is waited for; a card that
            // grew meanwhile pushes the widget on, and it is scrolled to again, as a finger would.)
            QPoint at;
            QWidget* top = nullptr;
            waitFor([&] {
                scrollIntoView();
                at = w->mapTo(w->window(), w->rect().center());
                top = w->window()->childAt(at);
                return !top || top == w || w->isAncestorOf(top);
            }, 1500);
            if (top && top != w && !w->isAncestorOf(top)) {
                ReleaseSeen seen(w);
                QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(w->window(), at));
                QTest::qWait(15);
                EXPECT_TRUE(seen.reached) << describe(w) << " lies under " << describe(top) << ", which kept the tap";
                return;
            }
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QTest::qWait(15);
    }
    // Whether each click lands where a finger would: on what lies on top at that point.
    static inline bool tapsMustLand = false;
    // Whether a mouse release reached `target` or a part of it while this lives.
    struct ReleaseSeen : QObject {
        explicit ReleaseSeen(QWidget* target)
            : m_target(target)
        {
            qApp->installEventFilter(this);
        }
        ~ReleaseSeen() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonRelease && m_target)
                if (auto* w = qobject_cast<QWidget*>(watched); w && (w == m_target || m_target->isAncestorOf(w)))
                    reached = true;
            return false;
        }
        QPointer<QWidget> m_target;
        bool reached = false;
    };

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
