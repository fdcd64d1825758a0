#include "db/migrations/v38tov39.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/items_table.h"

namespace {

bool serialNoIsNotNull(Migrator& migrator)
{
    try {
        return upgrade::isNotNull(migrator, QStringLiteral("items"), QStringLiteral("serial_no"));
    } catch (const std::exception&) {
        return false; // an unreadable table description means nothing to change
    }
}

} // namespace

ORVANE_MIGRATION_STEP(39, migrateV38toV39)
{
    if (!serialNoIsNotNull(migrator))
        return;
    // The rebuild runs in the step's transaction with the references checked at its commit, so
    // foreign keys need not be switched off.
    upgrade::rebuildKeepingRows(migrator, migrator.database().items(), QStringLiteral("items_old"));
}
