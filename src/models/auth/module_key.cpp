#include "models/auth/module_key.h"

namespace {

struct KeyEntry {
    ModuleKey key;
    const char* value;
    const char* name;
};

const std::vector<KeyEntry>& keyTable()
{
    static const std::vector<KeyEntry> table = {
        {ModuleKey::viewItem, "view_item", "viewItem"},
        {ModuleKey::viewCategory, "view_category", "viewCategory"},
        {ModuleKey::viewUnit, "view_unit", "viewUnit"},
        {ModuleKey::viewUnitConversion, "view_unit_conversion", "viewUnitConversion"},
        {ModuleKey::viewWarehouse, "view_warehouse", "viewWarehouse"},
        {ModuleKey::viewStockTransfer, "view_stock_transfer", "viewStockTransfer"},
        {ModuleKey::pos, "pos", "pos"},
        {ModuleKey::addTerminal, "add_terminal", "addTerminal"},
        {ModuleKey::editTerminal, "edit_terminal", "editTerminal"},
        {ModuleKey::deleteTerminal, "delete_terminal", "deleteTerminal"},
        {ModuleKey::viewTerminal, "view_terminal", "viewTerminal"},
        {ModuleKey::addExpensesCategory, "add_expenses_category", "addExpensesCategory"},
        {ModuleKey::editExpensesCategory, "edit_expenses_category", "editExpensesCategory"},
        {ModuleKey::deleteExpensesCategory, "delete_expenses_category", "deleteExpensesCategory"},
        {ModuleKey::viewExpensesCategory, "view_expenses_category", "viewExpensesCategory"},
        {ModuleKey::addExpenses, "add_expenses", "addExpenses"},
        {ModuleKey::editExpenses, "edit_expenses", "editExpenses"},
        {ModuleKey::deleteExpenses, "delete_expenses", "deleteExpenses"},
        {ModuleKey::reports, "reports", "reports"},
        {ModuleKey::salesReport, "sales_report", "salesReport"},
        {ModuleKey::purchaseReport, "purchase_report", "purchaseReport"},
        {ModuleKey::inventoryValuation, "inventory_valuation", "inventoryValuation"},
        {ModuleKey::gstReport, "gst_reports", "gstReport"},
        {ModuleKey::partyReport, "party_reports", "partyReport"},
        {ModuleKey::expensesReport, "expenses_reports", "expensesReport"},
        {ModuleKey::posReports, "pos_reports", "posReports"},
        {ModuleKey::companySettings, "company_settings", "companySettings"},
        {ModuleKey::createUser, "create_user", "createUser"},
        {ModuleKey::editUser, "edit_user", "editUser"},
        {ModuleKey::viewUser, "view_user", "viewUser"},
        {ModuleKey::editRole, "edit_role", "editRole"},
        {ModuleKey::viewRole, "view_role", "viewRole"},
    };
    return table;
}

} // namespace

QString moduleKeyValue(ModuleKey key)
{
    for (const auto& e : keyTable())
        if (e.key == key)
            return QString::fromLatin1(e.value);
    return {};
}

QString moduleKeyText(ModuleKey key)
{
    for (const auto& e : keyTable())
        if (e.key == key)
            return QStringLiteral("ModuleKey.") + QString::fromLatin1(e.name);
    return {};
}

const std::vector<ModuleKey>& allModuleKeys()
{
    static const std::vector<ModuleKey> keys = [] {
        std::vector<ModuleKey> out;
        for (const auto& e : keyTable())
            out.push_back(e.key);
        return out;
    }();
    return keys;
}
