#include "models/pos/pos_terminal_model.h"

#include "db/tables/pos_terminals_table.h"
#include "models/pos/pos_json.h"

namespace pj = pos_json;

namespace {

void requireTerminalObject(const OrderedJson& j) { pj::requireObject(j, "POS terminal"); }

} // namespace

#include "models/records/pos_terminal_model_json.inc"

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
