#include "db/migrations/v9tov10.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/financial_years_table.h"

ORVANE_MIGRATION_STEP(10, migrateV9toV10)
{
    upgrade::rebuildKeepingRows(migrator, migrator.database().financialYears(), QStringLiteral("financial_years_temp"));
}
