/*
 * Drives the migration helpers directly against a real database and checks both their return
 * values and the data left behind. A conflicts row inserted at the start has to survive the column
 * changes, while sync_queue is replaced by an older layout and rebuilt into the current one.
 */
#include "db/app_database.h"
#include "db/migrations/migrator.h"
#include "db/tables/conflicts_table.h"
#include "db/tables/sync_queue_table.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

namespace {

class MigratorTest : public AppFoldersTest {
protected:
    // Constructed after the AppFoldersTest base and destroyed before it.
    AppDatabase db;
};

} // namespace

TEST_F(MigratorTest, HelpersCheckBeforeChangingAndRebuildKeepsRows)
{
    db.insert(db.conflicts(), ConflictsCompanion::insert(QStringLiteral("k1"), QStringLiteral("sale"), QStringLiteral("s1"), 2, 1,
                                                         QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTime()));
    Migrator m(db, 42, AppDatabase::kSchemaVersion);
    EXPECT_TRUE(m.tableExists(QStringLiteral("conflicts")));
    EXPECT_FALSE(m.tableExists(QStringLiteral("no_such_table")));
    // The name is matched as a plain value. Pasted between quotes it would turn the condition into
    // one that is true for every row, and the result would be true.
    EXPECT_FALSE(m.tableExists(QStringLiteral("conflicts' OR '1'='1")));
    EXPECT_TRUE(m.columnExists(QStringLiteral("conflicts"), QStringLiteral("status")));
    EXPECT_FALSE(m.columnExists(QStringLiteral("missing_table"), QStringLiteral("id")));

    EXPECT_TRUE(m.addColumnSql(QStringLiteral("conflicts"), QStringLiteral("version"), QStringLiteral("version INTEGER NOT NULL DEFAULT 1")));
    // The result tells whether the table was changed, so repeating a completed add or drop returns
    // false instead of raising an SQL error.
    EXPECT_FALSE(m.addColumnSql(QStringLiteral("conflicts"), QStringLiteral("version"), QStringLiteral("version INTEGER NOT NULL DEFAULT 1")));
    EXPECT_TRUE(m.dropColumn(QStringLiteral("conflicts"), QStringLiteral("version")));
    EXPECT_FALSE(m.dropColumn(QStringLiteral("conflicts"), QStringLiteral("version")));

    // Rebuild from an old form that lacks `status` and names a column differently.
    m.execute(QStringLiteral("DROP TABLE sync_queue"));
    m.execute(QStringLiteral("CREATE TABLE sync_queue (id TEXT PRIMARY KEY, kind TEXT, payload TEXT)"));
    m.execute(QStringLiteral("INSERT INTO sync_queue VALUES ('q1', 'sale', '{\"a\":1}')"));
    // Pairs run from the current column to the old one: type is filled from kind, so 'sale'
    // arrives in type. A column left out of the list, such as synced, gets no old value and reads
    // back as false here.
    m.rebuildTable(db.syncQueue(), {{QStringLiteral("id"), QStringLiteral("id")}, {QStringLiteral("type"), QStringLiteral("kind")},
                                    {QStringLiteral("payload"), QStringLiteral("payload")}});
    const auto rows = db.select(db.syncQueue()).get();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().type, QStringLiteral("sale"));
    EXPECT_FALSE(rows.front().synced);
    EXPECT_FALSE(m.tableExists(QStringLiteral("sync_queue_temp")));

    m.createIndex(QStringLiteral("idx_conflicts_entity_id"), QStringLiteral("conflicts"), QStringLiteral("entity_id"));
    // Repeated on purpose: a plain CREATE INDEX fails in SQLite when the name is taken, whereas
    // this call must leave the single index in place.
    m.createIndex(QStringLiteral("idx_conflicts_entity_id"), QStringLiteral("conflicts"), QStringLiteral("entity_id"));
    EXPECT_EQ(m.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?"), {QStringLiteral("idx_conflicts_entity_id")}).size(), 1u);
    EXPECT_EQ(db.select(db.conflicts()).get().size(), 1u);
}
