#pragma once

#include "models/expense_model.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The two-level category tree of the expense screen, sorted as it is shown: the system main
// categories ("Direct Expense", "Indirect Expense", then any other by name), their sub-categories
// by name, and the top-level categories that are not system ones ("orphans") by name. A category
// whose parent is not a main category of the list has no place in it.
struct ExpenseCategoryTree {
    std::vector<ExpenseCategoryModel> mains;
    QHash<QString, std::vector<ExpenseCategoryModel>> subsByMain;
    std::vector<ExpenseCategoryModel> orphans;

    static ExpenseCategoryTree build(const std::vector<ExpenseCategoryModel>& categories);
    const std::vector<ExpenseCategoryModel>& subsOf(const QString& mainId) const;
};

// The codes of expenses and recurring templates as the expense screens show them.
namespace expense_codes {

// 0 "Direct Expense", 1 "Indirect Expense", 2 any other name.
int categoryRank(const QString& name);
// Main categories (no parent, system) by rank, equal ranks in their given order.
std::vector<ExpenseCategoryModel> sortedMains(std::vector<ExpenseCategoryModel> categories);
// "Direct Expense" and "Indirect Expense" in the interface language; any other name as stored.
QString displayName(const ExpenseCategoryModel& category);

struct Badge {
    QString text;
    QColor color;
};
// 1 Pending, 2 Approved, 3 Paid, else Unknown (English in every language).
Badge expenseStatus(qint64 status);
// 1 Active, 2 Paused, 3 Stopped, else Unknown; none gives "Recurring" (English in every language).
Badge recurringStatus(std::optional<qint64> status);
// 0 Daily .. 4 Yearly; none and unknown values count as monthly (English in every language).
QString frequencyWord(std::optional<qint64> frequency);
// The same words in the interface language, for the form's pick list.
QString frequencyLabel(qint64 frequency);

} // namespace expense_codes
