#include "db/migrations/v24tov25.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(25, migrateV24toV25)
{
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("sale_id"));
}
