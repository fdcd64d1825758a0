#include "db/migrations/v3tov4.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(4, migrateV3toV4)
{
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("transaction_date"));
}
