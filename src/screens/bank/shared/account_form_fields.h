#pragma once

#include "screens/bank/shared/account_form_logic.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

class CommonDatePickerField;
class CommonTextField;
class QCheckBox;
class QHBoxLayout;
class QObject;
class QWidget;

// The fields of a bank account form that both layouts draw, each layout in its own places: filled
// from what the form starts with, checked together and read back as typed.
struct BankFormFields {
    CommonTextField *name = nullptr, *opening = nullptr;
    QCheckBox *printBank = nullptr, *printUpi = nullptr; // the print switches
    // Shown under their switch: the bank details, and the UPI id.
    CommonTextField *holder = nullptr, *accountNumber = nullptr, *ifsc = nullptr, *branch = nullptr, *upi = nullptr;

    void fill(const BankFormStart& start) const;
    // Runs every field's check, each message under its field; true when all pass.
    bool validate() const;
    BankFormInput input(const QDateTime& asOfDate, bool isDefault) const;
    // The checks of the account number and the UPI id: each is needed while its print switch is on.
    std::function<std::optional<QString>(const QString&)> accountNumberCheck() const;
    std::function<std::optional<QString>(const QString&)> upiCheck() const;
    // Unticking a print switch empties the fields it shows (ticking again brings nothing back);
    // every change of a switch then runs `redraw`.
    void emptyUnderSwitches(QObject* context, std::function<void()> redraw) const;
};

// The save of an account form whose checks passed: `start` runs with `button` disabled until it
// ends; `close` runs after a save while `form` is still shown.
QCoro::Task<void> saveAccountForm(QWidget* form, QWidget* button, std::function<QCoro::Task<bool>()> start, std::function<void()> close);

// What a bank account form's callers and tests reach of its fields; both layouts have them.
class BankFormFieldAccess {
public:
    CommonTextField* nameField() const { return m_fields.name; }
    CommonTextField* openingField() const { return m_fields.opening; }
    CommonTextField* accountNumberField() const { return m_fields.accountNumber; }
    CommonTextField* ifscField() const { return m_fields.ifsc; }
    CommonTextField* upiField() const { return m_fields.upi; }

protected:
    BankFormFields m_fields;
};

// The cash account form of either layout: its opening balance with the date it applies to, and
// the save once the balance passes its check. Each layout makes the two fields its own way.
class CashFormCore {
public:
    CommonTextField* openingField() const { return m_opening; }
    void setAsOfDate(const QDateTime& date) { m_asOf = date; }

protected:
    explicit CashFormCore(AccountFormLogic* logic);
    // Names the opening field, fills it from the start and lays it and the date side by side in
    // `row`.
    void placeOpening(QHBoxLayout* row) const;
    // No save runs and the opening balance passes its check.
    bool maySave() const;
    // Saves the balance and its date with `button` disabled; `close` runs after a save.
    QCoro::Task<void> saveCash(QWidget* form, QWidget* button, std::function<void()> close);

    AccountFormLogic* m_logic;
    QDateTime m_asOf;
    CommonTextField* m_opening = nullptr;
    CommonDatePickerField* m_date = nullptr;
};

// The "As On" field of an opening balance: it shows `asOf` and stores a picked date in it
// (`asOf` must outlive the field).
CommonDatePickerField* asOnField(QDateTime& asOf, QWidget* parent);
