/*
 * Runs the typed tables through inserts, upserts, partial updates, nested transactions and watches
 * on the probe database, and checks the ids made for new rows. A companion distinguishes a field
 * that is absent from one that is present and null, and most of the insert and update rules here
 * turn on that difference. Watches call back once when they are set up and again after a committed
 * change to their table, so the tests count calls starting from that first one.
 */
#include "db/probe_database.h"

#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

using db::InvalidDataException;

namespace {

// Writes each failure as name=absent or name=null, so that a whole list can be compared in one
// step, order included.
QStringList failedFields(const InvalidDataException& e)
{
    QStringList out;
    for (const auto& f : e.failures())
        out << f.field + QLatin1Char('=') + (f.reason == db::kRequiredButAbsent ? QStringLiteral("absent") : QStringLiteral("null"));
    return out;
}

} // namespace

TEST_F(ProbeDatabaseTest, InsertAppliesClientAndSqlDefaults)
{
    // Cut to whole seconds because the stored times hold nothing finer. A start of 10:00:00.700
    // would otherwise be later than the 10:00:00 read back for the same moment.
    const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    db.insert(db.probeAccounts(), ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Cash")));
    const auto rows = db.select(db.probeAccounts()).get();
    ASSERT_EQ(rows.size(), 1u);
    const ProbeAccount& a = rows.front();
    // The 4 that opens the third group and the 8, 9, a or b that opens the fourth are the version
    // and variant marks of a random UUID. The companion gave no id, so it comes from the client
    // default.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")).match(a.id).hasMatch()) << a.id.toStdString();
    EXPECT_EQ(a.openingBalance, 0.0);
    EXPECT_FALSE(a.isDefault);
    EXPECT_EQ(a.version, 1);
    EXPECT_FALSE(a.email.has_value());
    // openedOn may be null, but leaving it out of the insert still fills it in. email has no such
    // default and stays null.
    ASSERT_TRUE(a.openedOn.has_value());
    EXPECT_GE(*a.openedOn, before);
    EXPECT_GE(a.createdAt, before);
    EXPECT_EQ(a.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(a.createdAt.time().msec(), 0);
}

TEST_F(ProbeDatabaseTest, PresentNullSkipsClientDefaultOfNullableColumn)
{
    auto c = ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Bank"));
    c.id = QStringLiteral("given-id");
    // An empty optional counts as a given value, so the null is stored. Leaving the field
    // unassigned would bring in the current time instead.
    c.openedOn = std::optional<QDateTime>();
    db.insert(db.probeAccounts(), c);
    const auto a = db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("given-id"))).getSingle();
    EXPECT_FALSE(a.openedOn.has_value());
}

TEST_F(ProbeDatabaseTest, IntegrityCheckNamesEveryFailingFieldAndWritesNothing)
{
    // inserting picks the rule: an insert also asks for the required fields that are absent,
    // whereas an update looks only at the fields that are given. The same empty companion
    // therefore fails one case and passes the next.
    struct Case {
        const char* label;
        ProbeAccountsCompanion companion;
        bool inserting;
        QStringList expected;
    };
    ProbeAccountsCompanion empty;
    ProbeAccountsCompanion nullName = ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("x"));
    nullName.id = QStringLiteral("a");
    ProbeAccountsCompanion nullDefaulted;
    nullDefaulted.isDefault = false;
    nullDefaulted.openingBalance = 1.0;
    nullDefaulted.email = std::nullopt;
    const std::vector<Case> cases = {
        {"insert without required", empty, true, {QStringLiteral("companyId=absent"), QStringLiteral("name=absent")}},
        {"update checks only nulls", empty, false, {}},
        {"valid insert", nullName, true, {}},
        {"nullable null is fine", nullDefaulted, false, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const auto& f : db.probeAccounts().validateIntegrity(c.companion, c.inserting))
            got << f.field + QLatin1Char('=') + (f.reason == db::kRequiredButAbsent ? QStringLiteral("absent") : QStringLiteral("null"));
        EXPECT_EQ(got, c.expected) << c.label;
    }

    // Caught by hand because both the field list and the message are checked. FAIL() covers an
    // insert that returns without throwing.
    try {
        db.insert(db.probeAccounts(), empty);
        FAIL() << "insert without required columns went through";
    } catch (const InvalidDataException& e) {
        EXPECT_EQ(failedFields(e), (QStringList{QStringLiteral("companyId=absent"), QStringLiteral("name=absent")}));
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("This value was required, but isn't present")), -1);
    }
    EXPECT_TRUE(db.select(db.probeAccounts()).get().empty());

    // A present null is refused on update too, even for a column with an SQL default.
    addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
    ProbeEntriesCompanion badEntry = ProbeEntriesCompanion::insert(QStringLiteral("e1"), QStringLiteral("a1"), 5.0, 1);
    EXPECT_NO_THROW(db.insert(db.probeEntries(), badEntry));
    // Not nullable: a null given through the raw column map is refused before SQL.
    db::ColumnMap nullMap;
    // Columns are addressed by their position counted from 0: id is 0, company_id is 1 and name is
    // 2.
    nullMap.values.emplace_back(2, db::SqlValue{});
    // Passing false asks for the update rule, so the other columns missing from the map add no
    // failures and exactly one is left.
    const auto failures = db.probeAccounts().validateColumns(nullMap, false);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().field, QStringLiteral("name"));
    EXPECT_EQ(failures.front().reason, db::kNullNotAllowed);
}

TEST_F(ProbeDatabaseTest, UpsertKeepsAbsentColumnsAndUpdateTouchesOnlyPresentOnes)
{
    auto c = ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Cash"));
    c.id = QStringLiteral("a1");
    c.email = QStringLiteral("cash@example.com");
    c.openingBalance = 250.5;
    db.insert(db.probeAccounts(), c);
    const ProbeAccount before = db.select(db.probeAccounts()).getSingle();

    // Stored times have whole seconds, so the pause must be longer than one second for a new
    // default to be sure to differ.
    QThread::msleep(1100); // a client default taken now would differ from the stored created_at
    // email, openingBalance, openedOn and createdAt are left out on purpose. The row exists, so
    // the upsert has to keep their stored values and must not write fresh client defaults over
    // them.
    ProbeAccountsCompanion up;
    up.id = QStringLiteral("a1");
    up.companyId = QStringLiteral("c1");
    up.name = QStringLiteral("Cash in hand");
    db.insertOnConflictUpdate(db.probeAccounts(), up);
    ProbeAccount after = db.select(db.probeAccounts()).getSingle();
    EXPECT_EQ(after.name, QStringLiteral("Cash in hand"));
    EXPECT_EQ(after.email, before.email);
    EXPECT_EQ(after.openingBalance, 250.5);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.openedOn, before.openedOn);

    // A new key inserts, with client defaults.
    ProbeAccountsCompanion fresh = up;
    fresh.id = QStringLiteral("a2");
    db.insertOnConflictUpdate(db.probeAccounts(), fresh);
    EXPECT_EQ(db.select(db.probeAccounts()).get().size(), 2u);

    ProbeAccountsCompanion rename;
    rename.name = QStringLiteral("Petty cash");
    EXPECT_EQ(db.update(db.probeAccounts(), rename, db.probeAccounts().id().equals(QStringLiteral("a1"))), 1);
    after = db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("a1"))).getSingle();
    EXPECT_EQ(after.name, QStringLiteral("Petty cash"));
    EXPECT_EQ(after.email, before.email);
    // With no field present there is nothing to set, and the result is 0 although a1 exists.
    EXPECT_EQ(db.update(db.probeAccounts(), ProbeAccountsCompanion{}, db.probeAccounts().id().equals(QStringLiteral("a1"))), 0);

    EXPECT_THROW(db.insert(db.probeAccounts(), c), db::DatabaseException) << "duplicate key";
}

TEST_F(ProbeDatabaseTest, NestedSavepointRollsBackOnlyItsOwnWork)
{
    db.transaction([&] {
        addAccount(QStringLiteral("outer"), QStringLiteral("Outer"));
        // EXPECT_THROW catches the inner exception within the outer body. The outer transaction
        // sees no failure and carries on to its commit.
        EXPECT_THROW(db.transaction([&] {
            addAccount(QStringLiteral("inner"), QStringLiteral("Inner"));
            throw std::runtime_error("inner fails");
        }),
                     std::runtime_error);
        // Written after the inner rollback, to show that the outer transaction still accepts work
        // and that this work is kept.
        addAccount(QStringLiteral("after"), QStringLiteral("After"));
    });
    QStringList ids;
    for (const auto& a : db.select(db.probeAccounts()).orderBy({db.probeAccounts().id().asc()}).get())
        ids << a.id;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("after"), QStringLiteral("outer")}));

    EXPECT_THROW(db.transaction([&] {
        addAccount(QStringLiteral("lost"), QStringLiteral("Lost"));
        throw std::runtime_error("outer fails");
    }),
                 std::runtime_error);
    // The two rows committed before are still there and lost is not, so the failed outer
    // transaction took back just its own insert.
    EXPECT_EQ(db.select(db.probeAccounts()).get().size(), 2u);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(ProbeDatabaseTest, WatchFiresOncePerCommittedTransactionAndNotAfterRollback)
{
    std::vector<std::size_t> seen;
    auto sub = db.select(db.probeAccounts()).watch([&](const std::vector<ProbeAccount>& rows) { seen.push_back(rows.size()); });
    // Setting up the watch calls back at once with the current rows, here none. Later sizes are
    // added behind this first 0.
    ASSERT_EQ(seen, (std::vector<std::size_t>{0}));

    db.transaction([&] {
        addAccount(QStringLiteral("a"), QStringLiteral("A"));
        addAccount(QStringLiteral("b"), QStringLiteral("B"));
        db.transaction([&] { addAccount(QStringLiteral("c"), QStringLiteral("C")); });
    });
    // Three inserts, one of them in a nested transaction, give a single call with 3 rows. Neither
    // the separate inserts nor the inner commit may report on their own.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 3}));

    EXPECT_THROW(db.transaction([&] {
        addAccount(QStringLiteral("d"), QStringLiteral("D"));
        throw std::runtime_error("no");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen.size(), 2u);

    // Another table's write does not re-run it; a whole-table delete does.
    db.insert(db.probeEntries(), ProbeEntriesCompanion::insert(QStringLiteral("e"), QStringLiteral("a"), 1.0, 1));
    EXPECT_EQ(seen.size(), 2u);
    db.deleteAll(db.probeEntries());
    // Only this delete adds the final 0. The delete of the entries before it belongs to a table
    // that the watch does not read.
    db.deleteAll(db.probeAccounts());
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 3, 0}));

    // After cancel() the insert below must leave the list at its three sizes.
    sub.cancel();
    addAccount(QStringLiteral("z"), QStringLiteral("Z"));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ProbeDatabaseTest, InsertReturningAndSuspendedNotificationsFireOnce)
{
    int runs = 0;
    auto sub = db.select(db.probeAccounts()).watch([&](const std::vector<ProbeAccount>&) { ++runs; });
    // Until notifications resume, the writes below add no call. runs stays at 1, from setting up
    // the watch, and resuming brings one call for all of them together.
    db.suspendNotifications();
    const ProbeAccount made = db.insertReturning(db.probeAccounts(), ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Cash")));
    // A UUID in text form has 32 hex digits and 4 hyphens, so the returned row already carries its
    // generated id.
    EXPECT_EQ(made.id.size(), 36);
    EXPECT_EQ(made.name, QStringLiteral("Cash"));
    std::vector<ProbeAccountsCompanion> many;
    for (int i = 0; i < 20; ++i) {
        auto c = ProbeAccountsCompanion::insert(QStringLiteral("c1"), QStringLiteral("Row %1").arg(i));
        many.push_back(c);
    }
    db.insertAll(db.probeAccounts(), many);
    EXPECT_EQ(runs, 1);
    db.resumeNotifications();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(db.select(db.probeAccounts()).get().size(), 21u);
}

TEST(DatabaseEngineLifetime, SubscriptionOutlivingTheDatabaseIsHarmless)
{
    TempAppFolders folders;
    // Declared outside the block so that it outlives the database. The cancel() after the block
    // then runs with no database behind it and must still leave the subscription inactive.
    db::WatchSubscription sub;
    {
        ProbeDatabase db(folders.appSupport() + QStringLiteral("/probe.sqlite"));
        sub = db.select(db.probeAccounts()).watch([](const std::vector<ProbeAccount>&) {});
        EXPECT_TRUE(sub.active());
    }
    sub.cancel();
    EXPECT_FALSE(sub.active());
}

TEST(NewIds, AreVersionFourUuidsAllDifferentAcrossDrawsAndThreads)
{
    // Several draws of the random source on each of two threads.
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QStringList mine;
    QStringList theirs;
    // QThread::create() hands ownership to the caller, hence the unique_ptr. The thread fills a
    // list of its own, which must not be read until wait() has returned.
    std::unique_ptr<QThread> other(QThread::create([&theirs] {
        for (int i = 0; i < 300; ++i)
            theirs << db::newUuidV4();
    }));
    other->start();
    for (int i = 0; i < 300; ++i)
        mine << db::newUuidV4();
    ASSERT_TRUE(other->wait());
    QSet<QString> seen;
    for (const QString& id : mine + theirs) {
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
    }
    // 300 ids from each thread with no repeat among them make 600.
    EXPECT_EQ(seen.size(), 600);
}

#ifdef Q_OS_LINUX
TEST(NewIds, OfAForkedChildDifferFromTheParentsNext)
{
    // Ids are drawn from random bytes read ahead; a child must not hand out the parent's.
    const QString before = db::newUuidV4();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The id drawn above comes before the fork on purpose: it makes the parent read its random
    // bytes, so the child starts with a copy of whatever remains unused.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Two ids are sent without a separator. Each is 36 characters long, so the parent expects
        // 72 bytes and splits them at 36.
        const QByteArray ids = (db::newUuidV4() + db::newUuidV4()).toLatin1();
        const bool written = write(pipeEnds[1], ids.constData(), std::size_t(ids.size())) == ids.size();
        // _exit() ends the child right here, without running exit handlers or flushing output
        // buffers copied from the parent. Returning instead would let the child run on through the
        // rest of the tests. The exit code tells the parent whether the write was complete.
        _exit(written ? 0 : 1);
    }
    // The parent has to close its own write end, or the read loop below would wait forever for an
    // end of data that cannot come.
    close(pipeEnds[1]);
    QByteArray theirs;
    char buffer[128];
    // A pipe may deliver the bytes in several pieces, so they are collected until read() returns 0
    // at the end.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        theirs.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(theirs.size(), 72);
    const QString mine = db::newUuidV4() + db::newUuidV4();
    const QString childIds = QString::fromLatin1(theirs);
    // First is compared with first and second with second, because a child using the copied bytes
    // would produce the same ids in the same order as the parent.
    EXPECT_NE(childIds.left(36), mine.left(36));
    EXPECT_NE(childIds.mid(36), mine.mid(36));
    EXPECT_NE(childIds.left(36), before);
}
#endif
