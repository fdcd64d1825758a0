/*
 * Measures when a large commit's log pages reach the database file, by comparing the file's size
 * before the write with its size after the commit and after the event loop has turned. The tests
 * read once, note the size, write through writePages and look at checkpointDue, either directly or
 * inside inLoopUntil. The margins are coarse on purpose: under 100 pages of growth counts as not
 * copied, over 1000 as copied.
 */
#include "probe_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// Yardstick for the size checks: 100 pages are 409,600 bytes and 1000 are 4,096,000, while 1200
// rows of 4000 characters carry about 4,800,000.
constexpr qint64 kPage = 4096;

class LogCheckpointTest : public ProbeDatabaseTest {
protected:
    QString path() const { return folders.appSupport() + QStringLiteral("/probe.sqlite"); }
    qint64 fileSize() const { return QFileInfo(path()).size(); }

    // One commit of `pages` pages or so (a row of 4,000 characters fills about one page).
    void writePages(int pages)
    {
        // A fresh account per call keeps the entry ids distinct: the first call writes acc-1-1,
        // acc-1-2 and so on, the second starts at acc-2-1.
        addAccount(QStringLiteral("acc-%1").arg(++m_accounts), QStringLiteral("Big"));
        db.customStatement(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                          "INSERT INTO probe_entries (id, account_id, amount, type, note, created_at) "
                                          "SELECT ?2 || '-' || i, ?2, 0, 0, hex(randomblob(2000)), 0 FROM n"),
                           {qint64(pages), QStringLiteral("acc-%1").arg(m_accounts)}, {QStringLiteral("probe_entries")});
    }

    // Runs `body` inside a running event loop, then turns the loop until `done` holds (at most 10 s).
    static bool inLoopUntil(const std::function<void()>& body, const std::function<bool()>& done)
    {
        QEventLoop loop;
        bool met = false;
        // The zero timer fires once exec() is running, so the body's commits happen under a live
        // loop. Capturing locals by reference is sound because exec() does not return before
        // quit().
        QTimer::singleShot(0, &loop, [&] {
            body();
            const QDeadlineTimer limit(10000);
            // The condition is tested before events are processed, so one that already holds ends
            // the wait without another turn.
            while (!(met = done()) && !limit.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            loop.quit();
        });
        loop.exec();
        return met;
    }

    int m_accounts = 0;
};

} // namespace

TEST_F(LogCheckpointTest, ACommitInTheLoopLeavesTheCopyIntoTheFileForAQuietMomentAfterIt)
{
    db.select(db.probeAccounts()).get();
    const qint64 before = fileSize();
    bool dueAfterCommit = false;
    qint64 sizeAfterCommit = 0;
    const bool copied = inLoopUntil(
        [&] {
            // 1200 pages lie beyond SQLite's default automatic checkpoint threshold of 1000.
            writePages(1200);
            dueAfterCommit = db.checkpointDue();
            sizeAfterCommit = fileSize();
        },
        [&] { return !db.checkpointDue(); });
    EXPECT_TRUE(dueAfterCommit);
    EXPECT_LT(sizeAfterCommit, before + 100 * kPage) << "the commit did not copy its log into the file";
    ASSERT_TRUE(copied) << "the checkpoint left for later never ran";
    EXPECT_GT(fileSize(), before + 1000 * kPage) << "the quiet moment copied the log into the file";
    EXPECT_EQ(db.select(db.probeEntries()).get().size(), 1200u);
}

TEST_F(LogCheckpointTest, WithoutARunningLoopTheCommitCheckpointsAsTheLibraryDoes)
{
    db.select(db.probeAccounts()).get();
    const qint64 before = fileSize();
    writePages(1200);
    EXPECT_FALSE(db.checkpointDue());
    EXPECT_GT(fileSize(), before + 1000 * kPage);
}

TEST_F(LogCheckpointTest, AFewPagesLeaveNothingDue)
{
    bool due = true;
    // Starting from true makes the test fail if the body never runs.
    inLoopUntil([&] { writePages(20); due = db.checkpointDue(); }, [] { return true; });
    EXPECT_FALSE(due);
}

TEST_F(LogCheckpointTest, TheQuietMomentWaitsForATransactionLeftOpenWhileTheLoopTurns)
{
    db.select(db.probeAccounts()).get();
    const qint64 before = fileSize();
    qint64 sizeInsideTransaction = 0;
    bool dueAfterTransaction = false;
    const bool copied = inLoopUntil(
        [&] {
            writePages(1200);
            db.transaction([&] {
                addAccount(QStringLiteral("inside"), QStringLiteral("Inside"));
                // Asks for the checkpoint by hand while the transaction is open, where it must
                // neither grow the file nor clear the due mark.
                db.checkpointIfDue();
                sizeInsideTransaction = fileSize();
            });
            dueAfterTransaction = db.checkpointDue();
        },
        [&] { return !db.checkpointDue(); });
    EXPECT_LT(sizeInsideTransaction, before + 100 * kPage) << "no checkpoint inside an open transaction";
    EXPECT_TRUE(dueAfterTransaction) << "it was left for later, not dropped";
    ASSERT_TRUE(copied);
    EXPECT_GT(fileSize(), before + 1000 * kPage);
}
