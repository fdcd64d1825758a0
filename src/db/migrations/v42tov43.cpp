#include "db/migrations/v42tov43.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/conflicts_table.h"
#include "db/tables/local_activity_logs_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sync_queue_table.h"

namespace {

// Every table but the three synchronisation tables and the three batch tables.
const char* const kVersionedTables[] = {
    "account_transactions", "accounts", "additional_charges", "business_categories", "categories", "cheques",
    "companies", "expense_categories", "expenses", "financial_years", "item_wholesale_prices", "items",
    "module_groups", "modules", "parties", "party_addresses", "party_groups", "pos_terminal_sessions",
    "pos_terminals", "prefix_settings", "purchase_items", "purchases", "recurring_expenses", "role_permissions",
    "roles", "sale_items", "sales", "staff_companies", "staffs", "states", "stock_internal_transfer",
    "stock_internal_transfer_item", "stock_transaction", "tax_groups", "tax_rates", "template_settings",
    "transaction_payments", "transaction_types", "transactions", "unit_conversations", "units", "users",
    "warehouses", "warehouses_items",
};

void ensureV38Schema(Migrator& migrator)
{
    for (const char* name : kVersionedTables) {
        const QString table = QString::fromLatin1(name);
        if (!migrator.tableExists(table))
            continue;
        migrator.addColumnSql(table, QStringLiteral("version"), QStringLiteral("version INTEGER NOT NULL DEFAULT 1"));
        migrator.addColumnSql(table, QStringLiteral("has_conflict"), QStringLiteral("has_conflict INTEGER NOT NULL DEFAULT 0"));
    }
    if (!migrator.tableExists(QStringLiteral("conflicts")))
        migrator.createTable(migrator.database().conflicts());
    if (!migrator.tableExists(QStringLiteral("local_activity_logs")))
        migrator.createTable(migrator.database().localActivityLogs());
}

// A file upgraded from an old version may lack a table that no step creates (`sync_queue`) or that
// a step could not reach; every table then exists in its current form.
void createMissingTables(Migrator& migrator)
{
    for (const db::TableBase* table : migrator.database().allTables())
        migrator.createTable(*table);
}

} // namespace

void repairSaleItemBatchLines(Migrator& migrator)
{
    const QString table = QStringLiteral("sale_item_batches");
    if (!migrator.tableExists(table) || migrator.columnExists(table, QStringLiteral("sale_item_id")))
        return;
    upgrade::rebuildKeepingRows(migrator, migrator.database().saleItemBatches(), QStringLiteral("sale_item_batches_old"),
                                {{QStringLiteral("sale_item_id"), QStringLiteral("id")}});
}

void addSyncQueueRecordColumn(Migrator& migrator)
{
    const QString table = QStringLiteral("sync_queue");
    if (migrator.tableExists(table))
        migrator.addColumn(migrator.database().syncQueue(), QStringLiteral("record_id"));
}

ORVANE_MIGRATION_STEP(43, migrateV42toV43)
{
    ensureV38Schema(migrator);
    repairSaleItemBatchLines(migrator);
    addSyncQueueRecordColumn(migrator);
    createMissingTables(migrator);
}
