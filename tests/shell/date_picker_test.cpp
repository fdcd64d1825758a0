#include "app_startup/startup_wait.h"
#include "widgets/common/date_picker_helper.h"
#include "widgets/common/qt_file_dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
    QTimer::singleShot(0, [] {
        QDialog* dialog = openPicker();
        ASSERT_NE(dialog, nullptr);
        auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
        EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 31));
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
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
        dialog->reject();
    });
    EXPECT_EQ(waitForTask(DatePickerHelper::instance().showCustomDatePicker(nullptr, QDate(2025, 1, 1), QDate(2000, 1, 1),
                                                                               QDate(2100, 1, 1))),
              std::nullopt);
}

TEST(QtFileDialogsTest, NameFilters)
{
    EXPECT_EQ(QtFileDialogs::nameFilter({QStringLiteral("Allowed Files"), {QStringLiteral("pdf"), QStringLiteral("csv")}}),
              QStringLiteral("Allowed Files (*.pdf *.csv)"));
    EXPECT_EQ(QtFileDialogs::nameFilter({QStringLiteral("All Files"), {}}), QStringLiteral("All Files (*)"));
}
