#include "db/migrations/v39tov40.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/batches_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/purchase_item_batches_table.h"

namespace {

void createIndexOnColumn(Migrator& migrator, const QString& index, const QString& table, const QString& column)
{
    if (migrator.columnExists(table, column))
        migrator.createIndex(index, table, column);
}

} // namespace

ORVANE_MIGRATION_STEP(40, migrateV39toV40)
{
    migrator.createTable(migrator.database().batches());
    createIndexOnColumn(migrator, QStringLiteral("idx_batches_item_id"), QStringLiteral("batches"), QStringLiteral("item_id"));
    createIndexOnColumn(migrator, QStringLiteral("idx_batches_company_id"), QStringLiteral("batches"), QStringLiteral("company_id"));
    createIndexOnColumn(migrator, QStringLiteral("idx_batches_warehouse_id"), QStringLiteral("batches"), QStringLiteral("warehouse_id"));
    migrator.createTable(migrator.database().saleItemBatches());
    createIndexOnColumn(migrator, QStringLiteral("idx_sale_item_batches_batch_id"), QStringLiteral("sale_item_batches"), QStringLiteral("batch_id"));
    createIndexOnColumn(migrator, QStringLiteral("idx_sale_item_batches_sale_id"), QStringLiteral("sale_item_batches"), QStringLiteral("sale_id"));
    migrator.createTable(migrator.database().purchaseItemBatches());
    createIndexOnColumn(migrator, QStringLiteral("idx_purchase_item_batches_purchase_item_id"), QStringLiteral("purchase_item_batches"),
                         QStringLiteral("purchase_item_id"));
    createIndexOnColumn(migrator, QStringLiteral("idx_purchase_item_batches_batch_id"), QStringLiteral("purchase_item_batches"),
                         QStringLiteral("batch_id"));
    createIndexOnColumn(migrator, QStringLiteral("idx_purchase_item_batches_purchase_id"), QStringLiteral("purchase_item_batches"),
                         QStringLiteral("purchase_id"));
    upgrade::addColumnSql(migrator, QStringLiteral("stock_transaction"), QStringLiteral("batch_id"),
                          QStringLiteral("batch_id TEXT"));
}
