#include "db/migrations/v40tov41.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"

ORVANE_MIGRATION_STEP(41, migrateV40toV41)
{
    upgrade::addColumnSql(migrator, QStringLiteral("purchases"), QStringLiteral("reference_notes"),
                          QStringLiteral("reference_notes TEXT"));
}
