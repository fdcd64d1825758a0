/*
 * Holds the party form's rules that need no widgets: checks on typed text, the turning of raw
 * inputs into a PartyForm, and the reading of an edited party's stored parts. A check returns the
 * message to show, or nothing when the text passes. build() cleans the texts again but reports no
 * errors, so the checks a face wants have to run before it. loadStored() reads the database and
 * logs standard exceptions instead of passing them on.
 */
#include "screens/parties/party_form_rules.h"

#include "db/app_database.h"
#include "db/repositories/party_address_repository.h"
#include "db/repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/payment_link.h"
#include "service_locator.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"

#include <QRegularExpression>

namespace party_form_rules {

namespace {

// Blank text becomes none, so spaces alone are never kept as a value, while " Pune " gives "Pune".
std::optional<QString> trimOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Everything but type 2 starts as "to receive".
bool opensToReceive(qint64 partyType)
{
    return partyType != 2;
}

QString nameFromTyped(const QString& typed)
{
    return typed.trimmed();
}

std::optional<QString> checkName(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("pmnPartyNameRequired");
    return std::nullopt;
}

std::optional<QString> checkNameShort(const QString& text)
{
    if (checkName(text))
        return loc("msRequired");
    return std::nullopt;
}

// Empty text passes, as the business name is optional, but text made only of spaces fails.
std::optional<QString> checkBusinessName(const QString& text)
{
    if (!text.isEmpty() && text.trimmed().isEmpty())
        return loc("msBusinessNameBlank");
    return std::nullopt;
}

std::optional<QString> checkEmail(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Utils::validateEmail(text.trimmed());
}

std::optional<QString> checkMobile(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the ends were trimmed: 0123456789 passes, while 01234 56789 fails for its inner space.
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (!tenDigits.match(t).hasMatch())
        return loc("pmnInvalidMobileNo");
    return std::nullopt;
}

std::optional<QString> checkGstin(const QString& text)
{
    // Upper-cased first, as build() does too, so 27abcde1234f1z5 passes as 27ABCDE1234F1Z5. The
    // pattern takes exactly 15 characters, with no 0 in the 13th place and a Z in the 14th.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression gstin(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    if (!gstin.match(t).hasMatch())
        return loc("pmnInvalidGstin");
    return std::nullopt;
}

PartyForm build(const Inputs& in, qint64 partyType, const std::optional<PartyModel>& editing)
{
    PartyForm f;
    f.name = in.name.trimmed();
    f.businessName = trimOrNull(in.businessName);
    f.email = trimOrNull(in.email);
    f.mobileNo = trimOrNull(in.mobileNo);
    const QString gstin = in.gstin.trimmed().toUpper();
    if (!gstin.isEmpty())
        f.gstin = gstin;
    f.partyType = partyType == 2 ? 2 : 1;
    // An amount that can't be read, or a negative one, becomes 0. The side of the balance is
    // carried by balanceDirection, not by a sign.
    f.openingBalance = std::max(0.0, readAmount(in.openingBalance).value_or(0.0));
    f.creditLimit = std::max(0.0, readAmount(in.creditLimit).value_or(0.0));
    f.balanceDirection = in.toReceive ? 1 : 2;
    f.asOfDate = in.asOfDate;
    // With no group chosen, an edit keeps the group the party already had.
    if (in.groupId && !in.groupId->isEmpty())
        f.partyGroupId = *in.groupId;
    else if (editing)
        f.partyGroupId = editing->partyGroupId;
    // Billing has to be complete before the branch below, which copies it whole when shipping is
    // the same and then ignores the shipping inputs.
    f.billing.address = trimOrNull(in.billingAddress).value_or(QString());
    f.billing.pincode = trimOrNull(in.billingPincode);
    f.billing.city = trimOrNull(in.billingCity);
    f.billing.stateId = in.billingStateId;
    if (in.shippingSameAsBilling) {
        f.shipping = f.billing;
    } else {
        f.shipping.address = trimOrNull(in.shippingAddress);
        f.shipping.pincode = trimOrNull(in.shippingPincode);
        f.shipping.city = trimOrNull(in.shippingCity);
        f.shipping.stateId = in.shippingStateId;
    }
    return f;
}

StoredParts loadStored(const PartyModel& party, const QString& logTag)
{
    StoredParts parts;
    const QString id = party.id.value_or(QString());
    // Addresses and opening balance have separate try blocks, so a failure in one still lets the
    // other load.
    try {
        for (const auto& a : getIt().get<PartyAddressRepository>()->getByParty(id)) {
            // The first address of each type wins; later ones and other types are skipped.
            if (a.addressType == 1 && !parts.billing)
                parts.billing = a;
            else if (a.addressType == 2 && !parts.shipping)
                parts.shipping = a;
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(logTag + QStringLiteral(" _loadAddresses ") + QString::fromUtf8(e.what()));
    }
    try {
        if (const auto opening = getIt().get<TransactionRepository>()->getOpeningBalanceByParty(id)) {
            // The party's own balance type decides only when the transaction names no type.
            // Otherwise the type's row does: module_type 7 gives "to receive", another value "to
            // pay", and a missing row counts as "to receive".
            bool toReceive = party.typeOfBalance == 1;
            if (!opening->transactionTypeId.isEmpty()) {
                const auto rows = getIt().get<AppDatabase>()->customSelect(
                    QStringLiteral("SELECT module_type AS m FROM transaction_types WHERE id = ?"), {db::toSql(opening->transactionTypeId)});
                toReceive = rows.empty() || rows.front().readInt(QStringLiteral("m")) == 7;
            }
            // Assigned only after the lookup, so if that throws, neither the amount nor the
            // direction is set.
            parts.openingBalance = opening->amount;
            parts.openingToReceive = toReceive;
            if (opening->transactionDate)
                parts.openingDate = opening->transactionDate->toLocalTime();
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(logTag + QStringLiteral(" _loadOpeningBalance ") + QString::fromUtf8(e.what()));
    }
    return parts;
}

} // namespace party_form_rules
