#pragma once

#include "models/account_model.h"
#include "screens/bank/shared/account_form_fields.h"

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
class AddBankScreenDesktop : public QWidget, public BankFormFieldAccess {
    Q_OBJECT
public:
    explicit AddBankScreenDesktop(std::optional<AccountModel> account, QWidget* parent = nullptr);
    ~AddBankScreenDesktop() override;

    bool validate();
    BankAccountForm collect() const;
    QCoro::Task<void> save();
    AddBankAccountCubit* cubit() const;

    QCheckBox* printBankBox() const { return m_fields.printBank; }
    QCheckBox* printUpiBox() const { return m_fields.printUpi; }
    QCheckBox* defaultBox() const { return m_default; }
    void setAsOfDate(const QDateTime& date) { m_asOf = date; }

private:
    void renderDetails();

    AccountFormLogic* m_logic;
    QDateTime m_asOf;
    CommonDatePickerField* m_date;
    QCheckBox* m_default;
    QWidget* m_detailsHeader;
    QWidget* m_bankRow;
    QWidget* m_branchRow;
    QPushButton* m_saveButton;
};

// The cash account form: its opening balance and the date it applies to.
class EditCashScreenDesktop : public QWidget, public CashFormCore {
    Q_OBJECT
public:
    explicit EditCashScreenDesktop(AccountModel account, QWidget* parent = nullptr);
    ~EditCashScreenDesktop() override;

    QCoro::Task<void> save();

private:
    QPushButton* m_saveButton;
};
