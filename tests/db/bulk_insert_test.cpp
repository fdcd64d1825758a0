#include "db/opening_fixture.h"

#include "db/bulk_insert.h"
#include "db/tables/sync_queue_table.h"

namespace {

class BulkInsertTest : public OpeningTest {
protected:
    AppDatabase database{options()};

    void SetUp() override
    {
        OpeningTest::SetUp();
        // Each row's trigger sees the rows before it, those of its own statement included.
        database.customStatement(QStringLiteral("CREATE TABLE seen (n INTEGER NOT NULL, id TEXT NOT NULL)"));
        database.customStatement(QStringLiteral("CREATE TRIGGER queue_seen AFTER INSERT ON sync_queue BEGIN "
                                                "INSERT INTO seen VALUES ((SELECT COUNT(*) FROM sync_queue), NEW.id); END"));
    }

    static SyncQueueCompanion row(int i, bool withRecord)
    {
        auto c = SyncQueueCompanion::insert(QStringLiteral("q%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("item"),
                                            QStringLiteral("{\"n\":%1}").arg(i));
        if (withRecord)
            c.recordId = std::optional<QString>(QStringLiteral("r%1").arg(i));
        return c;
    }

    QStringList stored(const QString& sql)
    {
        QStringList out;
        for (const auto& r : database.customSelect(sql))
            out << r.readText(QStringLiteral("v"));
        return out;
    }
};

} // namespace

// Runs of rows of the same columns, longer than one statement holds, and rows of other columns
// between them: every row stored once, in its order, with its own values, its trigger run as a
// row of its own.
TEST_F(BulkInsertTest, ManyRowsGoInInTheirOrderWithTheirValuesAndTriggers)
{
    std::vector<SyncQueueCompanion> rows;
    QStringList expected;
    QStringList expectedSeen;
    for (int i = 0; i < 150; ++i) {
        const bool withRecord = i < 70 || i == 100 || i >= 140;
        rows.push_back(row(i, withRecord));
        expected << QStringLiteral("q%1 {\"n\":%2} %3").arg(i, 3, 10, QLatin1Char('0')).arg(i).arg(withRecord ? QStringLiteral("r%1").arg(i) : QStringLiteral("-"));
        expectedSeen << QStringLiteral("%1 q%2").arg(i + 1).arg(i, 3, 10, QLatin1Char('0'));
    }
    int notified = 0;
    auto watch = database.select(database.syncQueue()).watch([&](const std::vector<SyncQueueData>&) { ++notified; });
    database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); });
    EXPECT_EQ(stored(QStringLiteral("SELECT id || ' ' || payload || ' ' || ifnull(record_id, '-') AS v FROM sync_queue ORDER BY rowid")), expected);
    EXPECT_EQ(stored(QStringLiteral("SELECT n || ' ' || id AS v FROM seen ORDER BY rowid")), expectedSeen);
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT synced || ' ' || (created_at > 0) AS v FROM sync_queue")), QStringList{QStringLiteral("0 1")})
        << "the table's own defaults";
    EXPECT_GE(notified, 1) << "the table's watchers hear of the rows";
}

// A row that breaks a constraint fails the insert; the transaction around it takes every row
// back. A row without a required value is refused before anything is written.
TEST_F(BulkInsertTest, AFailingRowLeavesNothingStored)
{
    std::vector<SyncQueueCompanion> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back(row(i, true));
    rows.push_back(row(5, true)); // the id of an earlier row
    EXPECT_THROW(database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); }), db::DatabaseException);
    EXPECT_TRUE(stored(QStringLiteral("SELECT id AS v FROM sync_queue")).isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("SELECT id AS v FROM seen")).isEmpty());

    rows.pop_back();
    SyncQueueCompanion noPayload;
    noPayload.id = QStringLiteral("bad");
    noPayload.type = QStringLiteral("item");
    rows.insert(rows.begin() + 80, noPayload);
    EXPECT_THROW(database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); }), db::InvalidDataException);
    EXPECT_TRUE(stored(QStringLiteral("SELECT id AS v FROM sync_queue")).isEmpty());
}

// Into a table no insert trigger watches, inside a transaction, the rows go in "OR FAIL" by
// statements of a power of two rows each (no statement journal, a handful of statement texts);
// outside a transaction each row is a statement of its own. An insert trigger of the connection
// or of the file brings back the statements of a few dozen rows. Either way every row is stored
// once, in its order, with its values.
TEST_F(BulkInsertTest, RowsGoInManyToAStatementInsideATransactionAndByTheDozenUnderAnInsertTrigger)
{
    database.customStatement(QStringLiteral("DROP TRIGGER queue_seen"));
    std::vector<SyncQueueCompanion> rows;
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        rows.push_back(row(i, true));
        expected << QStringLiteral("q%1 r%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    }
    struct Case {
        const char* trigger; // none: no insert trigger
        bool inTransaction;
        QList<int> rowsPerStatement;
    };
    const QList<int> oneEach(150, 1);
    const Case cases[] = {
        {nullptr, true, {64, 64, 16, 4, 2}},
        {nullptr, false, oneEach},
        {"CREATE TEMP TRIGGER queue_watch AFTER INSERT ON main.sync_queue BEGIN SELECT 1; END", true, {64, 64, 22}},
        {"CREATE TRIGGER queue_watch BEFORE INSERT ON sync_queue BEGIN SELECT 1; END", true, {64, 64, 22}},
        // A trigger on another event leaves the rows as without one.
        {"CREATE TRIGGER queue_watch AFTER DELETE ON sync_queue BEGIN SELECT 1; END", true, {64, 64, 16, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger ? c.trigger : "no trigger") + (c.inTransaction ? ", in a transaction" : ", on its own"));
        database.customStatement(QStringLiteral("DELETE FROM sync_queue"));
        database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS queue_watch"));
        if (c.trigger)
            database.customStatement(QString::fromLatin1(c.trigger));
        QList<int> statements;
        database.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) {
            if (sql.startsWith(QStringLiteral("INSERT")))
                statements << int(sql.count(QStringLiteral("), ("))) + 1;
        });
        if (c.inTransaction)
            database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); });
        else
            db::insertRows(database, database.syncQueue(), rows);
        database.connection().setStatementObserver({});
        EXPECT_EQ(statements, c.rowsPerStatement);
        EXPECT_EQ(stored(QStringLiteral("SELECT id || ' ' || record_id AS v FROM sync_queue ORDER BY rowid")), expected);
    }
    // A failing row still takes every row back with the transaction.
    database.customStatement(QStringLiteral("DELETE FROM sync_queue"));
    database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS queue_watch"));
    rows.push_back(row(5, true));
    EXPECT_THROW(database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); }), db::DatabaseException);
    EXPECT_TRUE(stored(QStringLiteral("SELECT id AS v FROM sync_queue")).isEmpty());
}

// Whether a table's inserts fire a trigger is read from the schema once while the schema stands:
// a save writing three tables of rows reads it no more at every save, and a trigger made or
// dropped since (on this connection) is seen at the next insert.
TEST_F(BulkInsertTest, TheTableTriggersAreReadAgainOnlyAfterTheSchemaChanged)
{
    std::vector<SyncQueueCompanion> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(row(i, true));
    struct Step {
        const char* before; // a schema change first, or none
        int schemaReads;
        int inserts;
    };
    const Step steps[] = {
        {nullptr, 1, 1},                                  // the fixture's insert trigger: one statement of ten rows
        {nullptr, 0, 1},                                  // known: no read
        {"DROP TRIGGER queue_seen", 1, 2},                // seen at once: eight rows "OR FAIL", then two
        {nullptr, 0, 2},
        {"CREATE TEMP TRIGGER queue_watch AFTER INSERT ON main.sync_queue BEGIN SELECT 1; END", 1, 1},
        {"CREATE INDEX idx_bulk_test ON seen(n)", 1, 1},  // any change of the schema reads again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before ? s.before : "no change");
        if (s.before)
            database.customStatement(QString::fromLatin1(s.before));
        database.customStatement(QStringLiteral("DELETE FROM sync_queue"));
        int schemaReads = 0;
        int inserts = 0;
        database.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) {
            schemaReads += sql.contains(QStringLiteral("sqlite_schema")) ? 1 : 0;
            inserts += sql.startsWith(QStringLiteral("INSERT")) && sql.contains(QStringLiteral("INTO \"sync_queue\"")) ? 1 : 0;
        });
        database.transaction([&] { db::insertRows(database, database.syncQueue(), rows); });
        database.connection().setStatementObserver({});
        EXPECT_EQ(schemaReads, s.schemaReads);
        EXPECT_EQ(inserts, s.inserts);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) AS v FROM sync_queue")), QStringList{QStringLiteral("10")});
    }
}
