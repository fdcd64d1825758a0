#pragma once

#include "models/dashboard_models.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The month calendar of bills that fall due: a day with bills carries a dot, red when the day
// has passed; the panel beside (wide) or below (compact) lists the chosen day's bills, and a tap
// on one hands it to `onBillTap`. Opens on the current month with today chosen. All days are
// local calendar days.
class DueDateCalendar : public QWidget {
    Q_OBJECT
public:
    DueDateCalendar(bool compact, std::function<void(const DueBill&)> onBillTap, QWidget* parent = nullptr);

    // A new list keeps the month shown and the day chosen.
    void setDueBills(std::vector<DueBill> dueBills);

    QDate visibleMonth() const { return m_visibleMonth; }
    std::optional<QDate> selectedDay() const { return m_selectedDay; }
    void previousMonth();
    void nextMonth();
    void selectDay(const QDate& day);
    // Bills whose due date lies in the month shown.
    int visibleMonthCount() const;
    // Rows of the month grid (4 to 6), weeks starting on Monday.
    static int gridRows(const QDate& firstOfMonth);

private:
    void retranslateUi();
    void rebuild();
    void rebuildGrid();
    void rebuildPanel();
    std::map<QDate, std::vector<DueBill>> billsByDay() const;

    bool m_compact;
    std::function<void(const DueBill&)> m_onBillTap;
    std::vector<DueBill> m_bills;
    QDate m_visibleMonth;
    std::optional<QDate> m_selectedDay;

    QLabel* m_title;
    QLabel* m_countPill;
    QLabel* m_monthLabel;
    QToolButton* m_prev;
    QToolButton* m_next;
    QLabel* m_legend[3];
    QLabel* m_weekdays[7];
    QGridLayout* m_grid;
    QLabel* m_panelTitle;
    QLabel* m_panelCount;
    QVBoxLayout* m_panelList;
};
