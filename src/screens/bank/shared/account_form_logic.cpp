/*
 * Turns a stored account into the form's start values, checks typed text and saves it through an
 * AddBankAccountCubit. BankFormStart::of reads the account on the way in, and bankForm builds what
 * is saved on the way out. Both saves end in settle, which takes the outcome from the cubit's
 * state. An opening balance that can't be read is saved as 0, so the rules have to pass before a
 * save is started.
 */
#include "screens/bank/shared/account_form_logic.h"

#include "utils/amounts/editable_amount.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/payment_link.h"
#include "composition/service_locator.h"
#include "utils/amounts/amount_text.h"
#include "utils/amounts/editable_amount.h"
#include "widgets/common/common_snackbar.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

QString detailText(const std::optional<OrderedJson>& details, const char* key)
{
    // Absent details, a missing key and a value of another type all give an empty string. The key
    // is looked for before it is read, because the const operator[] must not be used with an
    // absent key.
    if (!details || !details->is_object() || !details->contains(key) || !(*details)[key].is_string())
        return QString();
    return QString::fromStdString((*details)[key].get<std::string>());
}

bool detailFlag(const std::optional<OrderedJson>& details, const char* key)
{
    return details && details->is_object() && details->contains(key) && (*details)[key].is_boolean() && (*details)[key].get<bool>();
}

} // namespace

std::optional<double> readOpeningBalance(const QString& text)
{
    // Blank text counts as 0, so the balance may be left empty; nullopt is kept for text that is
    // not a number.
    if (text.trimmed().isEmpty())
        return 0.0;
    return amounts::readNumber(text);
}

std::optional<QString> checkIfsc(const QString& text)
{
    // Normalised the same way as in bankForm, so the text checked is the text saved. For example,
    // " abcd0123456 " is checked as ABCD0123456 and passes, while ABCD1123456 fails because its
    // fifth character is not 0. Empty text passes, as the code is optional.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression ifsc(QStringLiteral("^[A-Z]{4}0[A-Z0-9]{6}$"));
    if (!ifsc.match(t).hasMatch())
        return loc("pmnInvalidIfsc");
    return std::nullopt;
}

BankFormStart BankFormStart::of(const std::optional<AccountModel>& account)
{
    BankFormStart s;
    if (!account) {
        s.asOfDate = QDateTime::currentDateTime();
        return s;
    }
    s.name = account->name;
    s.openingBalance = amounts::editableAmount(account->openingBalance);
    s.asOfDate = account->initialBalanceDate.toLocalTime();
    s.isDefault = account->isDefault;
    const auto& details = account->details;
    s.printBankDetails = detailFlag(details, "print_bank_details");
    s.printUpiQrCode = detailFlag(details, "print_upi_qr_code");
    // Texts stored under a switch that is off are not loaded, so the form starts as it would after
    // that switch was unticked.
    if (s.printBankDetails) {
        s.accountHolderName = detailText(details, "account_holder_name");
        s.accountNumber = detailText(details, "account_number");
        s.ifscCode = detailText(details, "ifsc_code");
        s.branchName = detailText(details, "branch_name");
    }
    if (s.printUpiQrCode)
        s.upiId = detailText(details, "upi_id");
    return s;
}

AccountFormLogic::AccountFormLogic(std::optional<AccountModel> account, Face face, std::shared_ptr<AddBankAccountCubit> holder, QObject* parent)
    : QObject(parent)
    , m_account(std::move(account))
    , m_face(face)
    , m_cubit(std::move(holder))
    , m_start(BankFormStart::of(m_account))
{
    // A cubit that was passed in is left open by the destructor; one created here is marked so
    // that the destructor closes it.
    if (!m_cubit) {
        m_cubit = std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release());
        m_ownsHolder = true;
    }
}

AccountFormLogic::~AccountFormLogic()
{
    if (m_ownsHolder)
        m_cubit->close();
}

std::optional<QString> AccountFormLogic::nameRule(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("msBankNameRequired");
    return std::nullopt;
}

std::optional<QString> AccountFormLogic::openingRule(const QString& text)
{
    if (!readOpeningBalance(text))
        return loc("msEnterValidNumber");
    return std::nullopt;
}

std::optional<QString> AccountFormLogic::accountNumberRule(bool printBankDetails, const QString& text)
{
    if (printBankDetails && text.trimmed().isEmpty())
        return loc("msAccountNumberRequired");
    return std::nullopt;
}

std::optional<QString> AccountFormLogic::upiRule(bool printUpiQrCode, const QString& text)
{
    if (printUpiQrCode && text.trimmed().isEmpty())
        return loc("msUpiRequired");
    return std::nullopt;
}

std::function<std::optional<QString>(const QString&)> AccountFormLogic::ifscRule() const
{
    // The empty function tests as false and must not be called, so the caller has to allow for a
    // layout without this check.
    if (!m_face.checksIfsc)
        return {};
    return checkIfsc;
}

BankAccountForm AccountFormLogic::bankForm(const BankFormInput& input) const
{
    BankAccountForm f;
    f.accountId = m_account ? m_account->id : std::nullopt;
    f.name = input.name.trimmed();
    // The fallback applies just to text that openingRule refuses, since blank text already reads
    // as 0.
    f.openingBalance = readOpeningBalance(input.openingBalance).value_or(0.0);
    f.asOfDate = input.asOfDate;
    f.printBankDetails = input.printBankDetails;
    f.accountHolderName = input.accountHolderName.trimmed();
    f.accountNumber = input.accountNumber.trimmed();
    f.ifscCode = input.ifscCode.trimmed().toUpper();
    f.branchName = input.branchName.trimmed();
    f.printUpiQrCode = input.printUpiQrCode;
    f.upiId = input.upiId.trimmed();
    // A layout without a default switch leaves an edited account's mark as it was.
    f.isDefaultBank = m_face.hasDefaultSwitch ? input.isDefault : m_start.isDefault;
    return f;
}

bool AccountFormLogic::settle(const QString& savedMessage)
{
    // Cleared before the outcome is looked at, so a failed save can be tried again. Just the saved
    // state gives true; a failure shows its own message, and any other state gives false with no
    // message.
    m_saving = false;
    if (std::holds_alternative<AddBankAccountSaved>(m_cubit->state())) {
        CommonSnackbar::showSuccess(savedMessage);
        return true;
    }
    if (const auto* f = std::get_if<AddBankAccountFailure>(&m_cubit->state()))
        CommonSnackbar::showError(f->message);
    return false;
}

QCoro::Task<bool> AccountFormLogic::saveBank(BankAccountForm form)
{
    QPointer<AccountFormLogic> self(this);
    m_saving = true;
    // This reference keeps the cubit alive through the save even if the form logic is destroyed
    // meanwhile. `self` then ends the coroutine before a member is touched or a message shown.
    auto cubit = m_cubit;
    auto saving = cubit->saveAccount(std::move(form));
    co_await std::move(saving);
    if (!self)
        co_return false;
    co_return settle(loc("msBankSaved"));
}

QCoro::Task<bool> AccountFormLogic::saveCash(QDateTime asOfDate, QString openingText)
{
    QPointer<AccountFormLogic> self(this);
    m_saving = true;
    auto cubit = m_cubit;
    // The balance, id and name are taken before the wait, so the save doesn't read members later.
    // Without an account the id is absent and the name is empty.
    const double opening = readOpeningBalance(openingText).value_or(0.0);
    const std::optional<QString> id = m_account ? m_account->id : std::nullopt;
    const QString name = m_account ? m_account->name : QString();
    auto saving = cubit->saveCashAccount(asOfDate, id, name, opening);
    co_await std::move(saving);
    if (!self)
        co_return false;
    co_return settle(loc("bankCashAccountUpdated"));
}
