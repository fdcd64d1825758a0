#include "models/tax_model.h"

namespace jr = json_rules;

TaxGroupModel TaxGroupModel::fromJson(const OrderedJson& j)
{
    TaxGroupModel m;
    m.id = jr::optText(j, "id");
    m.name = jr::text(j, "name");
    m.rate = jr::real(j, "rate");
    if (!jr::isAbsent(j, "tax_rates")) {
        const OrderedJson& list = j.at("tax_rates");
        if (!list.is_array())
            throw JsonReadError(JsonReadError::Kind::Type, "tax_rates",
                                std::string("JSON key 'tax_rates' holds ") + list.type_name() + ", expected an array");
        for (const OrderedJson& element : list) {
            m.taxRates.append(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                                  : QString::fromStdString(element.dump()));
        }
    }
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson TaxGroupModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["name"] = name.toStdString();
    j["rate"] = rate;
    OrderedJson list = OrderedJson::array();
    for (const QString& rateId : taxRates) list.push_back(rateId.toStdString());
    j["tax_rates"] = list;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

TaxRateModel TaxRateModel::fromJson(const OrderedJson& j)
{
    TaxRateModel m;
    m.id = jr::optText(j, "id");
    m.name = jr::text(j, "name");
    m.type = jr::integer(j, "type", 4);
    m.rate = jr::real(j, "rate");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson TaxRateModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["name"] = name.toStdString();
    j["type"] = type;
    j["rate"] = rate;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}
