#include "models/pos/pos_terminal_model.h"

#include "db/tables/pos_terminals_columns.h"
#include "models/pos/pos_json.h"

namespace pj = pos_json;

namespace {

void requireTerminalObject(const OrderedJson& j) { pj::requireObject(j, "POS terminal"); }

} // namespace

#include "models/records/pos_terminal_model_json.inc"

PosTerminalModel PosTerminalModel::fromDbRow(const PosTerminal& r)
{
    return db::namedColumnsOf<PosTerminalModel>(r);
}
