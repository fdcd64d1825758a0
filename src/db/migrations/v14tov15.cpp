#include "db/migrations/v14tov15.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/prefix_settings_table.h"

ORVANE_MIGRATION_STEP(15, migrateV14toV15)
{
    migrator.createTable(migrator.database().prefixSettings());
}
