#include "db/migrations/v21tov22.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/tables/account_transactions_table.h"

ORVANE_MIGRATION_STEP(22, migrateV21toV22)
{
    migrator.createTable(migrator.database().accountTransactions());
}
