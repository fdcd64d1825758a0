#include "db/migrations/v10tov11.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"

ORVANE_MIGRATION_STEP(11, migrateV10toV11)
{
    migrator.dropColumn(QStringLiteral("financial_years"), QStringLiteral("company_id"));
}
