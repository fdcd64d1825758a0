#include "db/migrations/v18tov19.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/purchase_items_table.h"

ORVANE_MIGRATION_STEP(19, migrateV18toV19)
{
    upgrade::rebuildKeepingRows(migrator, migrator.database().purchaseItems(), QStringLiteral("purchase_items_temp"));
}

// The same change again, for files that stopped at version 19.
ORVANE_MIGRATION_STEP(20, migrateV19toV20)
{
    migrateV18toV19(migrator);
}
