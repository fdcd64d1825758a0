#include "test_server/server_store.h"
#include "test_server/standard_master_data.h"
#include "test_server/test_server.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

// The shared reference records of the stand-in (no company): the states and union territories of
// India keyed by their GST state code, the kinds of ledger transaction, and the permission module
// groups with their modules, keyed by the module keys the program checks, and the standard GST
// rates and groups. Stored once with fixed ids; a restart adds nothing. A business registered
// before the standard units existed gets them at the next start.

namespace testserver {
namespace {

struct NamedCode {
    const char* code;
    const char* name;
};

const NamedCode kStates[] = {
    {"01", "Jammu and Kashmir"}, {"02", "Himachal Pradesh"}, {"03", "Punjab"}, {"04", "Chandigarh"},
    {"05", "Uttarakhand"}, {"06", "Haryana"}, {"07", "Delhi"}, {"08", "Rajasthan"}, {"09", "Uttar Pradesh"},
    {"10", "Bihar"}, {"11", "Sikkim"}, {"12", "Arunachal Pradesh"}, {"13", "Nagaland"}, {"14", "Manipur"},
    {"15", "Mizoram"}, {"16", "Tripura"}, {"17", "Meghalaya"}, {"18", "Assam"}, {"19", "West Bengal"},
    {"20", "Jharkhand"}, {"21", "Odisha"}, {"22", "Chhattisgarh"}, {"23", "Madhya Pradesh"}, {"24", "Gujarat"},
    {"26", "Dadra and Nagar Haveli and Daman and Diu"}, {"27", "Maharashtra"}, {"29", "Karnataka"}, {"30", "Goa"},
    {"31", "Lakshadweep"}, {"32", "Kerala"}, {"33", "Tamil Nadu"}, {"34", "Puducherry"},
    {"35", "Andaman and Nicobar Islands"}, {"36", "Telangana"}, {"37", "Andhra Pradesh"}, {"38", "Ladakh"},
};

struct Group {
    const char* id;
    const char* name;
    std::initializer_list<NamedCode> modules; // module key, display name
};

const Group kGroups[] = {
    {"mg-inventory", "Inventory",
     {{"view_item", "View Item"}, {"view_category", "View Category"}, {"view_unit", "View Unit"},
      {"view_unit_conversion", "View Unit Conversion"}, {"view_warehouse", "View Warehouse"},
      {"view_stock_transfer", "View Stock Transfer"}}},
    {"mg-pos", "POS",
     {{"pos", "POS"}, {"add_terminal", "Add Terminal"}, {"edit_terminal", "Edit Terminal"},
      {"delete_terminal", "Delete Terminal"}, {"view_terminal", "View Terminal"}}},
    {"mg-expenses", "Expenses",
     {{"add_expenses_category", "Add Expenses Category"}, {"edit_expenses_category", "Edit Expenses Category"},
      {"delete_expenses_category", "Delete Expenses Category"}, {"view_expenses_category", "View Expenses Category"},
      {"add_expenses", "Add Expenses"}, {"edit_expenses", "Edit Expenses"}, {"delete_expenses", "Delete Expenses"}}},
    {"mg-reports", "Reports",
     {{"reports", "Reports"}, {"sales_report", "Sales Report"}, {"purchase_report", "Purchase Report"},
      {"inventory_valuation", "Inventory Valuation"}, {"gst_reports", "GST Reports"}, {"party_reports", "Party Reports"},
      {"expenses_reports", "Expenses Reports"}, {"pos_reports", "POS Reports"}}},
    {"mg-settings", "Settings", {{"company_settings", "Company Settings"}}},
    {"mg-staff", "Staff and Roles",
     {{"create_user", "Add User"}, {"edit_user", "Edit User"}, {"view_user", "View User"},
      {"edit_role", "Edit Role"}, {"view_role", "View Role"}}},
};

// The kinds of ledger transaction: id (the module code as text), name, direction code, module code.
const struct {
    const char* id;
    const char* name;
    int type;
    int moduleType;
} kTransactionTypes[] = {
    {"1", "Purchase Order", 2, 1}, {"2", "Purchase Bill", 2, 2}, {"3", "Purchase Return", 1, 3},
    {"4", "Sale Order", 1, 4}, {"5", "Sale Bill", 1, 5}, {"6", "Sale Return", 2, 6},
    {"7", "Opening Balance", 1, 7}, {"8", "Opening Balance", 2, 8}, {"9", "Payment In", 1, 9},
    {"10", "Payment Out", 2, 10}, {"11", "Quotation", 1, 11},
};

} // namespace

void addReferenceData(TestServer& server)
{
    ServerStore& store = server.store();
    qint64 latest = 0;
    store.transaction([&] {
        for (const NamedCode& s : kStates)
            latest = std::max(latest, putMissing(store, "state", s.code, QString(),
                                                 {{"id", s.code}, {"name", s.name}, {"state_code", s.code}}));
        for (const auto& t : kTransactionTypes)
            latest = std::max(latest, putMissing(store, "transaction_type", t.id, QString(),
                                                 {{"id", t.id}, {"name", t.name}, {"type", t.type}, {"module_type", t.moduleType}}));
        for (const Group& g : kGroups) {
            latest = std::max(latest, putMissing(store, "module_group", g.id, QString(),
                                                 {{"id", g.id}, {"name", g.name}, {"is_active", true}}));
            for (const NamedCode& m : g.modules) {
                const std::string id = std::string("mod-") + m.code;
                latest = std::max(latest, putMissing(store, "module", id, QString(),
                                                     {{"id", id}, {"module_group_id", g.id}, {"name", m.name},
                                                      {"module_key", m.code}, {"is_active", true}}));
            }
        }
        latest = std::max(latest, addStandardTaxes(store));
        for (const QString& companyId : store.registeredCompanyIds())
            latest = std::max(latest, addStandardUnits(store, companyId));
    });
    // Change times are strictly increasing, so a burst of records runs ahead of the clock; a pull
    // stamped "now" would then see later records again. Let the clock catch up first.
    while (QDateTime::currentMSecsSinceEpoch() <= latest)
        QThread::msleep(1);
}

} // namespace testserver
