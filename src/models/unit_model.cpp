#include "models/unit_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using Unit = UnitModel;
const auto kUnitFields = jf::table<Unit>(
    jf::field("id", &Unit::id, jf::optText),
    jf::field("company_id", &Unit::companyId, jf::text),
    jf::field("name", &Unit::name, jf::text),
    jf::field("short_name", &Unit::shortName, jf::text),
    jf::versionMarks<Unit>(),
    jf::stamps<Unit>(),
    jf::synced<Unit>());

// A conversion without its rate converts one to one.
double readRate(const OrderedJson& j, const char* key) { return json_rules::real(j, key, 1.0); }

using Conversion = UnitConversationModel;
const auto kConversationFields = jf::table<Conversion>(
    jf::field("id", &Conversion::id, jf::requiredText),
    jf::field("primary_unit_id", &Conversion::primaryUnitId, jf::requiredText),
    jf::field("secondary_unit_id", &Conversion::secondaryUnitId, jf::requiredText),
    jf::field("conversation_rate", &Conversion::conversationRate, readRate),
    jf::synced<Conversion>(),
    jf::field("created_at", &Conversion::createdAt, jf::requiredDate),
    jf::field("updated_at", &Conversion::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Conversion::deletedAt, jf::optDate));

}  // namespace

UnitModel UnitModel::fromJson(const OrderedJson& j) { return kUnitFields.read(j); }

OrderedJson UnitModel::toJson() const
{
    if (!id) throw JsonWriteError("unit without id cannot be written");
    return kUnitFields.write(*this);
}

UnitModel UnitModel::copyWith(const Patch& p) const
{
    UnitModel m = *this;
    applyStampPatch(m, p);
    applyPatch(m.name, p.name);
    applyPatch(m.shortName, p.shortName);
    return m;
}

UnitConversationModel UnitConversationModel::fromJson(const OrderedJson& j) { return kConversationFields.read(j); }

OrderedJson UnitConversationModel::toJson() const { return kConversationFields.write(*this); }
