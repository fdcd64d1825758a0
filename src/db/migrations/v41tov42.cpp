#include "db/migrations/v41tov42.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"

ORVANE_MIGRATION_STEP(42, migrateV41toV42)
{
    upgrade::addColumnSql(migrator, QStringLiteral("sale_items"), QStringLiteral("group_date"),
                          QStringLiteral("group_date TEXT"));
}
