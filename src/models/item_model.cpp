#include "models/item_model.h"
#include "models/record_text.h"

namespace jr = json_rules;

namespace {

// Every price row needs its own key: a missing id must not become a shared placeholder text.
QString readPriceId(const OrderedJson& j, const char* key) { return jr::optAnyText(j, key).value_or(newUuid()); }
std::optional<QString> readItemId(const OrderedJson& j, const char* key) { return jr::optAnyText(j, key); }

}  // namespace

#include "models/records/item_model_json.inc"

int record_text::append(std::string& out, const ItemModel& record, Without without)
{
    return kItemModelFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const ItemWholesalePriceModel& record, Without without)
{
    return kItemWholesalePriceModelFields.writeText(out, record, without);
}
