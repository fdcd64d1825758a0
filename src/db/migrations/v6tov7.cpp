#include "db/migrations/v6tov7.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(7, migrateV6toV7)
{
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("unit_conversation_id"));
    if (!migrator.columnExists(QStringLiteral("items"), QStringLiteral("unit_conversation_id"))
        || !migrator.columnExists(QStringLiteral("stock_transaction"), QStringLiteral("unit_conversation_id")))
        return;
    // Movements whose item has no conversion keep what they hold.
    migrator.execute(QStringLiteral(
        "UPDATE stock_transaction SET unit_conversation_id = (SELECT i.unit_conversation_id FROM items i "
        "WHERE i.id = stock_transaction.item_id) "
        "WHERE EXISTS (SELECT 1 FROM items i WHERE i.id = stock_transaction.item_id "
        "AND i.unit_conversation_id IS NOT NULL AND i.unit_conversation_id <> '')"));
}
