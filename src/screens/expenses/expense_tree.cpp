#include "screens/expenses/expense_tree.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"

#include <algorithm>

namespace {

bool expenseCategoryNameLess(const ExpenseCategoryModel& a, const ExpenseCategoryModel& b) { return a.name < b.name; }

} // namespace

ExpenseCategoryTree ExpenseCategoryTree::build(const std::vector<ExpenseCategoryModel>& categories)
{
    ExpenseCategoryTree tree;
    std::vector<ExpenseCategoryModel> mains;
    for (const auto& c : categories) {
        if (c.parentCategoryId)
            continue;
        if (c.isSystem)
            mains.push_back(c);
        else
            tree.orphans.push_back(c);
    }
    tree.mains = expense_codes::sortedMains(std::move(mains));
    std::stable_sort(tree.orphans.begin(), tree.orphans.end(), expenseCategoryNameLess);
    for (const auto& main : tree.mains)
        tree.subsByMain.insert(main.id, {});
    for (const auto& c : categories)
        if (c.parentCategoryId && tree.subsByMain.contains(*c.parentCategoryId))
            tree.subsByMain[*c.parentCategoryId].push_back(c);
    for (auto it = tree.subsByMain.begin(); it != tree.subsByMain.end(); ++it)
        std::stable_sort(it->begin(), it->end(), expenseCategoryNameLess);
    return tree;
}

const std::vector<ExpenseCategoryModel>& ExpenseCategoryTree::subsOf(const QString& mainId) const
{
    static const std::vector<ExpenseCategoryModel> none;
    const auto it = subsByMain.constFind(mainId);
    return it == subsByMain.constEnd() ? none : *it;
}

namespace expense_codes {

int categoryRank(const QString& name)
{
    if (name == QLatin1String("Direct Expense"))
        return 0;
    if (name == QLatin1String("Indirect Expense"))
        return 1;
    return 2;
}

std::vector<ExpenseCategoryModel> sortedMains(std::vector<ExpenseCategoryModel> categories)
{
    std::erase_if(categories, [](const ExpenseCategoryModel& c) { return c.parentCategoryId.has_value() || !c.isSystem; });
    std::stable_sort(categories.begin(), categories.end(),
                     [](const ExpenseCategoryModel& a, const ExpenseCategoryModel& b) { return categoryRank(a.name) < categoryRank(b.name); });
    return categories;
}

QString displayName(const ExpenseCategoryModel& category)
{
    if (category.name == QLatin1String("Direct Expense"))
        return loc("directExpense");
    if (category.name == QLatin1String("Indirect Expense"))
        return loc("indirectExpense");
    return category.name;
}

Badge expenseStatus(qint64 status)
{
    switch (status) {
    case 1:
        return {loc("expenseStatusPending"), AppColors::accentOrange};
    case 2:
        return {loc("expenseStatusApproved"), AppColors::primaryBlue};
    case 3:
        return {loc("expenseStatusPaid"), AppColors::successGreen};
    default:
        return {loc("expenseStatusUnknown"), AppColors::textGrey};
    }
}

Badge recurringStatus(std::optional<qint64> status)
{
    if (!status)
        return {loc("recurringStatusRecurring"), AppColors::primaryBlue};
    switch (*status) {
    case 1:
        return {loc("recurringStatusActive"), AppColors::successGreen};
    case 2:
        return {loc("recurringStatusPaused"), AppColors::accentOrange};
    case 3:
        return {loc("recurringStatusStopped"), AppColors::errorRed};
    default:
        return {loc("expenseStatusUnknown"), AppColors::textGrey};
    }
}

QString frequencyWord(std::optional<qint64> frequency)
{
    switch (frequency.value_or(2)) {
    case 0:
        return QStringLiteral("Daily");
    case 1:
        return QStringLiteral("Weekly");
    case 3:
        return QStringLiteral("Quarterly");
    case 4:
        return QStringLiteral("Yearly");
    default:
        return QStringLiteral("Monthly");
    }
}

QString frequencyLabel(qint64 frequency)
{
    switch (frequency) {
    case 0:
        return loc("expenseDaily");
    case 1:
        return loc("expenseWeekly");
    case 3:
        return loc("expenseQuarterly");
    case 4:
        return loc("expenseYearly");
    default:
        return loc("expenseMonthly");
    }
}

} // namespace expense_codes
