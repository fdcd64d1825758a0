/*
 * Gives tests a ready database: constructing it loads the cipher library, opens the file, applies
 * the key and settings, creates the tables and hands the connection to the engine. The fixture
 * builds one such database for each test and adds a short way to insert accounts.
 */
#pragma once

#include "db/database_opener.h"
#include "db_test_tables/probe_accounts_table.h"
#include "db_test_tables/probe_entries_table.h"
#include "db_test_tables/test_tables_database.h"
#include "db/windows_sqlite3_service.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

// The small test table set on a real encrypted file in the test's own folder.
class ProbeDatabase : public TestTablesDatabase {
public:
    explicit ProbeDatabase(const QString& path)
        : TestTablesDatabase([path](db::DatabaseEngine& engine) {
            auto library = WindowsSqlite3Service::loadSqlite3Dll();
            if (!library)
                throw db::DatabaseException(QStringLiteral("no cipher library"));
            auto c = db::SqliteConnection::open(library, path);
            DatabaseOpener::applyFileSettings(*c, QStringLiteral("probe-key"), 60000);
            // This comes after the file settings, since creating a table already reads and writes
            // encrypted pages.
            for (const auto* t : static_cast<TestTablesDatabase&>(engine).allTables())
                c->execute(t->createSql());
            return c;
        })
    {
    }
};

class ProbeDatabaseTest : public AppFoldersTest {
protected:
    // The base class's folders exist before this member is built, and the database is destroyed
    // before them.
    ProbeDatabase db{folders.appSupport() + QStringLiteral("/probe.sqlite")};

    qint64 addAccount(const QString& id, const QString& name)
    {
        // The id is set apart from insert(), so tests can name the row that entries refer to.
        auto c = ProbeAccountsCompanion::insert(QStringLiteral("c1"), name);
        c.id = id;
        return db.insert(db.probeAccounts(), c);
    }
};
