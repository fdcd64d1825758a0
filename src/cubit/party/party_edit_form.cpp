/*
 * Keeps the choices behind the party form (states, group, direction, date) and turns them, with
 * the typed texts, into a PartyForm. The constructor loads the state list first, because
 * loadStored matches address state ids against it. takeGroups settles the group as group lists
 * arrive, build merges everything, and submit passes the result to PartyCubit and reads the
 * outcome from the state it leaves.
 */
#include "cubit/party/party_edit_form.h"

#include "cubit/holder_support.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "services/line_items/place_of_supply.h"
#include "utils/decimal_text.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "utils/amounts/amount_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

std::optional<QString> trimOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A blank text passes; any other must match `pattern`, else the failure is the text of `message`.
std::optional<QString> blankOrMatching(const QString& text, const QRegularExpression& pattern, const char* message)
{
    // hasMatch accepts a match anywhere in the text, so each pattern must carry its own ^ and $.
    // Callers trim first, which makes a field of only spaces count as blank.
    if (text.isEmpty() || pattern.match(text).hasMatch())
        return std::nullopt;
    return loc(message);
}

using holder_support::errorText;

} // namespace

std::optional<QString> PartyEditForm::checkName(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("pmnPartyNameRequired");
    return std::nullopt;
}

std::optional<QString> PartyEditForm::checkNameShort(const QString& text)
{
    // Applies the same rule as checkName and only swaps in the shorter message, so the two cannot
    // drift apart.
    if (checkName(text))
        return loc("msRequired");
    return std::nullopt;
}

std::optional<QString> PartyEditForm::checkBusinessName(const QString& text)
{
    // The field is optional, so empty text passes; only text made up entirely of spaces is
    // refused.
    if (!text.isEmpty() && text.trimmed().isEmpty())
        return loc("msBusinessNameBlank");
    return std::nullopt;
}

std::optional<QString> PartyEditForm::checkEmail(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Utils::validateEmail(text.trimmed());
}

std::optional<QString> PartyEditForm::checkMobile(const QString& text)
{
    // Exactly ten digits: a country prefix or a space between the digits fails. Being static, the
    // pattern is built once.
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    return blankOrMatching(text.trimmed(), tenDigits, "pmnInvalidMobileNo");
}

std::optional<QString> PartyEditForm::checkGstin(const QString& text)
{
    // Checks the shape only: 15 characters, as two digits, five letters, four digits, a letter, a
    // digit from 1 or a letter, a Z, and a final digit or letter. The text is put in capitals
    // first, as build does too, so lower-case input passes.
    static const QRegularExpression gstin(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    return blankOrMatching(text.trimmed().toUpper(), gstin, "pmnInvalidGstin");
}

QString PartyEditForm::nameFromTyped(const QString& typed)
{
    return typed.trimmed();
}

// Any type but supplier is taken as customer. A new customer starts as "to receive" and a new
// supplier as "to pay", while an edited party keeps its stored direction. Members are initialised
// in the order of their declaration, so m_party and m_type must be declared before m_toReceive,
// which reads them.
PartyEditForm::PartyEditForm(std::shared_ptr<const PartyCubit> parties, std::optional<PartyModel> party, qint64 partyType,
                             const QString& face)
    : m_parties(std::move(parties))
    , m_party(std::move(party))
    , m_type(code(partyType == PartyType::supplier ? PartyType::supplier : PartyType::customer))
    , m_tag((m_party ? QStringLiteral("[Party] EditPartyScreen") : QStringLiteral("[Party] AddPartyScreen")) + face)
    , m_toReceive(m_party ? m_party->typeOfBalance == BalanceDirection::toReceive : m_type != PartyType::supplier)
    , m_asOf(QDateTime::currentDateTime())
{
    try {
        // A failed load is only logged: the form still opens, but with no states to match or pick
        // from.
        m_states = m_parties->stateList();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" _loadStates ") + errorText(e));
    }
}

PartyEditForm::Texts PartyEditForm::startTexts() const
{
    Texts t;
    // An edited party also starts with 0.00 here, because its real opening balance comes from the
    // ledger entry that loadStored reads.
    t.openingBalance = QStringLiteral("0.00");
    t.creditLimit = QStringLiteral("0.00");
    if (!m_party)
        return t;
    t.name = m_party->name;
    t.businessName = m_party->businessName.value_or(QString());
    t.email = m_party->email.value_or(QString());
    t.mobileNo = m_party->mobileNo.value_or(QString());
    t.gstin = m_party->gstin.value_or(QString());
    t.creditLimit = Utils::toFixed(m_party->creditLimit.value_or(0.0), 2);
    return t;
}

std::optional<StateModel> PartyEditForm::stateOf(const std::optional<QString>& id) const
{
    std::optional<StateModel> found;
    for (const auto& s : m_states) {
        // Gives none for an absent id, for one not in the list, and for every id when the states
        // could not be loaded.
        if (id && s.id == id)
            found = s;
    }
    return found;
}

PartyEditForm::Stored PartyEditForm::loadStored()
{
    Stored stored;
    if (!m_party)
        return stored;
    const QString id = m_party->id.value_or(QString());
    const auto texts = [this](const PartyAddressModel& a) {
        return AddressTexts{a.address, a.pincode.value_or(QString()), a.city.value_or(QString()), stateOf(a.stateId)};
    };
    // Addresses and opening balance have separate try blocks, so a failure in one still lets the
    // other load.
    try {
        for (const auto& a : m_parties->addressesOf(id)) {
            if (a.addressType == AddressType::billing && !stored.billing)
                stored.billing = texts(a);
            else if (a.addressType == AddressType::shipping && !stored.shipping)
                stored.shipping = texts(a);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" _loadAddresses ") + errorText(e));
    }
    // The chosen state is replaced only when the stored address names a known one; otherwise the
    // earlier choice stays.
    if (stored.billing && stored.billing->state)
        m_billingState = stored.billing->state;
    if (stored.shipping && stored.shipping->state)
        m_shippingState = stored.shipping->state;
    try {
        // The party's own direction is handed over as the fallback for an entry without a type. A
        // party with no direction counts here as not to receive.
        if (const auto found = m_parties->openingBalanceOf(id, m_party->typeOfBalance.value_or(0) == BalanceDirection::toReceive)) {
            const auto& [opening, toReceive] = *found;
            stored.openingBalance = Utils::toFixed(opening.amount, 2);
            m_toReceive = toReceive;
            if (opening.transactionDate) {
                m_asOf = opening.transactionDate->toLocalTime();
                // Tells a stored date from the default: without it, m_asOf is still the time set
                // when the form was created.
                stored.hasDate = true;
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" _loadOpeningBalance ") + errorText(e));
    }
    return stored;
}

std::optional<StateModel> PartyEditForm::takeStateOfGstin(const QString& gstin)
{
    // A billing state that is already set is never overridden. A state is returned only when this
    // call has just set it, so the caller knows when to update the field.
    if (m_billingState)
        return std::nullopt;
    auto state = place_of_supply::stateOfGstin(gstin, m_states);
    if (state)
        m_billingState = state;
    return state;
}

bool PartyEditForm::takeGroups(const std::vector<PartyGroupModel>& groups)
{
    bool awaited = false;
    // A group that is being waited for is matched by name and wins over the current selection. The
    // wait ends at the first match, and only then is the result true; otherwise the wait goes on
    // to the next list.
    if (m_pendingGroup) {
        for (const auto& g : groups) {
            if (g.name == *m_pendingGroup) {
                m_selectedGroup = g;
                m_pendingGroup.reset();
                m_groupChosen = true;
                awaited = true;
                break;
            }
        }
    }
    // An edited party starts with its own group; one whose group is gone starts with none.
    if (!m_groupChosen && !m_selectedGroup && m_party) {
        for (const auto& g : groups) {
            if (g.id && *g.id == m_party->partyGroupId)
                m_selectedGroup = g;
        }
        // Set with or without a match, so this default is tried only once and later lists do not
        // repeat it.
        m_groupChosen = true;
    }
    return awaited;
}

PartyForm PartyEditForm::build(const Texts& in, bool shippingSameAsBilling) const
{
    PartyForm f;
    f.name = in.name.trimmed();
    f.businessName = trimOrNull(in.businessName);
    f.email = trimOrNull(in.email);
    f.mobileNo = trimOrNull(in.mobileNo);
    const QString gstin = in.gstin.trimmed().toUpper();
    if (!gstin.isEmpty())
        f.gstin = gstin;
    f.partyType = m_type;
    // Unreadable text becomes 0 and a negative number is raised to 0, so a typing slip here does
    // not reach the negative-amount errors of PartyCubit.
    f.openingBalance = std::max(0.0, amounts::readNumber(in.openingBalance).value_or(0.0));
    f.creditLimit = std::max(0.0, amounts::readNumber(in.creditLimit).value_or(0.0));
    f.balanceDirection = code(m_toReceive ? BalanceDirection::toReceive : BalanceDirection::toPay);
    f.asOfDate = m_asOf;
    // A selected group with a usable id comes first, then the group the edited party already has.
    // A new party without a selection is left with an empty group id.
    if (m_selectedGroup && m_selectedGroup->id && !m_selectedGroup->id->isEmpty())
        f.partyGroupId = *m_selectedGroup->id;
    else if (m_party)
        f.partyGroupId = m_party->partyGroupId;
    f.billing.address = trimOrNull(in.billingAddress).value_or(QString());
    f.billing.pincode = trimOrNull(in.billingPincode);
    f.billing.city = trimOrNull(in.billingCity);
    f.billing.stateId = m_billingState ? m_billingState->id : std::nullopt;
    if (shippingSameAsBilling) {
        // Copies the finished billing address, state included, so the shipping texts and
        // m_shippingState are ignored.
        f.shipping = f.billing;
    } else {
        f.shipping.address = trimOrNull(in.shippingAddress);
        f.shipping.pincode = trimOrNull(in.shippingPincode);
        f.shipping.city = trimOrNull(in.shippingCity);
        f.shipping.stateId = m_shippingState ? m_shippingState->id : std::nullopt;
    }
    return f;
}

// The arguments are taken by value because a coroutine keeps such copies in its own frame;
// references could dangle once it is suspended.
QCoro::Task<PartyEditForm::SaveOutcome> PartyEditForm::submit(std::shared_ptr<PartyCubit> parties, std::optional<PartyModel> editing,
                                                              PartyForm form, QString logStep)
{
    SaveOutcome outcome;
    const bool edit = editing.has_value();
    try {
        if (edit) {
            auto updating = parties->updateParty(*editing, form);
            co_await std::move(updating);
        } else {
            auto adding = parties->addParty(form);
            co_await std::move(adding);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(logStep + QStringLiteral(" catch ") + errorText(e));
        outcome.errors.push_back(errorText(e));
    }
    // PartyCubit reports its failures as states, so a call that returns normally may still have
    // failed and the state has to be examined.
    const auto& state = parties->state();
    // The two writes end differently. Adding finishes with PartyCreated, which can be tested
    // directly; an update finishes by reloading the list, so it counts as saved when neither
    // failure state is present.
    outcome.saved = edit ? !std::holds_alternative<PartyUpdateFailure>(state) && !std::holds_alternative<PartyFailure>(state)
                         : std::holds_alternative<PartyCreated>(state);
    if (!outcome.saved) {
        if (const auto* f = std::get_if<PartyFailure>(&state))
            outcome.errors.push_back(f->errorMessage);
        else if (const auto* u = std::get_if<PartyUpdateFailure>(&state))
            outcome.errors.push_back(u->errorMessage);
    }
    co_return outcome;
}
