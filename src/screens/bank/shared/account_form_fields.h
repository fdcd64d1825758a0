#pragma once

#include "screens/bank/shared/account_form_logic.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>

class CommonDatePickerField;
class CommonTextField;
class QCheckBox;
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
// The "As On" field of an opening balance: it shows `asOf` and stores a picked date in it
// (`asOf` must outlive the field).
CommonDatePickerField* asOnField(QDateTime& asOf, QWidget* parent);
