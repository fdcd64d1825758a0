#pragma once

#include "cubit/expense_category/expense_category_state.h"

#include <QFrame>
#include <QSet>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

// A card or row that reports a left click.
class ExpenseTapFrame : public QFrame {
    Q_OBJECT
public:
    explicit ExpenseTapFrame(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The left pane of the expense screen: its header and, by the category state, a progress
// indicator, the error or empty view, or the tree ("All", the main categories with their
// sub-categories, the "Uncategorized" section with "Move to...").
class ExpenseCategoryPane : public QWidget {
    Q_OBJECT
public:
    struct Rights {
        bool addCategory = false; // the header button
        bool editCategory = false;
        bool deleteCategory = false;
        bool addExpense = false; // the main categories' add buttons
    };
    struct Callbacks {
        std::function<void()> onAll;
        std::function<void(const ExpenseCategoryModel&)> onMain, onSub, onOrphan, onAddUnder, onEditSub, onDeleteSub, onMove;
        std::function<void()> onAddFromHeader;
    };

    ExpenseCategoryPane(Callbacks callbacks, QWidget* parent = nullptr);

    void render(const ExpenseCategoryState& state, const Rights& rights, const QSet<QString>& expanded);

private:
    QWidget* buildAllCard(bool selected, QWidget* parent);
    QWidget* buildGroup(const ExpenseCategoryModel& main, const std::vector<ExpenseCategoryModel>& subs, const std::optional<QString>& selectedId,
                        const Rights& rights, bool expanded, QWidget* parent);
    QWidget* buildSubRow(const ExpenseCategoryModel& sub, bool selected, const Rights& rights, QWidget* parent);
    QWidget* buildOrphanSection(const std::vector<ExpenseCategoryModel>& orphans, const std::optional<QString>& selectedId, QWidget* parent);

    Callbacks m_c;
    QWidget* m_addButton;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_content = nullptr;
};
