#include "db/migrations/v12tov13.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/party_groups_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/party_addresses_table.h"
#include "db/tables/accounts_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/cheques_table.h"
#include "db/tables/stock_internal_transfer_item_table.h"

ORVANE_MIGRATION_STEP(13, migrateV12toV13)
{
    migrator.createTable(migrator.database().partyGroups());
    migrator.createTable(migrator.database().parties());
    migrator.createTable(migrator.database().partyAddresses());
    migrator.createTable(migrator.database().accounts());
    migrator.createTable(migrator.database().transactions());
    migrator.createTable(migrator.database().transactionPayments());
    migrator.createTable(migrator.database().cheques());
    upgrade::addColumn(migrator, migrator.database().stockInternalTransferItem(), QStringLiteral("remark"));
    upgrade::addColumn(migrator, migrator.database().stockInternalTransferItem(), QStringLiteral("unit"));
}
