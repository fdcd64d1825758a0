#include "models/party_model.h"

#include <cmath>

namespace jr = json_rules;

namespace {

bool readWalkingCustomer(const OrderedJson& j)
{
    if (jr::isAbsent(j, "walking_customer")) return false;
    const OrderedJson& v = j.at("walking_customer");
    if (v.is_string()) return v.get<std::string>() == "true";
    return jr::flag(j, "walking_customer");
}

}  // namespace

PartyModel PartyModel::fromJson(const OrderedJson& j)
{
    PartyModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.partyGroupId = jr::text(j, "party_group_id");
    m.groupName = jr::optText(j, "group_name");
    m.name = jr::text(j, "name");
    m.businessName = jr::optText(j, "business_name");
    m.email = jr::optText(j, "email");
    m.type = jr::integer(j, "type", 1);
    m.mobileNo = jr::optText(j, "mobile_no");
    m.creditLimit = jr::optReal(j, "credit_limit");
    m.totalBalance = jr::optReal(j, "total_balance");
    m.typeOfBalance = jr::optInteger(j, "type_of_balance");
    m.gstin = jr::optText(j, "gstin");
    m.gstType = jr::optInteger(j, "gst_type");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.walkingCustomer = readWalkingCustomer(j);
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PartyModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["party_group_id"] = partyGroupId.toStdString();
    j["name"] = name.toStdString();
    j["business_name"] = jr::textValue(businessName);
    j["email"] = jr::textValue(email);
    j["type"] = type;
    j["mobile_no"] = jr::textValue(mobileNo);
    j["credit_limit"] = jr::realValue(creditLimit);
    j["total_balance"] = jr::realValue(totalBalance);
    j["type_of_balance"] = jr::integerValue(typeOfBalance);
    j["gstin"] = jr::textValue(gstin);
    j["gst_type"] = jr::integerValue(gstType);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced ? 1 : 0;
    j["walking_customer"] = walkingCustomer.value_or(false) ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PartyModel PartyModel::copyWith(const Patch& p) const
{
    PartyModel m = *this;
    applyPatch(m.totalBalance, p.totalBalance);
    applyPatch(m.typeOfBalance, p.typeOfBalance);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.version, p.version);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isSynced, p.isSynced);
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

PartyAddressModel PartyAddressModel::fromJson(const OrderedJson& j)
{
    PartyAddressModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.partyId = jr::text(j, "party_id");
    m.addressType = jr::integer(j, "address_type", 1);
    m.type = jr::integer(j, "type", 1);
    m.address = jr::text(j, "address");
    m.pincode = jr::optText(j, "pincode");
    m.city = jr::optText(j, "city");
    m.stateId = jr::optText(j, "state_id");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PartyAddressModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["party_id"] = partyId.toStdString();
    j["address_type"] = addressType;
    j["type"] = type;
    j["address"] = address.toStdString();
    j["pincode"] = jr::textValue(pincode);
    j["city"] = jr::textValue(city);
    j["state_id"] = jr::textValue(stateId);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PartyAddressModel PartyAddressModel::copyWith(const Patch& p) const
{
    PartyAddressModel m = *this;
    applyPatch(m.address, p.address);
    applyPatch(m.city, p.city);
    applyPatch(m.pincode, p.pincode);
    applyPatch(m.stateId, p.stateId);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.isSynced, p.isSynced);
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

PartyGroupModel PartyGroupModel::fromJson(const OrderedJson& j)
{
    PartyGroupModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.name = jr::text(j, "name");
    m.type = jr::integer(j, "type", 1);
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PartyGroupModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["type"] = type;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PartyGroupModel PartyGroupModel::copyWith(const Patch& p) const
{
    PartyGroupModel m = *this;
    applyPatch(m.version, p.version);
    applyPatch(m.hasConflict, p.hasConflict);
    m.isSynced = true;
    return m;
}
