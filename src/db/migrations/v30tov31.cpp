#include "db/migrations/v30tov31.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/template_settings_table.h"

ORVANE_MIGRATION_STEP(31, migrateV30toV31)
{
    migrator.createTable(migrator.database().templateSettings());
}
