#include "db/migrations/v29tov30.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/items_table.h"

ORVANE_MIGRATION_STEP(30, migrateV29toV30)
{
    upgrade::addColumn(migrator, migrator.database().items(), QStringLiteral("item_type"));
    upgrade::addColumn(migrator, migrator.database().items(), QStringLiteral("is_line_item"));
}
