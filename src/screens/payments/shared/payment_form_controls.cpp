// What the payment form gives the controls of both its layouts: the picks' entries and texts, the
// amount box's message, what the link and history dialogs open with, the party the form opens
// with, and a prefix added from the receipt number field.

#include "models/account_shown_name.h"
#include "screens/payments/shared/payment_form_logic.h"

#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "generated/app_localizations.h"
#include "models/purchase_model.h"
#include "models/reports_model/party_shown_name.h"
#include "models/sale_model.h"
#include "models/stored_codes.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "composition/service_locator.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "utils/amounts/amount_text.h"

#include <QPointer>

#include <algorithm>

QString PaymentFormLogic::partyLabel(const PartyModel& party)
{
    return partyShownName(party.businessName, party.name);
}

QString PaymentFormLogic::accountLabel(const QString& entry) const
{
    if (entry == kChequeEntry)
        return loc("msPayCheque");
    for (const auto& a : m_accountList) {
        if (a.id == entry)
            return shownAccountName(a);
    }
    return QString();
}

std::vector<PartyModel> PaymentFormLogic::partyPickItems() const
{
    std::vector<PartyModel> parties = m_partyList;
    // The chosen party is offered beside the page of parties, but not beside a search's answer:
    // Down and Enter then take the first party the search found, not the one chosen before.
    if (!m_partySearch.isEmpty())
        return parties;
    if (auto selected = selectedParty()) {
        const bool listed = std::any_of(parties.begin(), parties.end(), [&](const PartyModel& p) { return p.id == selected->id; });
        if (!listed)
            parties.insert(parties.begin(), *selected);
    }
    return parties;
}

std::vector<QString> PaymentFormLogic::accountPickEntries() const
{
    std::vector<QString> entries;
    for (const auto& a : m_accountList)
        entries.push_back(a.id.value_or(QString()));
    entries.push_back(kChequeEntry);
    return entries;
}

QString PaymentFormLogic::amountMessage(const QString& text, qint64 paymentType, BadAmount bad)
{
    const QString missing = paymentType == PaymentDirection::paymentIn ? loc("msPayEnterReceivedAmount") : loc("msPayEnterPaidAmount");
    if (text.trimmed().isEmpty())
        return missing;
    const auto amount = amounts::readNumber(text);
    if (!amount || *amount <= 0)
        return bad == BadAmount::asMissing ? missing : loc("msPayEnterAValidAmount");
    return QString();
}

std::optional<PaymentLinkArgs> PaymentFormLogic::linkDialogArgs(BadAmount bad) const
{
    if (!m_selectedPartyId || m_selectedPartyId->isEmpty()) {
        CommonSnackbar::showError(loc("msPaySelectPartyFirst"));
        return std::nullopt;
    }
    const QString message = amountMessage(m_amount, m_args.paymentType, bad);
    if (!message.isEmpty()) {
        CommonSnackbar::showError(message);
        return std::nullopt;
    }
    PaymentLinkArgs args;
    if (auto p = selectedParty()) {
        args.party = *p;
    } else {
        args.party.name = loc("unknownParty");
        args.party.totalBalance = 0;
        args.party.createdAt = QDateTime::currentDateTimeUtc();
    }
    args.paidAmount = *amounts::readNumber(m_amount);
    args.paymentType = m_args.paymentType;
    args.existingLinks = m_links;
    if (m_args.payment)
        args.avoidTransactionId = m_args.payment->id;
    args.onlyModuleTypes = true;
    return args;
}

std::optional<PaymentHistoryArgs> PaymentFormLogic::historyArgs() const
{
    if (!m_selectedPartyId || m_selectedPartyId->isEmpty())
        return std::nullopt;
    PaymentHistoryArgs args;
    const auto party = selectedParty();
    args.partyName = party ? party->name : QString();
    // A payment being changed lists the documents it settles; a new one shows its chosen links.
    if (m_args.payment)
        args.paymentId = m_args.payment->id;
    if (!m_links.empty())
        args.linkedPaymentData = m_links;
    return args;
}

void PaymentFormLogic::findParty(PaymentFormArgs& args, PartyLookup lookup, const QString& failureLog)
{
    if (args.party)
        return;
    try {
        std::optional<QString> partyId;
        const auto payments = getIt().create<PaymentCubit>();
        if (args.saleId) {
            if (auto sale = payments->saleById(*args.saleId))
                partyId = sale->customerId;
        } else if (args.purchaseId) {
            if (auto purchase = payments->purchaseById(*args.purchaseId))
                partyId = purchase->vendorId;
        } else if (lookup == PartyLookup::documentOrPayment && args.payment && args.payment->partyId && !args.payment->partyId->isEmpty()) {
            partyId = args.payment->partyId;
        }
        if (partyId && !partyId->isEmpty())
            args.party = getIt().create<PartyCubit>()->partyById(*partyId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(failureLog + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> PaymentFormLogic::addPrefix(PrefixSettingsCubit* holder, QString text, QString failureLog)
{
    QPointer<PaymentFormLogic> self(this);
    try {
        auto adding = holder->addPrefixSettings(text, ModuleType::paymentIn);
        const auto id = co_await std::move(adding);
        // A prefix the holder refuses (one the year already has) changes nothing.
        if (!self || !id)
            co_return;
        auto reading = holder->getPrefixSettings();
        co_await std::move(reading);
        if (!self)
            co_return;
        auto choosing = selectPrefix(*id);
        co_await std::move(choosing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(failureLog + QString::fromUtf8(e.what()));
        if (self)
            CommonSnackbar::showError(loc("msPayFailedAddPrefix"));
    }
}
