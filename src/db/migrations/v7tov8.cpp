#include "db/migrations/v7tov8.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/item_wholesale_prices_table.h"

ORVANE_MIGRATION_STEP(8, migrateV7toV8)
{
    upgrade::rebuildKeepingRows(migrator, migrator.database().itemWholesalePrices(), QStringLiteral("item_wholesale_prices_temp"),
                                {{QStringLiteral("min_quantity"), QStringLiteral("min_qty")}});
}
