#include "db/migrations/v27tov28.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/users_table.h"

ORVANE_MIGRATION_STEP(28, migrateV27toV28)
{
    upgrade::rebuildKeepingRows(migrator, migrator.database().users(), QStringLiteral("users_backup"));
}
