#pragma once

#include "db/database_opener.h"
#include "db/migrations/migration_step.h"
#include "db/tables/generated_database.h"

#include <optional>

// The one database object of the process. The connection opens at the first statement: the
// opening sequence of DatabaseOpener, then creation (a new file) or the upgrade steps. A file of
// a newer schema than this program's, or one whose upgrade fails, is left untouched: the error is
// stored for the splash screen and an encrypted in-memory database is used instead.
// Table accessors, statements, transactions and watches come from the bases.
class AppDatabase : public GeneratedDatabase {
public:
    static constexpr int kSchemaVersion = 43;

    // The standard opening (deployment settings); nothing is opened until the first statement.
    AppDatabase();
    explicit AppDatabase(DatabaseOpenOptions options);

    // Empties every business table and the sync queue in one transaction; conflicts and the
    // local activity log keep their rows. Rolls back and throws on failure.
    void clearAllData();

    // Which connection the opening ended with (after the first statement).
    std::optional<DatabaseConnectionKind> connectionKind() const { return m_kind; }
    // The file's user version.
    int userVersion();

    // Tests: upgrade with these steps instead of the registered ones.
    void setMigrationStepsForTests(std::vector<MigrationStep> steps) { m_testSteps = std::move(steps); }

private:
    std::unique_ptr<db::SqliteConnection> openAndMigrate();
    void createAllTables();
    // Creates every declared index that is missing; runs after creation or the upgrade chain.
    void createIndexes();
    void upgrade(int from);

    DatabaseOpenOptions m_options;
    bool m_optionsResolved = false;
    std::optional<DatabaseConnectionKind> m_kind;
    std::optional<std::vector<MigrationStep>> m_testSteps;
};
