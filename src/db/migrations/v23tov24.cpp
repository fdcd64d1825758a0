#include "db/migrations/v23tov24.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/sales_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/transactions_table.h"

ORVANE_MIGRATION_STEP(24, migrateV23toV24)
{
    migrator.createTable(migrator.database().sales());
    migrator.createTable(migrator.database().saleItems());
    upgrade::addColumn(migrator, migrator.database().transactions(), QStringLiteral("sale_id"));
}
