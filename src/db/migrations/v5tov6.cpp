#include "db/migrations/v5tov6.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(6, migrateV5toV6)
{
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("adjust_detail"));
}
