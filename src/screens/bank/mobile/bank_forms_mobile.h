#pragma once

#include "models/account_model.h"
#include "screens/bank/shared/account_form_fields.h"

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

// The phone bank account form: name, opening balance with its date, and what of the account is
// printed on invoices. Save is in the page bar and stays disabled while a save runs. An account
// number is needed to print bank details. The page closes with true after a save.
class AddBankScreenMobile : public QWidget, public BankFormFieldAccess {
    Q_OBJECT
public:
    explicit AddBankScreenMobile(std::optional<AccountModel> account, QWidget* parent = nullptr);
    ~AddBankScreenMobile() override;

    QString title() const;
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    bool validate();
    BankAccountForm collect() const;
    QCoro::Task<void> save();
    AddBankAccountCubit* cubit() const;

    CommonTextField* holderField() const { return m_fields.holder; }
    QCheckBox* printBankSwitch() const { return m_fields.printBank; }
    QCheckBox* printUpiSwitch() const { return m_fields.printUpi; }

private:
    void rebuild();

    AccountFormLogic* m_logic;
    QDateTime m_asOf;
    AppBarSaveButton* m_saveButton;
    CommonDatePickerField* m_date;
    QWidget* m_bankFields;
};

// The phone cash account form: its opening balance and the date it applies to, saved through
// the caller's holder. The check button stays disabled while a save runs; the page closes with
// true after a save.
class EditCashScreenMobile : public QWidget, public CashFormCore {
    Q_OBJECT
public:
    EditCashScreenMobile(AccountModel account, std::shared_ptr<AddBankAccountCubit> cubit, QWidget* parent = nullptr);
    ~EditCashScreenMobile() override;

    AppBarSaveButton* saveButton() const { return m_saveButton; }
    QCoro::Task<void> save();

private:
    AppBarSaveButton* m_saveButton;
};

// Pushes the phone bank form over `context` (a new account when none is given); true after a
// save.
QCoro::Task<bool> showAddBankScreenMobile(QWidget* context, std::optional<AccountModel> account);
// Pushes the phone cash form; true after a save.
QCoro::Task<bool> showEditCashScreenMobile(QWidget* context, AccountModel account);
