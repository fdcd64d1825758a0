#include "db/migrations/v1tov2.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/items_table.h"

ORVANE_MIGRATION_STEP(2, migrateV1toV2)
{
    upgrade::rebuildKeepingRows(migrator, migrator.database().items(), QStringLiteral("items_temp"));
}

// The same change again, for files that stopped at version 2.
ORVANE_MIGRATION_STEP(3, migrateV2toV3)
{
    migrateV1toV2(migrator);
}
