#pragma once

#include "models/account_model.h"
#include "models/expense_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AccountCubit;
class AppDropdown;
class CommonDatePickerField;
class CommonTextField;
class ExpenseAttachmentBox;
class ExpenseCubit;
class QCheckBox;
class QLabel;
class QPushButton;
template <typename T>
class CustomSearchableDropdownDesktop;

// The expense form, in the expense screen's side sheet: a new expense (under `categoryId`, or
// under a sub-category picked here when `selectableCategories` holds one) or a change of an
// expense or a recurring template (which keeps its category). It saves through the expense
// screen's ExpenseCubit, shows the outcome in a toast and closes (or empties itself for "Save &
// New"). A second press while a save runs does nothing.
class AddExpanseScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCheque = QStringLiteral("cheque");

    AddExpanseScreen(std::optional<QString> categoryId, std::optional<ExpenseModel> expense,
                     std::optional<std::vector<ExpenseCategoryModel>> selectableCategories, std::shared_ptr<AccountCubit> accounts,
                     std::shared_ptr<ExpenseCubit> expenses, QWidget* parent = nullptr);
    ~AddExpanseScreen() override;

    QCoro::Task<void> saveExpense(bool newAfter = false);
    void resetForm();
    bool validateCategorySelection();
    bool showCategorySelector() const;
    std::vector<ExpenseCategoryModel> subCategoriesForSelectedMain() const;
    // 3 for a cheque; 1 for a cash account (type 2); 2 for a bank account and an unknown id.
    qint64 getPaymentModeInt(const QString& source) const;

    // For the tests and the screen: the fields and the choices made.
    CommonTextField* titleField() const { return m_title; }
    CommonTextField* amountField() const { return m_amount; }
    CommonTextField* billField() const { return m_bill; }
    CommonTextField* noteField() const { return m_note; }
    AppDropdown* paymentDropdown() const { return m_payment; }
    QCheckBox* recurringBox() const { return m_recurringBox; }
    AppDropdown* frequencyDropdown() const { return m_frequencyDropdown; }
    ExpenseAttachmentBox* attachmentBox() const { return m_attachmentBox; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* saveAndNewButton() const { return m_saveNew; }
    QLabel* mainCategoryError() const { return m_mainError; }
    QLabel* subCategoryError() const { return m_subError; }
    const QString& paymentSource() const { return m_paymentSource; }
    const QDateTime& expenseDate() const { return m_expenseDate; }
    const std::vector<QString>& attachments() const { return m_attachments; }
    bool isRecurring() const { return m_isRecurring; }
    qint64 frequency() const { return m_frequency; }
    void setExpenseDate(const QDateTime& date);
    void setPaymentSource(const QString& source);
    void setRecurring(bool on);
    void setFrequency(qint64 frequency);
    void selectMainCategory(std::optional<QString> id);
    void selectSubCategory(std::optional<QString> id);

private:
    void buildBody();
    void onAccounts();
    void fillPaymentChoices();
    void renderRecurring();
    void renderCategories();
    void close(bool saved);

    std::optional<QString> m_categoryId;
    std::optional<ExpenseModel> m_expense;
    std::shared_ptr<AccountCubit> m_accountCubit;
    std::shared_ptr<ExpenseCubit> m_expenseCubit;
    std::vector<AccountModel> m_accounts;
    QString m_paymentSource;
    QDateTime m_expenseDate;
    bool m_isRecurring = false;
    qint64 m_frequency = 2;
    std::vector<QString> m_attachments;
    std::vector<ExpenseCategoryModel> m_mainCategories;
    std::vector<ExpenseCategoryModel> m_subCategories;
    std::optional<QString> m_selectedMainId;
    std::optional<QString> m_selectedSubId;
    bool m_saving = false;
    bool m_closing = false;

    QWidget* m_body = nullptr;
    CommonTextField* m_title = nullptr;
    CommonTextField* m_amount = nullptr;
    CommonDatePickerField* m_date = nullptr;
    CommonTextField* m_bill = nullptr;
    CommonTextField* m_note = nullptr;
    AppDropdown* m_payment = nullptr;
    QCheckBox* m_recurringBox = nullptr;
    AppDropdown* m_frequencyDropdown = nullptr;
    ExpenseAttachmentBox* m_attachmentBox = nullptr;
    CustomSearchableDropdownDesktop<ExpenseCategoryModel>* m_mainPick = nullptr;
    CustomSearchableDropdownDesktop<ExpenseCategoryModel>* m_subPick = nullptr;
    QLabel* m_mainError = nullptr;
    QLabel* m_subError = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveNew = nullptr;
};
