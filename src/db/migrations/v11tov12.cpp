#include "db/migrations/v11tov12.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/tax_rates_table.h"
#include "db/tables/tax_groups_table.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/states_table.h"

ORVANE_MIGRATION_STEP(12, migrateV11toV12)
{
    migrator.createTable(migrator.database().taxRates());
    migrator.createTable(migrator.database().taxGroups());
    migrator.createTable(migrator.database().transactionTypes());
    migrator.createTable(migrator.database().states());
}
