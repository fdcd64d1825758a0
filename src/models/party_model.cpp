#include "models/party_model.h"

#include "models/json_fields.h"

#include <cmath>

namespace jr = json_rules;
namespace jf = json_fields;

namespace {

std::optional<bool> readWalkingCustomer(const OrderedJson& j, const char* key)
{
    if (jr::isAbsent(j, key)) return false;
    const OrderedJson& v = j.at(key);
    if (v.is_string()) return v.get<std::string>() == "true";
    return jr::flag(j, key);
}

OrderedJson writeWalkingCustomer(const std::optional<bool>& value) { return value.value_or(false) ? 1 : 0; }

using P = PartyModel;
const auto kPartyFields = jf::table<P>(
    jf::field("id", &P::id, jf::optText),
    jf::field("company_id", &P::companyId, jf::text),
    jf::field("party_group_id", &P::partyGroupId, jf::text),
    jf::readOnly("group_name", &P::groupName, jf::optText),
    jf::field("name", &P::name, jf::text),
    jf::field("business_name", &P::businessName, jf::optText),
    jf::field("email", &P::email, jf::optText),
    jf::field("type", &P::type, jf::integer<1>),
    jf::field("mobile_no", &P::mobileNo, jf::optText),
    jf::field("credit_limit", &P::creditLimit, jf::optReal),
    jf::field("total_balance", &P::totalBalance, jf::optReal),
    jf::field("type_of_balance", &P::typeOfBalance, jf::optInteger),
    jf::field("gstin", &P::gstin, jf::optText),
    jf::field("gst_type", &P::gstType, jf::optInteger),
    jf::stamps<P>(),
    jf::versionMarks<P>(),
    jf::synced<P>(),
    jf::field("walking_customer", &P::walkingCustomer, readWalkingCustomer, writeWalkingCustomer));

using Address = PartyAddressModel;
const auto kPartyAddressFields = jf::table<Address>(
    jf::field("id", &Address::id, jf::optText),
    jf::field("company_id", &Address::companyId, jf::text),
    jf::field("party_id", &Address::partyId, jf::text),
    jf::field("address_type", &Address::addressType, jf::integer<1>),
    jf::field("type", &Address::type, jf::integer<1>),
    jf::field("address", &Address::address, jf::text),
    jf::field("pincode", &Address::pincode, jf::optText),
    jf::field("city", &Address::city, jf::optText),
    jf::field("state_id", &Address::stateId, jf::optText),
    jf::stamps<Address>(),
    jf::synced<Address>());

using Group = PartyGroupModel;
const auto kPartyGroupFields = jf::table<Group>(
    jf::field("id", &Group::id, jf::optText),
    jf::field("company_id", &Group::companyId, jf::text),
    jf::field("name", &Group::name, jf::text),
    jf::field("type", &Group::type, jf::integer<1>),
    jf::stamps<Group>(),
    jf::versionMarks<Group>(),
    jf::synced<Group>());

}  // namespace

PartyModel PartyModel::fromJson(const OrderedJson& j) { return kPartyFields.read(j); }

OrderedJson PartyModel::toJson() const { return kPartyFields.write(*this); }

PartyModel PartyModel::copyWith(const Patch& p) const
{
    PartyModel m = *this;
    applyPatch(m.totalBalance, p.totalBalance);
    applyPatch(m.typeOfBalance, p.typeOfBalance);
    applyStampPatch(m, p);
    return m;
}

PartyModel PartyModel::updateBalance(qint64 direction, double amount) const
{
    const double current = totalBalance.value_or(0.0);
    const qint64 currentDirection = typeOfBalance.value_or(1);
    const double signedBalance = currentDirection == 1 ? current : -current;
    const double change = direction == 1 ? amount : -amount;
    const double next = signedBalance + change;
    const bool take = !std::isnan(next) && next >= 0;

    PartyModel m = *this;
    m.totalBalance = take ? next : -next;
    m.typeOfBalance = take ? 1 : 2;
    m.updatedAt = QDateTime::currentDateTime();
    m.version = version + 1;
    m.isSynced = false;
    return m;
}

QString PartyModel::balanceTypeName() const
{
    if (!typeOfBalance) return QString();
    switch (*typeOfBalance) {
    case 1: return QStringLiteral("Take");
    case 2: return QStringLiteral("Give");
    default: return QStringLiteral("Unknown");
    }
}

PartyAddressModel PartyAddressModel::fromJson(const OrderedJson& j) { return kPartyAddressFields.read(j); }

OrderedJson PartyAddressModel::toJson() const { return kPartyAddressFields.write(*this); }

PartyAddressModel PartyAddressModel::copyWith(const Patch& p) const
{
    PartyAddressModel m = *this;
    applyPatch(m.address, p.address);
    applyPatch(m.city, p.city);
    applyPatch(m.pincode, p.pincode);
    applyPatch(m.stateId, p.stateId);
    applyStampPatch(m, p);
    return m;
}

QString PartyAddressModel::addressTypeNameFrom(qint64 addressType)
{
    switch (addressType) {
    case 1: return QStringLiteral("Billing");
    case 2: return QStringLiteral("Shipping");
    default: return QStringLiteral("Unknown");
    }
}

PartyGroupModel PartyGroupModel::fromJson(const OrderedJson& j) { return kPartyGroupFields.read(j); }

OrderedJson PartyGroupModel::toJson() const { return kPartyGroupFields.write(*this); }

PartyGroupModel PartyGroupModel::copyWith(const Patch& p) const
{
    PartyGroupModel m = *this;
    applyStampPatch(m, p);
    m.isSynced = true;
    return m;
}
