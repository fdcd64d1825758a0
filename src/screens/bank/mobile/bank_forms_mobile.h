#pragma once

#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class AddBankAccountCubit;
class AppBarSaveButton;
class CommonDatePickerField;
class CommonTextField;
class QCheckBox;
struct BankAccountForm;

// What the phone bank form starts with for an edited account: each print flag is on only when
// its stored value is true, the bank fields and the UPI id are filled under their flag, and the
// account's default mark is kept.
struct BankFormStart {
    QString name;
    QString openingBalance;
    QDateTime asOfDate;
    bool printBankDetails = false;
    bool printUpiQrCode = false;
    bool isDefault = false;
    QString accountHolderName, accountNumber, ifscCode, branchName, upiId;

    static BankFormStart of(const std::optional<AccountModel>& account);
};

// "Enter a valid IFSC code (e.g., SBIN0123456)" unless blank or of the shape AAAA0XXXXXX (any
// case, blanks around allowed).
std::optional<QString> checkIfsc(const QString& text);

// The phone bank account form: name, opening balance with its date, and what of the account is
// printed on invoices. Save is in the page bar and stays disabled while a save runs. An account
// number is needed to print bank details. The page closes with true after a save.
class AddBankScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit AddBankScreenMobile(std::optional<AccountModel> account, QWidget* parent = nullptr);
    ~AddBankScreenMobile() override;

    QString title() const;
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    bool validate();
    BankAccountForm collect() const;
    QCoro::Task<void> save();
    AddBankAccountCubit* cubit() const { return m_cubit.get(); }

    CommonTextField* nameField() const { return m_name; }
    CommonTextField* openingField() const { return m_opening; }
    CommonTextField* holderField() const { return m_holder; }
    CommonTextField* accountNumberField() const { return m_accountNumber; }
    CommonTextField* ifscField() const { return m_ifsc; }
    CommonTextField* upiField() const { return m_upi; }
    QCheckBox* printBankSwitch() const { return m_printBank; }
    QCheckBox* printUpiSwitch() const { return m_printUpi; }

private:
    void rebuild();

    std::optional<AccountModel> m_account;
    std::shared_ptr<AddBankAccountCubit> m_cubit;
    BankFormStart m_start;
    QDateTime m_asOf;
    bool m_saving = false;
    AppBarSaveButton* m_saveButton;
    CommonTextField* m_name;
    CommonTextField* m_opening;
    CommonDatePickerField* m_date;
    QCheckBox* m_printBank;
    QCheckBox* m_printUpi;
    QWidget* m_bankFields;
    CommonTextField* m_holder;
    CommonTextField* m_accountNumber;
    CommonTextField* m_ifsc;
    CommonTextField* m_branch;
    CommonTextField* m_upi;
};

// The phone cash account form: its opening balance and the date it applies to, saved through
// the caller's holder. The check button stays disabled while a save runs; the page closes with
// true after a save.
class EditCashScreenMobile : public QWidget {
    Q_OBJECT
public:
    EditCashScreenMobile(AccountModel account, std::shared_ptr<AddBankAccountCubit> cubit, QWidget* parent = nullptr);
    ~EditCashScreenMobile() override;

    AppBarSaveButton* saveButton() const { return m_saveButton; }
    CommonTextField* openingField() const { return m_opening; }
    void setAsOfDate(const QDateTime& date) { m_asOf = date; }
    QCoro::Task<void> save();

private:
    AccountModel m_account;
    std::shared_ptr<AddBankAccountCubit> m_cubit;
    QDateTime m_asOf;
    bool m_saving = false;
    AppBarSaveButton* m_saveButton;
    CommonTextField* m_opening;
    CommonDatePickerField* m_date;
};

// Pushes the phone bank form over `context` (a new account when none is given); true after a
// save.
QCoro::Task<bool> showAddBankScreenMobile(QWidget* context, std::optional<AccountModel> account);
// Pushes the phone cash form; true after a save.
QCoro::Task<bool> showEditCashScreenMobile(QWidget* context, AccountModel account);
