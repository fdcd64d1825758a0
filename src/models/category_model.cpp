#include "models/category_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using Cat = CategoryModel;
const auto kCategoryFields = jf::table<Cat>(
    jf::field("id", &Cat::id, jf::text),
    jf::field("company_id", &Cat::companyId, jf::text),
    jf::field("name", &Cat::name, jf::text),
    jf::versionMarks<Cat>(),
    jf::synced<Cat>(),
    jf::field("created_at", &Cat::createdAt, jf::requiredDate),
    jf::field("updated_at", &Cat::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Cat::deletedAt, jf::lenientDate));

}  // namespace

CategoryModel CategoryModel::fromJson(const OrderedJson& j) { return kCategoryFields.read(j); }

OrderedJson CategoryModel::toJson() const { return kCategoryFields.write(*this); }

CategoryModel CategoryModel::copyWith(const Patch& p) const
{
    CategoryModel m = *this;
    applyStampPatch(m, p);
    applyPatch(m.name, p.name);
    return m;
}
