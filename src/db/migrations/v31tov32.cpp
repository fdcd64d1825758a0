#include "db/migrations/v31tov32.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/items_table.h"
#include "db/tables/business_categories_table.h"
#include "db/tables/parties_table.h"

ORVANE_MIGRATION_STEP(32, migrateV31toV32)
{
    upgrade::addColumn(migrator, migrator.database().items(), QStringLiteral("description"));
    migrator.createTable(migrator.database().businessCategories());
    upgrade::addColumn(migrator, migrator.database().parties(), QStringLiteral("business_name"));
    upgrade::addColumn(migrator, migrator.database().parties(), QStringLiteral("email"));
}
