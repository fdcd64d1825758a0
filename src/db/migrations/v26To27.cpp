#include "db/migrations/v26To27.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/transactions_table.h"

ORVANE_MIGRATION_STEP(27, migrateV26toV27)
{
    upgrade::addColumn(migrator, migrator.database().transactions(), QStringLiteral("prefix_id"));
}
