#include "models/party_model.h"

#include "utils/amounts/money.h"
#include "models/record_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace jr = json_rules;

namespace {

std::optional<bool> readWalkingCustomer(const OrderedJson& j, const char* key)
{
    if (jr::isAbsent(j, key)) return false;
    const OrderedJson& v = j.at(key);
    if (v.is_string()) return v.get<std::string>() == "true";
    return jr::flag(j, key);
}

OrderedJson writeWalkingCustomer(const std::optional<bool>& value) { return value.value_or(false) ? 1 : 0; }

}  // namespace

#include "models/records/party_model_json.inc"
#include "models/stored_codes.h"

PartyModel PartyModel::updateBalance(qint64 direction, double amount) const
{
    const double current = totalBalance.value_or(0.0);
    const qint64 currentDirection = typeOfBalance.value_or(1);
    const double signedBalance = currentDirection == 1 ? current : -current;
    const double change = direction == 1 ? amount : -amount;
    // In paise: a balance moved a thousand times is still a figure to the paisa.
    const double next = std::isnan(signedBalance) || std::isnan(change)
        ? std::nan("")
        : (amounts::Money::roundedFrom(signedBalance) + amounts::Money::roundedFrom(change)).rupees();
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

QString PartyAddressModel::addressTypeNameFrom(qint64 addressType)
{
    switch (addressType) {
    case 1: return QStringLiteral("Billing");
    case 2: return QStringLiteral("Shipping");
    default: return QStringLiteral("Unknown");
    }
}

QString PartyAddressModel::listLineOf(const std::vector<PartyAddressModel>& addresses)
{
    if (addresses.empty())
        return QStringLiteral("-");
    const auto billing = std::find_if(addresses.begin(), addresses.end(), [](const PartyAddressModel& a) { return a.addressType == AddressType::billing; });
    const PartyAddressModel& shown = billing != addresses.end() ? *billing : addresses.front();
    QStringList parts;
    for (const QString& part : {shown.address, shown.city.value_or(QString()), shown.pincode.value_or(QString())})
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty())
            parts << trimmed;
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}

int record_text::append(std::string& out, const PartyModel& record, Without without)
{
    return kPartyModelFields.writeText(out, record, without);
}

