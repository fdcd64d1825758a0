#include "db/database_maintenance.h"

#include "db/gst_report_sums.h"

#include "db/app_database.h"
#include "db/tables/account_transactions_table.h"
#include "db/tables/accounts_table.h"
#include "db/tables/additional_charges_table.h"
#include "db/tables/batches_table.h"
#include "db/tables/business_categories_table.h"
#include "db/tables/categories_table.h"
#include "db/tables/cheques_table.h"
#include "db/tables/companies_table.h"
#include "db/tables/conflicts_table.h"
#include "db/tables/expense_categories_table.h"
#include "db/tables/expenses_table.h"
#include "db/tables/financial_years_table.h"
#include "db/tables/item_wholesale_prices_table.h"
#include "db/tables/items_table.h"
#include "db/tables/local_activity_logs_table.h"
#include "db/tables/module_groups_table.h"
#include "db/tables/modules_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/party_addresses_table.h"
#include "db/tables/party_groups_table.h"
#include "db/tables/pos_terminal_sessions_table.h"
#include "db/tables/pos_terminals_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchase_item_batches_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/recurring_expenses_table.h"
#include "db/tables/role_permissions_table.h"
#include "db/tables/roles_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/staff_companies_table.h"
#include "db/tables/staffs_table.h"
#include "db/tables/states_table.h"
#include "db/tables/stock_internal_transfer_item_table.h"
#include "db/tables/stock_internal_transfer_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/sync_queue_table.h"
#include "db/tables/tax_groups_table.h"
#include "db/tables/tax_rates_table.h"
#include "db/tables/template_settings_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/unit_conversations_table.h"
#include "db/tables/units_table.h"
#include "db/tables/users_table.h"
#include "db/tables/warehouses_items_table.h"
#include "db/tables/warehouses_table.h"

#include <vector>

namespace {

// Tables that refer to others come before the tables they name, so the foreign keys never block.
std::vector<const db::TableBase*> wipeOrder(AppDatabase& d)
{
    return {&d.transactionPayments(), &d.accountTransactions(), &d.cheques(), &d.additionalCharges(),
            &d.saleItemBatches(), &d.purchaseItemBatches(), &d.saleItems(), &d.purchaseItems(),
            &d.stockInternalTransferItem(), &d.stockTransaction(), &d.warehousesItems(), &d.batches(),
            &d.itemWholesalePrices(), &d.partyAddresses(), &d.transactions(), &d.sales(), &d.purchases(),
            &d.stockInternalTransfer(), &d.recurringExpenses(), &d.expenses(), &d.expenseCategories(), &d.accounts(),
            &d.parties(), &d.items(), &d.warehouses(), &d.financialYears(), &d.prefixSettings(), &d.templateSettings(),
            &d.partyGroups(), &d.categories(), &d.units(), &d.unitConversations(), &d.taxRates(), &d.taxGroups(),
            &d.transactionTypes(), &d.states(), &d.staffCompanies(), &d.staffs(), &d.posTerminalSessions(),
            &d.posTerminals(), &d.rolePermissions(), &d.modules(), &d.moduleGroups(), &d.roles(),
            &d.businessCategories(), &d.syncQueue(), &d.users(), &d.companies()};
}

void wipe(AppDatabase& database, bool previousUserToo)
{
    database.transaction([&] {
        for (const db::TableBase* table : wipeOrder(database))
            database.deleteAll(*table);
        gst_report_sums::clear(database);
        if (previousUserToo) {
            database.deleteAll(database.conflicts());
            database.deleteAll(database.localActivityLogs());
        }
    });
}

} // namespace

void DatabaseMaintenance::clearAllData(AppDatabase& database)
{
    wipe(database, false);
}

void DatabaseMaintenance::clearAllDataForDifferentUser(AppDatabase& database)
{
    wipe(database, true);
}
