#pragma once

#include "cubit/expense_category/expense_category_state.h"
#include "models/expense_model.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountCubit;
class ExpenseCategoryCubit;
class ExpenseCategoryPane;
class ExpenseCubit;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class TabSwitcher;

// The expense screen of the desktop: the two-level category tree at the left and, at the right,
// the expenses (with their count and total) and the recurring templates of the selected category.
// It owns its category, expense and account state holders; every action that changes data checks
// the user's right when it runs and reports success only once the change has been made.
class ExpanseScreenDesktop : public QWidget {
    Q_OBJECT
public:
    struct Rights {
        bool editCategory = false;
        bool deleteCategory = false;
        bool addCategory = false;
        bool addExpense = false;
        bool editExpense = false;
        bool deleteExpense = false;
    };

    explicit ExpanseScreenDesktop(QWidget* parent = nullptr);
    ~ExpanseScreenDesktop() override;

    ExpenseCategoryCubit* categoryCubit() const { return m_categoryCubit.get(); }
    ExpenseCubit* expenseCubit() const { return m_expenseCubit.get(); }
    const Rights& rights() const { return m_rights; }
    int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    const QSet<QString>& expanded() const { return m_expanded; }
    // Completes once the rights have been read (the screen is redrawn with them).
    QCoro::Task<void> fetchPermission();

    void onAll();
    void onMainTap(const ExpenseCategoryModel& main);
    void onCategoryTap(const ExpenseCategoryModel& category);
    QCoro::Task<void> showAddCategoryDialog(std::optional<ExpenseCategoryModel> category, std::optional<QString> parentId);
    QCoro::Task<void> showCategoryDeleteConfirmation(ExpenseCategoryModel category);
    QCoro::Task<void> onMoveOrphan(ExpenseCategoryModel orphan);
    QCoro::Task<void> showAddExpenseDialog(QString categoryId, std::optional<std::vector<ExpenseCategoryModel>> selectableCategories);
    QCoro::Task<void> showEditExpenseDialog(ExpenseModel expense, QString categoryId);
    QCoro::Task<void> confirmDeleteExpense(ExpenseModel expense);
    QCoro::Task<void> confirmDeleteRecurring(ExpenseModel tmpl);
    // Where "Add Expense" leads: the selected sub-category, or a pick among all categories while
    // "All" is selected and an active sub-category exists; none when the button is not offered.
    struct AddTarget {
        QString categoryId;
        std::optional<std::vector<ExpenseCategoryModel>> selectable;
    };
    std::optional<AddTarget> addExpenseTarget() const;

private:
    QCoro::Task<void> openExpenseForm(ModuleKey right, QString categoryId, std::optional<ExpenseModel> expense,
                                      std::optional<std::vector<ExpenseCategoryModel>> selectable);
    QCoro::Task<void> deleteAfterConfirmation(QString title, QString message, std::function<QCoro::Task<void>()> deletion);
    void onCategoryState();
    // A load the holder made of its own (after a save: the saved expense's category) is shown
    // under that category's name, so the title says what the list holds.
    void onExpenseState();
    void render();
    void renderExpensePane();
    void renderTabs();
    QString selectedCategoryId() const;

    std::shared_ptr<ExpenseCategoryCubit> m_categoryCubit;
    std::shared_ptr<ExpenseCubit> m_expenseCubit;
    std::shared_ptr<AccountCubit> m_accountCubit;
    ExpenseCategoryState m_lastCategoryState;
    Rights m_rights;
    int m_tab = 0;
    QSet<QString> m_expanded;
    ExpenseCategoryPane* m_pane;
    QVBoxLayout* m_headerHost;
    QWidget* m_header = nullptr;
    QWidget* m_empty;
    QWidget* m_tabsArea;
    TabSwitcher* m_tabs;
    QStackedWidget* m_stack;
    QVBoxLayout* m_expensesHost;
    QVBoxLayout* m_recurringHost;
    QWidget* m_expensesContent = nullptr;
    QWidget* m_recurringContent = nullptr;
};
