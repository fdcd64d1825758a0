#include "db/migrations/v34tov35.h"

#include "db/app_database.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/upgrade_actions.h"
#include "db/tables/parties_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/pos_terminals_table.h"
#include "db/tables/pos_terminal_sessions_table.h"
#include "platform/logger/logger.h"

ORVANE_MIGRATION_STEP(35, migrateV34toV35)
{
    Logger& log = loggerDavuveZaz();
    const auto added = [&](const QString& column, const QString& table) {
        log.info(QStringLiteral("Successfully added %1 column to %2 table").arg(column, table));
    };
    try {
        log.info(QStringLiteral("Starting migration from v34 to v35"));
        const QString parties = QStringLiteral("parties");
        if (migrator.tableExists(parties) && !migrator.columnExists(parties, QStringLiteral("walking_customer"))) {
            upgrade::addColumn(migrator, migrator.database().parties(), QStringLiteral("walking_customer"));
            added(QStringLiteral("walking_customer"), parties);
        }
        const QString sales = QStringLiteral("sales");
        if (migrator.tableExists(sales) && !migrator.columnExists(sales, QStringLiteral("is_pos_entry"))) {
            upgrade::addColumn(migrator, migrator.database().sales(), QStringLiteral("is_pos_entry"));
            added(QStringLiteral("is_pos_entry"), sales);
        }
        if (!migrator.tableExists(QStringLiteral("pos_terminals"))) {
            migrator.createTable(migrator.database().posTerminals());
            log.info(QStringLiteral("Successfully created pos_terminals table"));
        }
        if (migrator.tableExists(sales) && !migrator.columnExists(sales, QStringLiteral("terminal_id"))) {
            upgrade::addColumn(migrator, migrator.database().sales(), QStringLiteral("terminal_id"));
            added(QStringLiteral("terminal_id"), sales);
        }
        const QString sessions = QStringLiteral("pos_terminal_sessions");
        if (!migrator.tableExists(sessions)) {
            migrator.createTable(migrator.database().posTerminalSessions());
            log.info(QStringLiteral("Successfully created pos_terminal_sessions table"));
        }
        // Sessions written before the cash columns existed get them in their declared form
        // (NOT NULL with the zero defaults where declared so), so every stored session reads back.
        static const char* const kSessionColumns[] = {
            "opening_cash", "closing_cash", "expected_cash", "cash_discrepancy", "total_sales", "total_cash_sales",
            "total_upi_sales", "total_transactions", "closed_at", "closed_by", "notes",
        };
        for (const char* name : kSessionColumns) {
            const QString column = QString::fromLatin1(name);
            if (migrator.addColumn(migrator.database().posTerminalSessions(), column))
                added(column, sessions);
        }
        log.info(QStringLiteral("Migration from v34 to v35 completed successfully"));
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error during v34 to v35 migration: ") + QString::fromUtf8(e.what()));
        throw;
    }
}
