#include "screens/bank/shared/account_form_fields.h"

#include "generated/app_localizations.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"

#include <QCheckBox>
#include <QPointer>

#include <memory>

void BankFormFields::fill(const BankFormStart& start) const
{
    name->setText(start.name);
    opening->setText(start.openingBalance);
    printBank->setChecked(start.printBankDetails);
    printUpi->setChecked(start.printUpiQrCode);
    holder->setText(start.accountHolderName);
    accountNumber->setText(start.accountNumber);
    ifsc->setText(start.ifscCode);
    branch->setText(start.branchName);
    upi->setText(start.upiId);
}

bool BankFormFields::validate() const
{
    bool ok = true;
    for (auto* f : {name, opening, accountNumber, ifsc, upi})
        ok = f->validate() && ok;
    return ok;
}

BankFormInput BankFormFields::input(const QDateTime& asOfDate, bool isDefault) const
{
    return {.name = name->text(), .openingBalance = opening->text(), .asOfDate = asOfDate, .printBankDetails = printBank->isChecked(),
            .accountHolderName = holder->text(), .accountNumber = accountNumber->text(), .ifscCode = ifsc->text(),
            .branchName = branch->text(), .printUpiQrCode = printUpi->isChecked(), .upiId = upi->text(), .isDefault = isDefault};
}

void BankFormFields::emptyUnderSwitches(QObject* context, std::function<void()> redraw) const
{
    const BankFormFields f = *this;
    QObject::connect(printBank, &QCheckBox::toggled, context, [f, redraw](bool on) {
        if (!on) {
            for (auto* field : {f.holder, f.accountNumber, f.ifsc, f.branch})
                field->setText(QString());
        }
        redraw();
    });
    QObject::connect(printUpi, &QCheckBox::toggled, context, [f, redraw](bool on) {
        if (!on)
            f.upi->setText(QString());
        redraw();
    });
}

QCoro::Task<void> saveAccountForm(QWidget* form, QWidget* button, std::function<QCoro::Task<bool>()> start, std::function<void()> close)
{
    QPointer<QWidget> self(form);
    button->setEnabled(false);
    auto saving = start();
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    button->setEnabled(true);
    if (saved)
        close();
}

CommonDatePickerField* asOnField(QDateTime& asOf, QWidget* parent)
{
    auto field = std::make_shared<CommonDatePickerField*>(nullptr);
    CommonDatePickerField::Options d;
    d.label = loc("msAsOn");
    d.selectedDate = asOf;
    d.firstDate = QDate(2000, 1, 1);
    d.lastDate = QDate(2100, 1, 1);
    d.onDateSelected = [stored = &asOf, field](const QDateTime& date) {
        *stored = date;
        (*field)->setSelectedDate(date);
    };
    *field = new CommonDatePickerField(d, parent);
    return *field;
}
