#pragma once

#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class AddBankAccountCubit;
class CommonDatePickerField;
class CommonTextField;
class QCheckBox;
class QPushButton;
class QWidget;
struct BankAccountForm;

// The bank account form: name, opening balance with its date, the default flag and what of the
// account is printed on invoices. It closes with true after a save.
class AddBankScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit AddBankScreenDesktop(std::optional<AccountModel> account, QWidget* parent = nullptr);
    ~AddBankScreenDesktop() override;

    bool validate();
    BankAccountForm collect() const;
    QCoro::Task<void> save();
    AddBankAccountCubit* cubit() const { return m_cubit.get(); }

    CommonTextField* nameField() const { return m_name; }
    CommonTextField* openingField() const { return m_opening; }
    CommonTextField* accountNumberField() const { return m_accountNumber; }
    CommonTextField* ifscField() const { return m_ifsc; }
    CommonTextField* upiField() const { return m_upi; }
    QCheckBox* printBankBox() const { return m_printBank; }
    QCheckBox* printUpiBox() const { return m_printUpi; }
    QCheckBox* defaultBox() const { return m_default; }
    void setAsOfDate(const QDateTime& date) { m_asOf = date; }

private:
    void renderDetails();

    std::optional<AccountModel> m_account;
    std::shared_ptr<AddBankAccountCubit> m_cubit;
    QDateTime m_asOf;
    bool m_saving = false;
    CommonTextField* m_name;
    CommonTextField* m_opening;
    CommonDatePickerField* m_date;
    QCheckBox* m_default;
    QCheckBox* m_printBank;
    QCheckBox* m_printUpi;
    QWidget* m_detailsHeader;
    QWidget* m_bankRow;
    CommonTextField* m_holder;
    CommonTextField* m_accountNumber;
    CommonTextField* m_ifsc;
    QWidget* m_branchRow;
    CommonTextField* m_branch;
    CommonTextField* m_upi;
    QPushButton* m_saveButton;
};

// The cash account form: its opening balance and the date it applies to.
class EditCashScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit EditCashScreenDesktop(AccountModel account, QWidget* parent = nullptr);
    ~EditCashScreenDesktop() override;

    CommonTextField* openingField() const { return m_opening; }
    void setAsOfDate(const QDateTime& date) { m_asOf = date; }
    QCoro::Task<void> save();

private:
    AccountModel m_account;
    std::shared_ptr<AddBankAccountCubit> m_cubit;
    QDateTime m_asOf;
    bool m_saving = false;
    CommonTextField* m_opening;
    CommonDatePickerField* m_date;
    QPushButton* m_saveButton;
};

// An opening balance as typed: blank is 0; none for text that is not a number.
std::optional<double> readOpeningBalance(const QString& text);
