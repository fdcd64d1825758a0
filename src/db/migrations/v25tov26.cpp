#include "db/migrations/v25tov26.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/purchases_table.h"
#include "db/tables/purchase_items_table.h"

ORVANE_MIGRATION_STEP(26, migrateV25toV26)
{
    upgrade::addColumn(migrator, migrator.database().purchases(), QStringLiteral("is_synced"));
    upgrade::addColumn(migrator, migrator.database().purchaseItems(), QStringLiteral("is_synced"));
}
