#pragma once

#include "models/expense_model.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QToolButton;
class QVBoxLayout;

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

    // The menu of the card at `index`; none until that card is built (the cards after the first
    // screenful follow on the loop's next turns).
    QToolButton* menuButton(int index) const;
    // The cards built so far.
    int builtCards() const { return m_built; }
    void choose(int index, const QString& value);

private:
    static constexpr int kFirstCards = 12;
    static constexpr int kCardsPerTurn = 8;

    QWidget* buildCard(const ExpenseModel& expense, int index, QWidget* parent);
    // Builds up to `count` more cards, and asks for the rest on the loop's next turn.
    void buildCards(int count);

    Options m_o;
    QVBoxLayout* m_cards = nullptr;
    int m_built = 0;
    std::vector<QToolButton*> m_menus;
};
