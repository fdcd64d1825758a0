#include "db/migrations/v8tov9.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/financial_years_table.h"

ORVANE_MIGRATION_STEP(9, migrateV8toV9)
{
    migrator.createTable(migrator.database().financialYears());
}
