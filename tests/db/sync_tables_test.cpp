/*
 * Checks the sync queue, the conflicts and the activity logs on an application database: what an
 * insert fills in, what it refuses, and what clearAllData leaves in place. Refusals come from two
 * layers. A companion that lacks required fields raises InvalidDataException with the field names,
 * while a value or key that the SQL schema rejects raises DatabaseException. Each test gets its
 * own fixture object and reads with getSingle() while the table holds just the row it inserted.
 */
#include "db/opening_fixture.h"

#include "db/tables/conflicts_table.h"
#include "db/tables/local_activity_logs_table.h"
#include "db/tables/sync_queue_table.h"

namespace {

class SyncTablesTest : public OpeningTest {
protected:
    // Opened while the fixture is being constructed. The base class is complete by then, so
    // options() can be called here.
    AppDatabase database{options()};

    // Returns the field names that the insert was refused for, in the order reported, or an empty
    // list when it went through. Exceptions of other types pass on to the test, so an SQL error is
    // not mistaken for a missing field.
    QStringList missing(const std::function<void()>& insert)
    {
        try {
            insert();
        } catch (const db::InvalidDataException& e) {
            QStringList fields;
            for (const auto& f : e.failures())
                fields << f.field;
            return fields;
        }
        return {};
    }
};

} // namespace

TEST_F(SyncTablesTest, SyncQueueDefaultsAndRequiredColumns)
{
    // The default time is held between two clock readings in whole seconds, so the check also
    // passes when a second ends during the insert.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("cheque"), QStringLiteral("{}")));
    const SyncQueueData q = database.select(database.syncQueue()).getSingle();
    EXPECT_FALSE(q.synced);
    EXPECT_GE(q.createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(q.createdAt.toSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch());

    SyncQueueCompanion noPayload;
    noPayload.id = QStringLiteral("q2");
    noPayload.type = QStringLiteral("sale");
    EXPECT_EQ(missing([&] { database.insert(database.syncQueue(), noPayload); }), QStringList{QStringLiteral("payload")});
    // An empty companion reports all the required fields together, not just the first. synced and
    // createdAt are not among them because they have defaults.
    EXPECT_EQ(missing([&] { database.insert(database.syncQueue(), SyncQueueCompanion{}); }),
              (QStringList{QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("payload")}));
    // Raw SQL bypasses the companion, so here the table itself refuses the 2. The row q1 must
    // exist, since a constraint is checked only for rows that the update touches.
    EXPECT_THROW(database.customStatement(QStringLiteral("UPDATE sync_queue SET synced = 2")), db::DatabaseException);
    EXPECT_THROW(database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("x"), QStringLiteral("{}"))),
                 db::DatabaseException);
    // The first 46 characters end inside the fourth key. That pins the order of the fields and the
    // payload as a quoted text, and keeps the varying time out of the comparison.
    EXPECT_EQ(q.toJson().dump().substr(0, 46), std::string(R"({"id":"q1","type":"cheque","payload":"{}","syn)"));
}

TEST_F(SyncTablesTest, ConflictsStatusDefaultsToPendingAndCreatedAtIsRequired)
{
    database.insert(database.conflicts(), ConflictsCompanion::insert(QStringLiteral("k1"), QStringLiteral("sale"), QStringLiteral("s1"), 3, 2,
                                                                     QStringLiteral("{\"v\":3}"), QStringLiteral("{\"v\":2}"), QDateTime::currentDateTime()));
    EXPECT_EQ(database.select(database.conflicts()).getSingle().status, QStringLiteral("pending"));
    // A complete row that then loses one field, so createdAt can be the only reason for the
    // refusal.
    ConflictsCompanion noTime = ConflictsCompanion::insert(QStringLiteral("k2"), QStringLiteral("sale"), QStringLiteral("s1"), 3, 2,
                                                           QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTime());
    noTime.createdAt = db::Value<QDateTime>::absent();
    EXPECT_EQ(missing([&] { database.insert(database.conflicts(), noTime); }), QStringList{QStringLiteral("createdAt")});
}

TEST_F(SyncTablesTest, ActivityLogOptionalTextsAreNullAndWipeKeepsLogsAndConflicts)
{
    const QDateTime now = QDateTime::currentDateTime();
    database.insert(database.localActivityLogs(), LocalActivityLogsCompanion::insert(QStringLiteral("l1"), QStringLiteral("c1"), QStringLiteral("sale"),
                                                                                     QStringLiteral("create"), now, now));
    const LocalActivityLog log = database.select(database.localActivityLogs()).getSingle();
    EXPECT_FALSE(log.userId || log.entityId || log.oldData || log.newData || log.deviceId);
    EXPECT_FALSE(log.isSynced);
    EXPECT_TRUE(log.toJson()["oldData"].is_null());
    EXPECT_THROW(database.customStatement(QStringLiteral("UPDATE local_activity_logs SET is_synced = 5")), db::DatabaseException);

    database.insert(database.conflicts(), ConflictsCompanion::insert(QStringLiteral("k1"), QStringLiteral("sale"), QStringLiteral("s1"), 3, 2,
                                                                     QStringLiteral("{}"), QStringLiteral("{}"), now));
    database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{}")));
    int notified = 0;
    auto watch = database.select(database.syncQueue()).watch([&](const std::vector<SyncQueueData>&) { ++notified; });
    database.clearAllData();
    // One call came when the watch was set up and one from clearAllData, which makes 2.
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(database.select(database.syncQueue()).get().empty());
    EXPECT_EQ(database.select(database.conflicts()).get().size(), 1u);
    EXPECT_EQ(database.select(database.localActivityLogs()).get().size(), 1u);
}
