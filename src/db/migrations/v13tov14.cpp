#include "db/migrations/v13tov14.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/users_table.h"

ORVANE_MIGRATION_STEP(14, migrateV13toV14)
{
    upgrade::addColumn(migrator, migrator.database().users(), QStringLiteral("pin"));
}
