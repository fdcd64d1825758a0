#include "models/tax_model.h"

namespace jr = json_rules;

namespace {

// The rates of a group: the server sends their ids, a non-text element as its JSON text.
QStringList readTaxRates(const OrderedJson& j, const char* key)
{
    QStringList rates;
    if (jr::isAbsent(j, key)) return rates;
    const OrderedJson& list = j.at(key);
    if (!list.is_array())
        throw JsonReadError(JsonReadError::Kind::Type, key,
                            std::string("JSON key 'tax_rates' holds ") + list.type_name() + ", expected an array");
    for (const OrderedJson& element : list) {
        rates.append(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                         : QString::fromStdString(element.dump()));
    }
    return rates;
}

OrderedJson writeTaxRates(const QStringList& rates)
{
    OrderedJson list = OrderedJson::array();
    for (const QString& rateId : rates) list.push_back(rateId.toStdString());
    return list;
}

}  // namespace

#include "models/records/tax_model_json.inc"
