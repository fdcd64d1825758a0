#include "screens/payments/shared/payment_form_logic.h"
#include "utils/amounts/editable_amount.h"

#include "cubit/account/account_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "services/money/payment_status.h"
#include "services/order_number_generator.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"
#include "utils/amounts/amount_text.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
std::shared_ptr<T> fromFactory()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

PaymentFormLogic::PaymentFormLogic(PaymentFormArgs args, QObject* parent)
    : QObject(parent)
    , m_args(std::move(args))
    , m_parties(fromFactory<PartyCubit>())
    , m_accounts(fromFactory<AccountCubit>())
    , m_prefixes(fromFactory<PrefixSettingsCubit>())
    , m_paymentDate(QDateTime::currentDateTime())
{
    if (m_args.party && m_args.party->id && !m_args.party->id->isEmpty()) {
        m_selectedPartyId = m_args.party->id;
        m_selectedParty = m_args.party;
    }
    connect(m_parties.get(), &CubitBase::changed, this, &PaymentFormLogic::onParties);
    connect(m_accounts.get(), &CubitBase::changed, this, &PaymentFormLogic::onAccounts);
}

PaymentFormLogic::~PaymentFormLogic()
{
    m_parties->close();
    m_accounts->close();
    m_prefixes->close();
}

void PaymentFormLogic::bump()
{
    ++m_version;
    emit changed();
}

void PaymentFormLogic::showError(const QString& message)
{
    m_lastError = message;
    CommonSnackbar::showError(message);
}

QString PaymentFormLogic::amountWord() const
{
    return m_args.paymentType == PaymentDirection::paymentIn ? loc("msPayWordReceived") : loc("msPayWordPaid");
}

void PaymentFormLogic::initialize()
{
    m_parties->init(std::nullopt);
    m_accounts->loadAccounts();
    m_prefixes->getPrefixSettings();
    if (m_args.purchaseId)
        loadDocumentData(false);
    else if (m_args.saleId)
        loadDocumentData(true);
    else if (m_args.payment) {
        prefillFormFields();
        loadExistingLinkedTransactions();
        loadPaymentAccount();
    }
    if (!isEditMode())
        generateOrderNumber();
    calculateTotal();
    bump();
}

void PaymentFormLogic::onParties()
{
    const auto* loaded = std::get_if<PartyLoaded>(&m_parties->state());
    if (!loaded)
        return;
    m_partyList = loaded->partyList;
    // The party the form was opened for stays offered, except in a search's answer (see
    // partyPickItems).
    if (m_partySearch.isEmpty() && m_args.party && m_args.party->id && !m_args.party->id->isEmpty()) {
        const bool listed = std::any_of(m_partyList.begin(), m_partyList.end(), [&](const PartyModel& p) { return p.id == m_args.party->id; });
        if (!listed)
            m_partyList.insert(m_partyList.begin(), *m_args.party);
    }
    // A party chosen from an earlier search stays known when the list is searched again.
    if (m_selectedPartyId) {
        for (const auto& p : m_partyList) {
            if (p.id == m_selectedPartyId)
                m_selectedParty = p;
        }
    }
    m_partiesLoaded = true;
    emit listsChanged();
}

void PaymentFormLogic::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accounts->state());
    if (!loaded)
        return;
    m_accountList = loaded->accounts;
    m_accountsLoaded = true;
    emit listsChanged();
}

std::optional<PartyModel> PaymentFormLogic::selectedParty() const
{
    if (!m_selectedPartyId)
        return std::nullopt;
    for (const auto& p : m_partyList) {
        if (p.id == m_selectedPartyId)
            return p;
    }
    if (m_selectedParty && m_selectedParty->id == m_selectedPartyId)
        return m_selectedParty;
    return std::nullopt;
}

QCoro::Task<void> PaymentFormLogic::generateOrderNumber()
{
    if (m_args.paymentType != PaymentDirection::paymentIn)
        co_return;
    QPointer<PaymentFormLogic> self(this);
    m_receiptNo = loc("msPayGenerating");
    bump();
    try {
        auto generator = getIt().get<OrderNumberGenerator>();
        auto numbering = generator->generateOrderNumber(m_selectedPrefixId, 9, QStringLiteral("payment"));
        auto result = co_await std::move(numbering);
        if (!self)
            co_return;
        auto no = result.find(QStringLiteral("orderNo"));
        if (no != result.end() && no->second) {
            m_receiptNo = *no->second;
            auto prefix = result.find(QStringLiteral("prefixId"));
            if (prefix != result.end() && prefix->second)
                m_selectedPrefixId = prefix->second;
        }
        bump();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("(Mobile)Error generating order number: ") + errorText(e));
        if (!self)
            co_return;
        m_receiptNo.clear();
        bump();
        showError(loc("msPayErrorGeneratingNumber"));
    }
}

void PaymentFormLogic::calculateTotal()
{
    if (m_inCalculate)
        return;
    m_inCalculate = true;
    double amount = amounts::readNumber(m_amount).value_or(0.0);
    double shownTotal = amount;
    if (!isBillMode()) {
        m_balanceAmount = amount - m_totalAmount;
    } else {
        if (amount > m_billBalanceDue) {
            m_amount = Utils::toFixed(m_billBalanceDue, 2);
            amount = m_billBalanceDue;
        }
        m_balanceAmount = m_billBalanceDue - amount;
        shownTotal = m_billBalanceDue;
    }
    m_totalAmountText = Utils::toFixed(shownTotal, 2);
    m_balanceText = Utils::formatAmount(m_balanceAmount);
    m_inCalculate = false;
}

void PaymentFormLogic::setAmountText(const QString& text)
{
    if (text == m_amount)
        return;
    m_amount = text;
    calculateTotal();
    bump();
}

void PaymentFormLogic::setReceiptNo(const QString& text)
{
    m_receiptNo = text;
}

void PaymentFormLogic::setReference(const QString& text)
{
    m_reference = text;
}

void PaymentFormLogic::setChequeNo(const QString& text)
{
    m_chequeNo = text;
}

void PaymentFormLogic::setNotes(const QString& text)
{
    m_notes = text;
}

void PaymentFormLogic::setPaymentDate(const QDateTime& date)
{
    m_paymentDate = date;
    bump();
}

void PaymentFormLogic::selectParty(const std::optional<QString>& partyId)
{
    if (partyLocked() || partyId == m_selectedPartyId)
        return;
    m_selectedPartyId = partyId;
    m_selectedParty.reset();
    for (const auto& p : m_partyList) {
        if (p.id == partyId)
            m_selectedParty = p;
    }
    // Links belong to the documents of one party; they do not carry over to another.
    if (!m_links.empty()) {
        m_links.clear();
        m_totalAmount = 0.0;
        m_linkedAmount.clear();
        calculateTotal();
    }
    bump();
}

void PaymentFormLogic::chooseAccount(const QString& entry)
{
    if (entry == kChequeEntry) {
        m_paymentMode = 2;
        m_selectedAccountId.reset();
    } else {
        m_paymentMode.reset();
        m_selectedAccountId = entry;
        m_chequeNo.clear();
    }
    m_reference.clear();
    bump();
}

std::optional<QString> PaymentFormLogic::accountPickValue() const
{
    if (m_paymentMode == PaymentLineType::cheque)
        return kChequeEntry;
    return m_selectedAccountId;
}

QCoro::Task<void> PaymentFormLogic::selectPrefix(QString prefixId)
{
    m_selectedPrefixId = prefixId;
    bump();
    co_await generateOrderNumber();
}

void PaymentFormLogic::searchParties(const QString& text)
{
    m_partySearch = text.trimmed();
    m_parties->searchParties(text);
}

void PaymentFormLogic::handleLinkedPaymentData(const std::vector<PaymentLinkEntry>& entries)
{
    if (entries.empty())
        return;
    m_links = entries;
    m_totalAmount = linkedTotal(entries);
    m_linkedAmount = amounts::editableAmount(m_totalAmount);
    m_totalAmountText = m_linkedAmount;
    m_balanceText = Utils::formatAmount(remainingTotal(entries));
    bump();
}

bool PaymentFormLogic::shouldShowPaymentHistoryButton() const
{
    return !isBillMode() && m_selectedPartyId && !m_selectedPartyId->isEmpty();
}

bool PaymentFormLogic::shouldShowLinkPaymentButton() const
{
    if (!m_selectedPartyId || m_selectedPartyId->isEmpty())
        return false;
    if (isBillMode())
        return false;
    if (isEditMode() || m_args.purchaseId || m_args.saleId)
        return true;
    const auto party = selectedParty();
    return party && party->totalBalance.value_or(0.0) > 0;
}

std::map<PaymentFormLogic::Field, QString> PaymentFormLogic::validateFields() const
{
    std::map<Field, QString> errors;
    if (!m_selectedPartyId || m_selectedPartyId->isEmpty())
        errors[Field::party] = loc("msPaySelectPartyFirst");
    if (m_args.paymentType != PaymentDirection::paymentIn && m_receiptNo.trimmed().isEmpty())
        errors[Field::receiptNo] = loc("msPayEnterReceiptNo");
    if (!m_paymentDate.isValid())
        errors[Field::date] = loc("msPaySelectDate");
    if (isCheque() && m_chequeNo.trimmed().isEmpty())
        errors[Field::chequeNo] = loc("msPayEnterChequeNo");
    const QString amount = m_amount.trimmed();
    if (amount.isEmpty())
        errors[Field::amount] = m_args.paymentType == PaymentDirection::paymentIn ? loc("msPayEnterReceivedAmount") : loc("msPayEnterPaidAmount");
    else if (!amounts::readNumber(amount))
        errors[Field::amount] = loc("msPayEnterValidNumber");
    else if (*amounts::readNumber(amount) <= 0)
        errors[Field::amount] = loc("msPayAmountAboveZero");
    return errors;
}

void PaymentFormLogic::prepareLinkData()
{
    const auto transactions = fromFactory<TransactionCubit>();
    const auto ledger = m_args.purchaseId ? transactions->ofPurchase(*m_args.purchaseId) : transactions->ofSale(m_args.saleId.value_or(QString()));
    if (!ledger)
        return;
    const double amount = amounts::readNumber(m_amount).value_or(0.0);
    PaymentLinkEntry e;
    e.transaction = *ledger;
    e.transactionId = ledger->id.value_or(QString());
    e.amount = amount;
    e.balance = 0.0;
    e.remainingBalance = 0.0;
    m_links = {e};
    bump();
}

QCoro::Task<PaymentFormLogic::SaveOutcome> PaymentFormLogic::savePayment()
{
    if (m_saving)
        co_return SaveOutcome::busy;
    QPointer<PaymentFormLogic> self(this);
    m_saving = true;
    bump();
    struct Reset {
        QPointer<PaymentFormLogic> self;
        ~Reset()
        {
            if (self) {
                self->m_saving = false;
                self->bump();
            }
        }
    } reset{self};

    const QString word = amountWord();
    if (!validateFields().empty()) {
        showError(loc("msPayFixErrors"));
        co_return SaveOutcome::invalid;
    }
    if (!m_selectedPartyId || m_selectedPartyId->isEmpty()) {
        showError(loc("msPaySelectPartyFirst"));
        co_return SaveOutcome::invalid;
    }
    if (!isCheque() && (!m_selectedAccountId || m_selectedAccountId->isEmpty())) {
        showError(loc("msPaySelectAccount"));
        co_return SaveOutcome::invalid;
    }
    if (m_amount.trimmed().isEmpty()) {
        showError(locFormat("msPayEnterTheAmount", {word}));
        co_return SaveOutcome::invalid;
    }
    const auto amount = amounts::readNumber(m_amount);
    if (!amount || *amount <= 0) {
        showError(locFormat("msPayEnterValidAmount", {word}));
        co_return SaveOutcome::invalid;
    }
    if (isBillMode() && *amount > m_billBalanceDue + money::kAmountEpsilon) {
        showError(loc("msPayOverBalanceDue"));
        co_return SaveOutcome::invalid;
    }
    if (isCheque() && m_chequeNo.trimmed().isEmpty()) {
        showError(loc("msPayEnterChequeNo"));
        co_return SaveOutcome::invalid;
    }
    QCoro::Task<bool> allowed = money_rights::allows(money_rights::paymentKey(m_args.paymentType));
    if (!co_await std::move(allowed)) {
        if (self)
            money_rights::showRefused();
        co_return SaveOutcome::refused;
    }
    if (!self)
        co_return SaveOutcome::failed;

    if (!isEditMode() && isBillMode())
        prepareLinkData();
    if (!isEditMode() && !isBillMode() && (m_args.saleId || m_args.purchaseId) && m_links.size() == 1) {
        // A pre-linked return settles no more than was typed and no more than it still owes.
        PaymentLinkEntry& e = m_links.front();
        const double before = e.amount + e.remainingBalance;
        e.amount = std::min({e.amount, *amount, m_documentDue});
        e.remainingBalance = before - e.amount;
        if (e.amount <= 0)
            m_links.clear();
    }
    if (linkedTotal(m_links) > *amount + money::kAmountEpsilon) {
        showError(loc("msPayLinksOverAmount"));
        co_return SaveOutcome::invalid;
    }

    PaymentForm form;
    const bool cheque = isCheque();
    form.accountId = cheque ? QString() : m_selectedAccountId.value_or(QString());
    form.paymentDate = m_paymentDate;
    if (cheque) {
        // A stored cheque keeps its own date until the user picks another one.
        const bool dateKept = isEditMode() && m_storedChequeDate && m_paymentDate == m_loadedDate;
        form.chequeDate = dateKept ? *m_storedChequeDate : m_paymentDate;
        form.chequeNo = m_chequeNo.trimmed();
        form.paymentMode = code(PaymentLineType::cheque);
    } else {
        form.paymentMode = m_paymentMode;
    }
    form.amount = *amount;
    form.links = linkEntriesJson(m_links);
    const QString notes = m_notes.trimmed();
    if (!notes.isEmpty())
        form.note = notes;
    form.partyId = *m_selectedPartyId;
    form.paymentType = m_args.paymentType;
    if (isEditMode())
        form.prefixId = m_selectedPrefixId;
    else if (m_selectedPrefixId && !m_selectedPrefixId->isEmpty() && *m_selectedPrefixId != QStringLiteral("NONE"))
        form.prefixId = m_selectedPrefixId;
    form.receiptNo = m_receiptNo;
    form.referenceNo = m_reference;
    form.fromDocument = !isEditMode() && isBillMode();

    const QString verb = isEditMode() ? QStringLiteral("update") : QStringLiteral("create");
    auto cubit = fromFactory<PaymentCubit>();
    try {
        QCoro::Task<void> saving = isEditMode() ? cubit->updatePayment(m_args.payment->id.value_or(QString()), form)
                                                : cubit->createPayment(form);
        co_await std::move(saving);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Payment Desktop] _CreatePaymentDialogDesktopState savePayment failed to ") + verb
                                + QStringLiteral(" payment: ") + errorText(e));
        if (self)
            showError(isEditMode() ? loc("msPayFailedUpdate") : loc("msPayFailedCreate"));
        co_return SaveOutcome::failed;
    }
    const bool ok = std::holds_alternative<PaymentSuccess>(cubit->state());
    if (!ok) {
        if (const auto* err = std::get_if<PaymentError>(&cubit->state()))
            loggerDavuveZaz().error(QStringLiteral("[Payment Desktop] savePayment: ") + err->message);
        if (self)
            showError(isEditMode() ? loc("msPayFailedUpdate") : loc("msPayFailedCreate"));
        cubit->close();
        co_return SaveOutcome::failed;
    }
    cubit->close();
    if (self)
        CommonSnackbar::showSuccess(isEditMode() ? loc("msPayUpdated") : loc("msPayCreated"));
    co_return SaveOutcome::saved;
}
