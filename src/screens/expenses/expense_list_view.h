#pragma once

#include "models/expense_model.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QToolButton;

// The "Expenses" tab's list: a summary bar (how many expenses, their total) over one card per
// expense (payment-mode symbol in the status colour, title, conflict chip, date, the status of the
// recurring template it came from, description, amount, status, and a menu with "Edit" and
// "Delete" as the rights allow).
class ExpenseListView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::vector<ExpenseModel> expenses;
        bool canEdit = false;
        bool canDelete = false;
        // The status of a recurring template by its id (none when unknown).
        std::function<std::optional<qint64>(const QString&)> recurringStatus;
        std::function<void(const ExpenseModel&)> onEdit, onDelete;
    };

    explicit ExpenseListView(Options options, QWidget* parent = nullptr);

    QToolButton* menuButton(int index) const;
    void choose(int index, const QString& value);

private:
    QWidget* buildCard(const ExpenseModel& expense, int index, QWidget* parent);

    Options m_o;
    std::vector<QToolButton*> m_menus;
};
