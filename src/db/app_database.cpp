#include "db/app_database.h"
#include "db/account_balances.h"
#include "db/warehouse_stock_sums.h"
#include "db/document_line_sums.h"
#include "db/document_line_totals.h"
#include "db/gst_report_sums.h"
#include "db/opening_steps.h"
#include "db/item_search.h"
#include "db/stock_movement_totals.h"
#include "db/database_maintenance.h"
#include "db/insert_follow_ups.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/stock_transaction_table.h"

#include "db/database_key.h"
#include "platform/key_store_failure.h"
#include "db/migrations/migration_step.h"
#include "db/migrations/migrator.h"
#include "db/migrations/v42tov43.h"
#include "db/database_error_state_service.h"
#include "db/windows_sqlite3_service.h"
#include "platform/logger/logger.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>

namespace {

class SchemaTooNewError : public db::DatabaseException {
public:
    using db::DatabaseException::DatabaseException;
};

void followInserts(AppDatabase& database)
{
    // The lines' and movements' inserts keep the derived stores from the rows written, once for
    // the rows of consecutive inserts (a document's lines, an import's movements).
    const QString saleLines = database.saleItems().actualTableName();
    const QString purchaseLines = database.purchaseItems().actualTableName();
    db::insert_follow_ups::set(database, saleLines, [&database, saleLines](qint64 first, qint64 last) {
        document_line_sums::linesAdded(database, saleLines, first, last);
        line_totals::linesAdded(database, line_totals::Side::sale, first, last);
    });
    db::insert_follow_ups::set(database, purchaseLines, [&database, purchaseLines](qint64 first, qint64 last) {
        document_line_sums::linesAdded(database, purchaseLines, first, last);
        line_totals::linesAdded(database, line_totals::Side::purchase, first, last);
    });
    db::insert_follow_ups::set(database, database.stockTransaction().actualTableName(),
                               [&database](qint64 first, qint64 last) {
                                   stock_totals::movementsAdded(database, first, last);
                                   warehouse_stock_sums::movementsAdded(database, first, last);
                               });
    db::insert_follow_ups::set(database, QStringLiteral("items"), [&database](qint64 first, qint64 last) {
        warehouse_stock_sums::itemsAdded(database, first, last);
    });
}

} // namespace

AppDatabase::AppDatabase()
    : GeneratedDatabase([this](db::DatabaseEngine&) { return openAndMigrate(); })
{
    followInserts(*this);
}

AppDatabase::AppDatabase(DatabaseOpenOptions options)
    : GeneratedDatabase([this](db::DatabaseEngine&) { return openAndMigrate(); })
    , m_options(std::move(options))
    , m_optionsResolved(true)
{
    followInserts(*this);
}

int AppDatabase::userVersion()
{
    return int(db::intFromSql(connection().queryValue(QStringLiteral("PRAGMA user_version;"))));
}

std::unique_ptr<db::SqliteConnection> AppDatabase::openAndMigrate()
{
    if (!m_optionsResolved) {
        try {
            m_options = DatabaseOpenOptions::standard();
        } catch (const std::exception& e) {
            // Without a kept key the file must not be touched: it would be unreadable next time.
            const QString text = QString::fromUtf8(e.what());
            loggerDavuveZaz().error(QStringLiteral("CRITICAL DATABASE ERROR: ") + text);
            if (const auto* missing = dynamic_cast<const DatabaseKeyMissing*>(&e))
                DatabaseErrorStateService::storeMissingDatabaseKey(missing->databasePath());
            else if (const auto* keys = dynamic_cast<const KeyStoreFailure*>(&e))
                DatabaseErrorStateService::storeKeyStoreFailure(keys->cause(), keys->path());
            else
                DatabaseErrorStateService::storeCriticalDatabaseError(QStringLiteral("Critical SQLCipher database error: ") + text);
            DatabaseOpenOptions memoryOnly;
            memoryOnly.key = DatabaseKey::generate();
            DatabaseOpener opener(memoryOnly);
            OpenedDatabase fallback = opener.openInMemoryFallback(WindowsSqlite3Service::loadSqlite3Dll());
            m_kind = DatabaseConnectionKind::InMemory;
            setConnection(std::move(fallback.connection));
            createAllTables();
            return nullptr;
        }
        m_optionsResolved = true;
    }
    opening_steps::begin();
    DatabaseOpener opener(m_options);
    OpenedDatabase opened = opener.open();
    opening_steps::mark(QStringLiteral("rest of the opening"));
    m_kind = opened.kind;
    auto library = opened.library;
    setConnection(std::move(opened.connection));
    try {
        const int version = userVersion();
        if (version == 0) {
            createAllTables();
        } else if (version > kSchemaVersion) {
            throw SchemaTooNewError(QStringLiteral("The database file has schema version %1; this program knows versions up to %2.")
                                        .arg(version)
                                        .arg(kSchemaVersion));
        } else if (version < kSchemaVersion) {
            upgrade(version);
        } else {
            // A file that reached this version before the batch picks had their line column, or
            // before the queue kept its rows' record ids.
            transaction([&] {
                Migrator migrator(*this, version, kSchemaVersion);
                repairSaleItemBatchLines(migrator);
                addSyncQueueRecordColumn(migrator);
            });
        }
        opening_steps::mark(QStringLiteral("schema version"));
        createIndexes();
        qInfo().noquote() << QStringLiteral("details.versionNow: %1").arg(kSchemaVersion);
        loggerDavuveZaz().info(QStringLiteral("[Database] opened in ") + opening_steps::summary());
    } catch (const std::exception& e) {
        // The file stays as it is (a newer program's, or half-upgraded and resumable next start).
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(QStringLiteral("Database schema could not be prepared: ") + text);
        DatabaseErrorStateService::storeCriticalDatabaseError(QStringLiteral("Critical SQLCipher database error: ") + text);
        setConnection(nullptr);
        OpenedDatabase fallback = opener.openInMemoryFallback(library);
        m_kind = DatabaseConnectionKind::InMemory;
        setConnection(std::move(fallback.connection));
        createAllTables();
    }
    return nullptr;
}

void AppDatabase::createAllTables()
{
    transaction([this] {
        for (const db::TableBase* table : allTables())
            customStatement(table->createSql());
        customStatement(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion));
    });
    createIndexes();
}

void AppDatabase::createIndexes()
{
    // An index only speeds reads: a table this file lacks is skipped, and an index that cannot be
    // made (a column an odd file lacks) is logged, never a reason to refuse the file.
    // Only what is missing is made: on an ordinary start every index is there and this is one
    // read of the schema.
    QSet<QString> present;
    QSet<QString> presentIndexes;
    for (const auto& row : customSelect(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'index')")))
        (row.readText(QStringLiteral("type")) == QLatin1String("table") ? present : presentIndexes).insert(row.readText(QStringLiteral("name")));
    // Indexes a wider one took over: an older file drops them, so the planner has one choice and
    // a save keeps one index up to date (the bills' date indexes gained the deletion mark, so that
    // a count of live bills reads the index alone, and the movements' warehouse index holds what a
    // warehouse's stock sum reads, so a save's stock refresh reads no table rows). Then indexes no
    // statement of the program reads (their columns are found through the document's own key or
    // another index, or never searched): each was one more page a save wrote, a page per line for
    // the picks' batch column. And the walk-in customers' first index, over every party, which the
    // party report's page took up in place of the company's own (their index now holds them alone).
    // And the payment lines' transaction index, which gained the line's type: a payment's
    // transaction has a link line for every bill it pays, and a save asks it only for its cheques.
    static const QStringList dropped{QStringLiteral("idx_sales_list"), QStringLiteral("idx_sales_company_type_date_no"),
                                     QStringLiteral("idx_purchases_company_type_date_no"),
                                     QStringLiteral("idx_stock_transaction_warehouse_item"),
                                     QStringLiteral("idx_sale_item_batches_batch_id"), QStringLiteral("idx_sale_item_batches_sale_id"),
                                     QStringLiteral("idx_purchase_item_batches_purchase_item_id"),
                                     QStringLiteral("idx_purchase_item_batches_batch_id"), QStringLiteral("idx_sales_order_no"),
                                     QStringLiteral("idx_sales_sale_order_id"), QStringLiteral("idx_sales_sale_bill_id"),
                                     QStringLiteral("idx_purchases_company_date"), QStringLiteral("idx_purchases_vendor_id"),
                                     QStringLiteral("idx_purchases_purchase_order_id"), QStringLiteral("idx_purchases_purchase_bill_id"),
                                     QStringLiteral("idx_transaction_payments_account_id"), QStringLiteral("idx_batches_company_id"),
                                     QStringLiteral("idx_parties_walking_customer"),
                                     QStringLiteral("idx_transaction_payments_transaction_id")};
    QStringList drops;
    for (const QString& name : dropped)
        if (presentIndexes.contains(name))
            drops << name;
    static const QRegularExpression declaredName(QStringLiteral("IF NOT EXISTS\\s+\"?([^\"\\s]+)\"?\\s+ON\\s"));
    QStringList missing;
    for (const db::TableBase* table : allTables()) {
        if (!present.contains(table->actualTableName()))
            continue;
        for (const QString& sql : table->indexSql()) {
            const QRegularExpressionMatch name = declaredName.match(sql);
            if (!name.hasMatch() || !presentIndexes.contains(name.captured(1)))
                missing << sql;
        }
    }
    if (!drops.isEmpty() || !missing.isEmpty()) {
        transaction([&] {
            for (const QString& name : drops)
                customStatement(QStringLiteral("DROP INDEX IF EXISTS ") + name);
            for (const QString& sql : missing) {
                try {
                    customStatement(sql);
                } catch (const db::DatabaseException& e) {
                    loggerDavuveZaz().warning(QStringLiteral("An index could not be created: ") + QString::fromUtf8(e.what()));
                }
            }
        });
    }
    opening_steps::mark(QStringLiteral("indexes"));
    // Like an index, the documents' line sums never refuse a file.
    try {
        document_line_sums::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The documents' line sums could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("line sums"));
    // Like an index, the movement and line totals never refuse a file: a stock report made without them
    // tries to build them again and fails with its own error.
    try {
        stock_totals::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The stock movement totals could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("stock totals"));
    try {
        line_totals::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The document line totals could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("line totals"));
    try {
        gst_report_sums::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The GST report sums could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("GST sums"));
    try {
        item_search::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The items' search store could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("item search"));
    try {
        account_balances::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The accounts' entry sums could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("account sums"));
    try {
        warehouse_stock_sums::ensure(*this);
    } catch (const db::DatabaseException& e) {
        loggerDavuveZaz().warning(QStringLiteral("The warehouses' stock sums could not be built: ") + QString::fromUtf8(e.what()));
    }
    opening_steps::mark(QStringLiteral("warehouse stock sums"));
}

void AppDatabase::upgrade(int from)
{
    qInfo().noquote() << QStringLiteral("from: %1, to: %2").arg(from).arg(kSchemaVersion);
    for (const MigrationStep& step : m_testSteps ? *m_testSteps : migrationSteps()) {
        if (step.toVersion <= from || step.toVersion > kSchemaVersion)
            continue;
        // One transaction per step, the version written with it: a failure leaves the file at
        // the last completed step, and the next start resumes there.
        transaction([&] {
            Migrator migrator(*this, from, kSchemaVersion);
            step.run(migrator);
            customStatement(QStringLiteral("PRAGMA user_version = %1;").arg(step.toVersion));
        });
    }
    customStatement(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion));
}

void AppDatabase::clearAllData()
{
    DatabaseMaintenance::clearAllData(*this);
}
