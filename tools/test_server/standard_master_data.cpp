#include "test_server/standard_master_data.h"

#include "test_server/server_store.h"

#include <QUuid>

#include <algorithm>
#include <string>

namespace testserver {
namespace {

// Tax rate type codes of the client.
constexpr int kIgst = 1;
constexpr int kSgst = 2;
constexpr int kCgst = 3;
constexpr int kOther = 4;

const double kSlabs[] = {0, 0.25, 3, 5, 12, 18, 28};
const double kCessRates[] = {1, 3, 12, 15, 22};

struct UnitDef {
    const char* name;
    const char* code; // the GST unit code, shown on bills
};

const UnitDef kUnits[] = {
    {"Pieces", "PCS"},       {"Numbers", "NOS"},      {"Kilograms", "KGS"},      {"Grams", "GMS"},
    {"Quintal", "QTL"},      {"Tonnes", "TON"},       {"Litres", "LTR"},         {"Millilitres", "MLT"},
    {"Metres", "MTR"},       {"Centimetres", "CMS"},  {"Square Feet", "SQF"},    {"Square Metres", "SQM"},
    {"Box", "BOX"},          {"Bags", "BAG"},         {"Bottles", "BTL"},        {"Cans", "CAN"},
    {"Cartons", "CTN"},      {"Dozens", "DOZ"},       {"Packs", "PAC"},          {"Pairs", "PRS"},
    {"Rolls", "ROL"},        {"Sets", "SET"},         {"Bundles", "BDL"},        {"Tablets", "TBS"},
    {"Units", "UNT"},
};

// Ids of a company's standard units: a name-based UUID of the company and the unit code.
const QUuid kUnitNamespace(QStringLiteral("{3f6d2a4e-8c1b-4e7a-9d35-5b0c7e21a9f4}"));

std::string number(double value)
{
    return QString::number(value).toStdString();
}

std::string rateId(const char* kind, double rate)
{
    return std::string("tax-rate-") + kind + "-" + number(rate);
}

std::string percentName(const char* prefix, double rate)
{
    return std::string(prefix) + "@" + number(rate) + "%";
}

qint64 putRate(ServerStore& store, const char* kind, const char* label, int type, double rate)
{
    const std::string id = rateId(kind, rate);
    return putMissing(store, "tax_rate", id, QString(),
                      {{"id", id}, {"name", percentName(label, rate)}, {"type", type}, {"rate", rate}});
}

qint64 putGroup(ServerStore& store, const std::string& id, const std::string& name, double rate, ordered_json rateIds)
{
    return putMissing(store, "tax_group", id, QString(), {{"id", id}, {"name", name}, {"rate", rate}, {"tax_rates", std::move(rateIds)}});
}

} // namespace

qint64 putMissing(ServerStore& store, const char* type, const std::string& id, const QString& companyId, ordered_json data)
{
    const QString recordType = QString::fromLatin1(type);
    const QString recordId = QString::fromStdString(id);
    if (store.record(recordType, recordId))
        return 0;
    const std::string now = ServerStore::nowIso().toStdString();
    data["created_at"] = now;
    data["updated_at"] = now;
    data["deleted_at"] = nullptr;
    ServerStore::Record r;
    r.type = recordType;
    r.id = recordId;
    r.companyId = companyId;
    r.data = std::move(data);
    store.putRecord(r);
    return store.record(recordType, recordId)->serverUpdatedAtMs;
}

qint64 addStandardTaxes(ServerStore& store)
{
    qint64 latest = 0;
    // Rates first, so that a pull never meets a group before its components.
    for (const double slab : kSlabs) {
        latest = std::max(latest, putRate(store, "igst", "IGST", kIgst, slab));
        latest = std::max(latest, putRate(store, "cgst", "CGST", kCgst, slab / 2));
        latest = std::max(latest, putRate(store, "sgst", "SGST", kSgst, slab / 2));
    }
    for (const double cess : kCessRates)
        latest = std::max(latest, putRate(store, "cess", "Cess", kOther, cess));
    for (const double slab : kSlabs) {
        const double half = slab / 2;
        latest = std::max(latest, putGroup(store, "tax-group-gst-" + number(slab), percentName("GST", slab), slab,
                                           ordered_json::array({rateId("cgst", half), rateId("sgst", half)})));
        latest = std::max(latest, putGroup(store, "tax-group-igst-" + number(slab), percentName("IGST", slab), slab,
                                           ordered_json::array({rateId("igst", slab)})));
    }
    return latest;
}

qint64 addStandardUnits(ServerStore& store, const QString& companyId)
{
    qint64 latest = 0;
    if (companyId.isEmpty())
        return latest;
    for (const UnitDef& u : kUnits) {
        const std::string id =
            QUuid::createUuidV5(kUnitNamespace, companyId + QLatin1Char('/') + QLatin1String(u.code)).toString(QUuid::WithoutBraces).toStdString();
        latest = std::max(latest, putMissing(store, "unit", id, companyId,
                                             {{"id", id}, {"company_id", companyId.toStdString()}, {"name", u.name},
                                              {"short_name", u.code}, {"version", 1}, {"has_conflict", false}, {"is_synced", true}}));
    }
    return latest;
}

} // namespace testserver
