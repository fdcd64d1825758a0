#pragma once

#include <QString>

#include <vector>

// The module keys of the desktop menu and the report catalogue.
enum class ModuleKey {
    viewItem, viewCategory, viewUnit, viewUnitConversion, viewWarehouse, viewStockTransfer, pos, addTerminal,
    editTerminal, deleteTerminal, viewTerminal, addExpensesCategory, editExpensesCategory, deleteExpensesCategory,
    viewExpensesCategory, addExpenses, editExpenses, deleteExpenses, reports, salesReport, purchaseReport,
    inventoryValuation, gstReport, partyReport, expensesReport, posReports, companySettings, createUser, editUser,
    viewUser, editRole, viewRole,
};

// The key text a check compares ("view_item", "gst_reports", ...).
QString moduleKeyValue(ModuleKey key);
// "ModuleKey.viewItem".
QString moduleKeyText(ModuleKey key);
const std::vector<ModuleKey>& allModuleKeys();
