#include "models/tax_model.h"

#include "models/json_fields.h"

namespace jr = json_rules;
namespace jf = json_fields;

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

using Group = TaxGroupModel;
const auto kTaxGroupFields = jf::table<Group>(
    jf::field("id", &Group::id, jf::optText),
    jf::field("name", &Group::name, jf::text),
    jf::field("rate", &Group::rate, jf::real),
    jf::field("tax_rates", &Group::taxRates, readTaxRates, writeTaxRates),
    jf::stamps<Group>(),
    jf::synced<Group>());

using Rate = TaxRateModel;
const auto kTaxRateFields = jf::table<Rate>(
    jf::field("id", &Rate::id, jf::optText),
    jf::field("name", &Rate::name, jf::text),
    jf::field("type", &Rate::type, jf::integer<4>),
    jf::field("rate", &Rate::rate, jf::real),
    jf::stamps<Rate>(),
    jf::synced<Rate>());

}  // namespace

TaxGroupModel TaxGroupModel::fromJson(const OrderedJson& j) { return kTaxGroupFields.read(j); }

OrderedJson TaxGroupModel::toJson() const { return kTaxGroupFields.write(*this); }

TaxRateModel TaxRateModel::fromJson(const OrderedJson& j) { return kTaxRateFields.read(j); }

OrderedJson TaxRateModel::toJson() const { return kTaxRateFields.write(*this); }
