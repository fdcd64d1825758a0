#include "db/migrations/v37tov38.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"

ORVANE_MIGRATION_STEP(38, migrateV37toV38)
{
    upgrade::addColumnSql(migrator, QStringLiteral("sale_items"), QStringLiteral("description"),
                          QStringLiteral("description TEXT"));
    upgrade::addColumnSql(migrator, QStringLiteral("purchase_items"), QStringLiteral("description"),
                          QStringLiteral("description TEXT"));
}
