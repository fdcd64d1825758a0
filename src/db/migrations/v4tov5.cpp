#include "db/migrations/v4tov5.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/stock_transaction_table.h"

ORVANE_MIGRATION_STEP(5, migrateV4toV5)
{
    const QString table = QStringLiteral("stock_transaction");
    if (!migrator.columnExists(table, QStringLiteral("transaction_date"))) {
        upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("transaction_date"));
        return;
    }
    // The old column is renamed rather than dropped so that the dates of the movements survive:
    // whole seconds as they are (also when a text column holds them as digits), date texts
    // converted to seconds.
    migrator.execute(QStringLiteral("ALTER TABLE stock_transaction RENAME COLUMN transaction_date TO transaction_date_old"));
    upgrade::addColumn(migrator, migrator.database().stockTransaction(), QStringLiteral("transaction_date"));
    migrator.execute(QStringLiteral(
        "UPDATE stock_transaction SET transaction_date = CASE typeof(transaction_date_old) "
        "WHEN 'integer' THEN transaction_date_old "
        "WHEN 'real' THEN CAST(transaction_date_old AS INTEGER) "
        "WHEN 'text' THEN CASE WHEN transaction_date_old <> '' AND transaction_date_old NOT GLOB '*[^0-9]*' "
        "THEN CAST(transaction_date_old AS INTEGER) ELSE CAST(strftime('%s', transaction_date_old) AS INTEGER) END END"));
    migrator.dropColumn(table, QStringLiteral("transaction_date_old"));
}
