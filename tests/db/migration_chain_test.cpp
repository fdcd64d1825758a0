/*
 * Runs a two-step migration chain whose second step fails on the first attempt and succeeds on the
 * next. One file passes through successive database objects: it is filled and marked as version
 * 40, opened with the failing step, inspected through a raw connection, then opened again. The
 * scopes close one connection before the next opens, and the shared flag failStep42 decides the
 * outcome of the second step.
 */
#include "db/opening_fixture.h"

#include "db/migrations/migrator.h"
#include "db/tables/conflicts_table.h"

namespace {

bool failStep42 = true;

void addNote(Migrator& m)
{
    m.addColumnSql(QStringLiteral("conflicts"), QStringLiteral("note"), QStringLiteral("note TEXT"));
}

void fillAndMaybeFail(Migrator& m)
{
    // The write comes before the throw, so a rollback has something to undo.
    m.execute(QStringLiteral("UPDATE conflicts SET note = 'step 42'"));
    if (failStep42)
        throw db::DatabaseException(QStringLiteral("step 42 broke"));
}

std::vector<MigrationStep> testSteps()
{
    return {{41, "addNote", &addNote}, {42, "fillAndMaybeFail", &fillAndMaybeFail}};
}

} // namespace

TEST_F(OpeningTest, FailedStepLeavesTheFileAtTheLastCompletedVersion)
{
    {
        AppDatabase first(options());
        first.insert(first.conflicts(), ConflictsCompanion::insert(QStringLiteral("k1"), QStringLiteral("sale"), QStringLiteral("s1"), 1, 1,
                                                                   QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTime()));
        // Set by hand so that steps 41 and 42 both count as pending at the next opening.
        first.customStatement(QStringLiteral("PRAGMA user_version = 40;"));
    }
    DatabaseErrorStateService::resetForTests();
    failStep42 = true;
    {
        AppDatabase broken(options());
        broken.setMigrationStepsForTests(testSteps());
        EXPECT_NO_THROW(broken.select(broken.conflicts()).get());
        // The failed opening falls back to a database in memory, which is why the select above
        // still works.
        EXPECT_EQ(broken.connectionKind(), DatabaseConnectionKind::InMemory);
        ASSERT_TRUE(DatabaseErrorStateService::hasError());
        EXPECT_TRUE(DatabaseErrorStateService::error()->message.contains(QStringLiteral("step 42 broke")));
    }
    {
        auto raw = rawEncrypted(dbPath());
        // Step 41 stays completed: the version is 41 and the note column exists, though it is
        // null.
        EXPECT_EQ(db::intFromSql(raw->queryValue(QStringLiteral("PRAGMA user_version;"))), 41);
        EXPECT_TRUE(db::isNull(raw->queryValue(QStringLiteral("SELECT note FROM conflicts")))) << "the failed step's writes are rolled back";
    }

    // The error state outlives the database objects, so without this reset the last check would
    // still see the earlier failure.
    DatabaseErrorStateService::resetForTests();
    failStep42 = false;
    AppDatabase fixed(options());
    fixed.setMigrationStepsForTests(testSteps());
    // This query comes before the connection checks because the migration outcome is observed
    // through a first use of the database.
    const auto rows = fixed.customSelect(QStringLiteral("SELECT note FROM conflicts"));
    EXPECT_EQ(fixed.connectionKind(), DatabaseConnectionKind::File);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("note")), QStringLiteral("step 42"));
    EXPECT_EQ(fixed.userVersion(), 43);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
}
