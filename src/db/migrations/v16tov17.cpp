#include "db/migrations/v16tov17.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(17, migrateV16toV17)
{
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("purchase_id"));
}
