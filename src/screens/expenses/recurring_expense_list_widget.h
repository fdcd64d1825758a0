#pragma once

#include "models/expense_model.h"

#include <QWidget>

#include <functional>
#include <vector>

class QFrame;
class QToolButton;

// The recurring-expense templates, one card each (amount, frequency, status, start date, next run,
// end date, description) with a menu: "Edit" and "Pause"/"Resume" with the edit right, "Stop"
// while the template is not stopped, "Delete" with the delete right. The card has no menu button
// without either right.
class RecurringExpenseListWidget : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const ExpenseModel&)>;
    struct Options {
        std::vector<ExpenseModel> recurringExpenses;
        Action onEdit, onPause, onResume, onStop, onDelete;
        bool canDelete = false;
        bool canEdit = false;
    };

    explicit RecurringExpenseListWidget(Options options, QWidget* parent = nullptr);

    // The menu entries a card offers ("edit", "pause", "resume", "stop", "delete"), in order.
    static QStringList menuValues(const ExpenseModel& tmpl, bool canEdit, bool canDelete);
    // The card's menu button, or nullptr when it has none.
    QToolButton* menuButton(int index) const;
    // Runs the entry `value` of the card at `index` as the menu would.
    void choose(int index, const QString& value);

private:
    QFrame* buildRecurringExpenseCard(const ExpenseModel& tmpl, int index);
    QWidget* buildInfoItem(const QString& label, const QString& value, QWidget* parent);

    Options m_o;
    std::vector<QToolButton*> m_menus;
};
