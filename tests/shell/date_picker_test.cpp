/*
 * Drives the date picker and Qt's file dialog without a user and checks what they return and the
 * language they show. Each picker test queues a zero-delay timer and then waits on the picker's
 * task; the timer fires while that wait runs events, finds the open dialog and accepts or rejects
 * it, which lets the task finish. The interface language is shared through LocalizationX, so tests
 * that change it set it back to English.
 */
#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "widgets/common/date_picker_helper.h"
#include "widgets/common/qt_file_dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Finds the dialog by object name among the top-level windows, because the helper hands back a
// task and not the window. The visibility test skips a dismissed picker that has not been deleted
// yet. Returns null when no picker is open, so callers assert on the result.
QDialog* openPicker()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("datePickerDialog") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

} // namespace

TEST(DatePickerTest, ChoosingADateYieldsIt)
{
    // Must be queued before the picker is opened, since waitForTask does not return until the
    // dialog is closed. An ASSERT in here leaves just the lambda, not the test.
    QTimer::singleShot(0, [] {
        QDialog* dialog = openPicker();
        ASSERT_NE(dialog, nullptr);
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 31));
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
        // Picks a day in another month than the one the picker opened on, so the result cannot be
        // the initial date handed back.
        calendar->setSelectedDate(QDate(2025, 4, 2));
        dialog->accept();
    });
    const auto chosen = waitForTask(
        DatePickerHelper::instance().showCustomDatePicker(nullptr, QDate(2025, 3, 31), QDate(2000, 1, 1), QDate(2100, 1, 1)));
    EXPECT_EQ(chosen, QDate(2025, 4, 2));
}

TEST(DatePickerTest, DismissingYieldsNone)
{
    QTimer::singleShot(0, [] {
        QDialog* dialog = openPicker();
        ASSERT_NE(dialog, nullptr);
        // Dismissing gives no date at all, not the initial one, so a caller can tell a cancel from
        // confirming the same day.
        dialog->reject();
    });
    EXPECT_EQ(waitForTask(DatePickerHelper::instance().showCustomDatePicker(nullptr, QDate(2025, 1, 1), QDate(2000, 1, 1),
                                                                               QDate(2100, 1, 1))),
              std::nullopt);
}

// The calendar speaks the interface language: month and weekday names, and its buttons; its day
// figures stay Latin like every number of the program.
TEST(DatePickerTest, TheCalendarSpeaksTheInterfaceLanguage)
{
    struct Case {
        const char* code;
        QLocale::Language language;
        const char* april;
    };
    for (const Case& c : {Case{"en", QLocale::English, "April"}, Case{"hi", QLocale::Hindi, "अप्रैल"},
                          Case{"gu", QLocale::Gujarati, "એપ્રિલ"}, Case{"mr", QLocale::Marathi, "एप्रिल"}}) {
        SCOPED_TRACE(c.code);
        // Set before the picker is built, so the dialog is created in the language under test.
        LocalizationX::instance().setLocale(QString::fromLatin1(c.code));
        // Capturing c by reference is sound because the wait below ends within the same loop pass,
        // after this lambda has rejected the dialog.
        QTimer::singleShot(0, [&] {
            QDialog* dialog = openPicker();
            ASSERT_NE(dialog, nullptr);
            auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
            EXPECT_EQ(calendar->locale().language(), c.language);
            EXPECT_EQ(calendar->locale().standaloneMonthName(4), QString::fromUtf8(c.april));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("datePickerButtons"));
            EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), loc("ok"));
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), loc("cancel"));
            // The calendar offers no call for its cell texts, so they are read from the table
            // inside it.
            auto* days = calendar->findChild<QTableView*>();
            ASSERT_TRUE(days);
            QStringList figures;
            // Starts at row 1 because row 0 of the calendar's model holds the weekday names.
            for (int row = 1; row < days->model()->rowCount(); ++row)
                for (int col = 0; col < days->model()->columnCount(); ++col)
                    figures << days->model()->index(row, col).data().toString();
            EXPECT_TRUE(figures.contains(QStringLiteral("15"))) << figures.join(QLatin1Char(' ')).toStdString();
            const QModelIndexList marked = days->selectionModel()->selectedIndexes();
            ASSERT_EQ(marked.size(), 1);
            EXPECT_EQ(marked.front().data().toString(), QStringLiteral("15")) << "the chosen day is the one marked";
            // This is the name Qt itself gives the year button inside QCalendarWidget, so the
            // lookup depends on Qt's internals.
            auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
            ASSERT_TRUE(year);
            EXPECT_EQ(year->text(), QStringLiteral("2025"));
            // December 2026 is chosen so that one step forward also changes the year. The button's
            // text is renewed on that turn and has to keep its Latin figures.
            calendar->setCurrentPage(2026, 12);
            calendar->showNextMonth();
            EXPECT_EQ(year->text(), QStringLiteral("2027")) << "after a page turn";
            dialog->reject();
        });
        // The result is ignored: the checks ran in the lambda, and its reject ends the wait.
        waitForTask(DatePickerHelper::instance().showCustomDatePicker(nullptr, QDate(2025, 4, 15), QDate(2000, 1, 1), QDate(2100, 1, 1)));
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

TEST(QtFileDialogsTest, NameFilters)
{
    EXPECT_EQ(QtFileDialogs::nameFilter({QStringLiteral("Allowed Files"), {QStringLiteral("pdf"), QStringLiteral("csv")}}),
              QStringLiteral("Allowed Files (*.pdf *.csv)"));
    // An empty extension list becomes the pattern that matches every file, not an empty pair of
    // brackets.
    EXPECT_EQ(QtFileDialogs::nameFilter({QStringLiteral("All Files"), {}}), QStringLiteral("All Files (*)"));
}

// Qt's own file dialog (a phone's) labels its fields and buttons in the interface language; the
// accept button names what it does.
TEST(QtFileDialogsTest, OwnDialogSpeaksTheInterfaceLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    struct Case {
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        const char* key;
    };
    // The accept label depends on both modes: AcceptOpen reads as open for an existing file but as
    // choose for a directory.
    for (const Case& c : {Case{QFileDialog::AcceptSave, QFileDialog::AnyFile, "fileDialogSave"},
                          Case{QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "fileDialogOpen"},
                          Case{QFileDialog::AcceptOpen, QFileDialog::Directory, "fileDialogChoose"}}) {
        SCOPED_TRACE(c.key);
        QFileDialog dialog;
        // Forces Qt's own dialog, whose labels can be set and read back the same way on every
        // platform.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(c.accept);
        dialog.setFileMode(c.mode);
        // Called after both modes are set, because they decide which accept label is right.
        QtFileDialogs::speakInterfaceLanguage(&dialog);
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), loc(c.key));
        EXPECT_EQ(dialog.labelText(QFileDialog::Reject), loc("cancel"));
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QString::fromUtf8("ફાઇલનું નામ:"));
        EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("અહીં જુઓ:"));
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
