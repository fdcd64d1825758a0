#include "db/migrations/v17tov18.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/transactions_table.h"

ORVANE_MIGRATION_STEP(18, migrateV17toV18)
{
    upgrade::addColumn(migrator, migrator.database().transactions(), QStringLiteral("purchase_id"));
    upgrade::addColumn(migrator, migrator.database().transactions(), QStringLiteral("transaction_date"));
}
