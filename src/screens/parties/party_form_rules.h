#pragma once

#include "cubit/party/party_cubit.h"
#include "models/party_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The checks and the value building of the party forms, shared by both layouts.
namespace party_form_rules {

// "Name is Required" for a name blank after trimming (the phone form).
std::optional<QString> checkName(const QString& text);
// The same check with the desktop form's short message, "Required".
std::optional<QString> checkNameShort(const QString& text);
// A business name of blanks only is refused; an empty one passes.
std::optional<QString> checkBusinessName(const QString& text);
// An email passes when blank, else through the shared email check.
std::optional<QString> checkEmail(const QString& text);
// A blank mobile number passes; else the trimmed text must be exactly ten digits.
std::optional<QString> checkMobile(const QString& text);
// A blank GSTIN passes; else the trimmed, upper-cased text must be a GSTIN of 15 characters.
std::optional<QString> checkGstin(const QString& text);

// A new party's opening balance starts on its kind's side: a customer owes the business (to
// receive), the business owes a supplier (to pay).
bool opensToReceive(qint64 partyType);
// The name a new party's form starts with when it is opened from a party box where the user typed
// a name that matched nobody: the typed text, trimmed.
QString nameFromTyped(const QString& typed);

// What the form's fields hold when Save is pressed.
struct Inputs {
    QString name, businessName, email, mobileNo, gstin;
    QString openingBalance, creditLimit;
    bool toReceive = true;
    QDateTime asOfDate;
    std::optional<QString> groupId; // the chosen group
    QString billingAddress, billingPincode, billingCity;
    std::optional<QString> billingStateId;
    bool shippingSameAsBilling = true;
    QString shippingAddress, shippingPincode, shippingCity;
    std::optional<QString> shippingStateId;
};
// The values handed to the party holder: texts trimmed (blank ones absent), the GSTIN in capitals,
// amounts read as numbers (0 for anything else, never below 0), the billing address copied for
// shipping when they are the same, and the edited party's group kept when none was chosen.
PartyForm build(const Inputs& inputs, qint64 partyType, const std::optional<PartyModel>& editing);

// What an edited party's form starts with besides the party's own fields.
struct StoredParts {
    std::optional<PartyAddressModel> billing;
    std::optional<PartyAddressModel> shipping;
    std::optional<double> openingBalance;
    std::optional<bool> openingToReceive;
    std::optional<QDateTime> openingDate;
};
// Reads the party's addresses and its opening balance; a failure is logged and leaves parts
// empty.
StoredParts loadStored(const PartyModel& party, const QString& logTag);

} // namespace party_form_rules
