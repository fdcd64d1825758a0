#pragma once

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QCalendarWidget;
class QColor;
class QWidget;

// The shared date picker: a modal calendar in the light picker theme, limited to a range of
// selectable dates. One process-wide instance.
class DatePickerHelper {
public:
    static DatePickerHelper& instance();

    // Opens the picker over `parent` at `initialDate` (clamped into [firstDate, lastDate]);
    // yields the chosen date, or none when the user closes it without choosing.
    QCoro::Task<std::optional<QDate>> showCustomDatePicker(QWidget* parent, QDate initialDate, QDate firstDate, QDate lastDate);

    // Month and weekday names in the interface language; the day and year figures stay Latin
    // like every number of the program (Marathi would write them in Devanagari).
    static void speakInterfaceLanguage(QCalendarWidget* calendar);
    // Plain chevrons of `color` for the month arrows instead of the toolkit's stock icons.
    static void drawMonthArrows(QCalendarWidget* calendar, const QColor& color);

private:
    DatePickerHelper() = default;
};
