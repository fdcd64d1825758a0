#include "db/migrations/v15tov16.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/purchases_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/transactions_table.h"

ORVANE_MIGRATION_STEP(16, migrateV15toV16)
{
    migrator.createTable(migrator.database().purchases());
    migrator.createTable(migrator.database().purchaseItems());
    upgrade::addColumn(migrator, migrator.database().transactions(), QStringLiteral("financial_year_id"));
}
