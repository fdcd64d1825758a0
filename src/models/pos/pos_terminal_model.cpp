#include "models/pos/pos_terminal_model.h"

#include "db/tables/pos_terminals_table.h"
#include "models/json_fields.h"
#include "models/pos/pos_json.h"

namespace jf = json_fields;
namespace pj = pos_json;

namespace {

using Terminal = PosTerminalModel;
const auto kTerminalFields = jf::table<Terminal>(
    jf::field("id", &Terminal::id, jf::optText),
    jf::field("company_id", &Terminal::companyId, pj::requiredText),
    jf::field("name", &Terminal::name, pj::requiredText),
    jf::field("location", &Terminal::location, jf::optText),
    jf::field("warehouse_id", &Terminal::warehouseId, pj::requiredText),
    jf::field("cash_account_id", &Terminal::cashAccountId, jf::optText),
    jf::field("bank_account_id", &Terminal::bankAccountId, jf::optText),
    jf::field("is_active", &Terminal::isActive, jf::booleanOr<true>),
    jf::field("is_default", &Terminal::isDefault, jf::booleanOr<false>),
    jf::field("description", &Terminal::description, jf::optText),
    jf::field("is_synced", &Terminal::isSynced, jf::booleanOr<false>),
    jf::field("created_at", &Terminal::createdAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("updated_at", &Terminal::updatedAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("deleted_at", &Terminal::deletedAt, jf::optDate, &pj::utcValue));

} // namespace

PosTerminalModel PosTerminalModel::fromJson(const OrderedJson& j)
{
    pj::requireObject(j, "POS terminal");
    return kTerminalFields.read(j);
}

OrderedJson PosTerminalModel::toJson() const
{
    return kTerminalFields.write(*this);
}

PosTerminalModel PosTerminalModel::fromDbRow(const PosTerminal& r)
{
    PosTerminalModel m;
    m.id = r.id;
    m.companyId = r.companyId;
    m.name = r.name;
    m.location = r.location;
    m.warehouseId = r.warehouseId;
    m.cashAccountId = r.cashAccountId;
    m.bankAccountId = r.bankAccountId;
    m.isActive = r.isActive;
    m.isDefault = r.isDefault;
    m.description = r.description;
    m.isSynced = r.isSynced;
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    return m;
}

PosTerminalModel PosTerminalModel::copyWith(const Patch& p) const
{
    PosTerminalModel m = *this;
    applyPatch(m.name, p.name);
    if (p.location)
        m.location = p.location;
    applyPatch(m.warehouseId, p.warehouseId);
    if (p.description)
        m.description = p.description;
    applyPatch(m.isActive, p.isActive);
    applyPatch(m.isDefault, p.isDefault);
    applyStampPatch(m, p);
    return m;
}
