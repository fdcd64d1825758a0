/*
 * Moves values between the widgets of the account forms and AccountFormLogic, and holds the button
 * while a save runs. The bank fields are filled from a BankFormStart, checked, and read back as
 * raw text, which AccountFormLogic::bankForm trims and converts. The layout must have set the
 * field pointers before they are filled, checked or read.
 */
#include "screens/bank/shared/account_form_fields.h"

#include "generated/app_localizations.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"

#include <QCheckBox>
#include <QHBoxLayout>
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
    // The check stands left of && so that it runs even after an earlier one failed; the other way
    // round, later fields would show no message. Holder and branch have no check here.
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

std::function<std::optional<QString>(const QString&)> BankFormFields::accountNumberCheck() const
{
    // The switch is read when the check runs, not when it is made. The function captures this
    // struct, which must stay in place for as long as the field may call it.
    return [this](const QString& t) { return AccountFormLogic::accountNumberRule(printBank->isChecked(), t); };
}

std::function<std::optional<QString>(const QString&)> BankFormFields::upiCheck() const
{
    return [this](const QString& t) { return AccountFormLogic::upiRule(printUpi->isChecked(), t); };
}

void BankFormFields::emptyUnderSwitches(QObject* context, std::function<void()> redraw) const
{
    // A copy of the pointers, so the handlers don't depend on this struct as the checks above do.
    // Pointers set after this call are not seen by them.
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
    // The form may be destroyed while the save is awaited; then neither the button nor `close` is
    // touched. After a failed save the button works again and the form stays open.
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

CashFormCore::CashFormCore(AccountFormLogic* logic)
    : m_logic(logic)
    , m_asOf(logic->start().asOfDate)
{
}

void CashFormCore::placeOpening(QHBoxLayout* row) const
{
    m_opening->setObjectName(QStringLiteral("cashOpening"));
    m_opening->setText(m_logic->start().openingBalance);
    row->addWidget(m_opening, 1, Qt::AlignTop);
    row->addWidget(m_date, 1, Qt::AlignTop);
}

// A running save is tested first, so the field's check isn't run during one.
bool CashFormCore::maySave() const { return !m_logic->isSaving() && m_opening->validate(); }

QCoro::Task<void> CashFormCore::saveCash(QWidget* form, QWidget* button, std::function<void()> close)
{
    auto saving = saveAccountForm(form, button, [this] { return m_logic->saveCash(m_asOf, m_opening->text()); }, std::move(close));
    co_await std::move(saving);
}

CommonDatePickerField* asOnField(QDateTime& asOf, QWidget* parent)
{
    // The callback needs the field, which exists only once the options are built, so it shares a
    // slot that is filled right after construction.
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
