#include "models/unit_model.h"
#include "models/record_text.h"

namespace {

void requireUnitId(const UnitModel& unit)
{
    if (!unit.id) throw JsonWriteError("unit without id cannot be written");
}

// A conversion without its rate converts one to one.
double readRate(const OrderedJson& j, const char* key) { return json_rules::real(j, key, 1.0); }

}  // namespace

#include "models/records/unit_model_json.inc"

int record_text::append(std::string& out, const UnitConversationModel& record, Without without)
{
    return kUnitConversationModelFields.writeText(out, record, without);
}
