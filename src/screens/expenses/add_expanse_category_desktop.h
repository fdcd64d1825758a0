#pragma once

#include "models/expense_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AppDropdown;
class CommonTextField;
class ExpenseCategoryCubit;
class QPushButton;

// The sub-category form in the expense screen's side sheet: adds a sub-category under a main
// category (`parentId` preselected), or changes the name and description of `category` (its
// parent stays). Works on a category state holder of its own; closes with true once the holder
// reports the category added or updated, and shows the holder's failures as error toasts.
class AddExpanseCategoryDesktop : public QWidget {
    Q_OBJECT
public:
    AddExpanseCategoryDesktop(std::optional<ExpenseCategoryModel> category, std::optional<QString> parentId, QWidget* parent = nullptr);
    ~AddExpanseCategoryDesktop() override;

    bool isEditMode() const { return m_category.has_value(); }
    QCoro::Task<void> onSave();
    ExpenseCategoryCubit* cubit() const { return m_categoryCubit.get(); }
    AppDropdown* parentDropdown() const { return m_parent; }
    CommonTextField* nameField() const { return m_name; }
    CommonTextField* descriptionField() const { return m_description; }
    const std::optional<QString>& selectedParentId() const { return m_selectedParentId; }
    void setSelectedParentId(std::optional<QString> id);

private:
    void onState();
    void fillParents();

    std::optional<ExpenseCategoryModel> m_category;
    std::shared_ptr<ExpenseCategoryCubit> m_categoryCubit;
    std::optional<QString> m_selectedParentId;
    std::vector<ExpenseCategoryModel> m_mains;
    bool m_saving = false;
    bool m_done = false;
    AppDropdown* m_parent;
    CommonTextField* m_name;
    CommonTextField* m_description;
    QPushButton* m_save;
};

// Asks under which main category a category goes: one row per main category, and "Cancel".
class MoveCategoryDialog : public QWidget {
    Q_OBJECT
public:
    MoveCategoryDialog(const ExpenseCategoryModel& category, const std::vector<ExpenseCategoryModel>& mainCategories, QWidget* parent = nullptr);

    // The chosen main category's id; none when cancelled or dismissed.
    static QCoro::Task<std::optional<QString>> show(ExpenseCategoryModel category, QWidget* context,
                                                    std::vector<ExpenseCategoryModel> mainCategories);
};
