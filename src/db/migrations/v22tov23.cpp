#include "db/migrations/v22tov23.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/transaction_payments_table.h"

ORVANE_MIGRATION_STEP(23, migrateV22toV23)
{
    upgrade::addColumn(migrator, migrator.database().transactionPayments(), QStringLiteral("payment_transaction_id"));
}
