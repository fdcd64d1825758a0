#include "db/migrations/v28tov29.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/companies_table.h"

ORVANE_MIGRATION_STEP(29, migrateV28toV29)
{
    upgrade::addColumn(migrator, migrator.database().companies(), QStringLiteral("state"));
}
