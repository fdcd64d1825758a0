#include "probe_database.h"

#include "db/database_lending.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using db::lending::ReadOutcome;

// A read on a loan that gives way: the lending thread's own statements never wait for it. The
// borrowed read here would not end by itself (a statement that counts without end, or short
// statements one after another without end), so a lending thread that waited for it would hang.
class ReadsGivingWayTest : public ProbeDatabaseTest {
protected:
    void SetUp() override
    {
        ProbeDatabaseTest::SetUp();
        addAccount(QStringLiteral("acc-1"), QStringLiteral("Cash"));
    }

    // Tells the test that the borrowed read has begun.
    void begun()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_begun = true;
        m_cv.notify_all();
    }
    void waitUntilBegun()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_begun; });
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_begun = false;
};

TEST_F(ReadsGivingWayTest, AStatementOfTheLendingThreadStopsTheReadInsteadOfWaitingForIt)
{
    struct Case {
        const char* name;
        bool oneEndlessStatement; // else short statements one after another
    };
    for (const Case& c : {Case{"one statement without end", true}, Case{"statements without end", false}}) {
        SCOPED_TRACE(c.name);
        m_begun = false;
        std::atomic<long long> statements{0};
        auto reading = db::lending::readGivingWay(db, [&] {
            begun();
            if (c.oneEndlessStatement)
                db.customSelect(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"));
            else
                for (;;) {
                    db.customSelect(QStringLiteral("SELECT id FROM probe_accounts"));
                    ++statements;
                }
        });
        waitUntilBegun();
        ASSERT_TRUE(db::lending::lent(db));
        // The window's statement goes on at once, and reads what is there.
        const auto rows = db.customSelect(QStringLiteral("SELECT name FROM probe_accounts"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().readText(QStringLiteral("name")), QStringLiteral("Cash"));
        EXPECT_FALSE(db::lending::lent(db)) << "the loan ended with the statement's turn";
        EXPECT_EQ(QCoro::waitFor(std::move(reading)), ReadOutcome::gaveWay);
        EXPECT_EQ(db::lending::waits(db), 1);
        // The connection is the lending thread's again, for reads and writes.
        addAccount(QStringLiteral("acc-2"), QStringLiteral("Bank"));
        EXPECT_EQ(db.customSelect(QStringLiteral("SELECT id FROM probe_accounts")).size(), 2u);
        db.customStatement(QStringLiteral("DELETE FROM probe_accounts WHERE id = 'acc-2'"), {}, {QStringLiteral("probe_accounts")});
    }
}

TEST_F(ReadsGivingWayTest, AReadLeftAloneEndsWithItsValueAndAFailedOrRefusedOneSaysSo)
{
    // Left alone: its value, read on another thread, is there once it has been handed over.
    QString name;
    std::thread::id readOn;
    auto reading = db::lending::readGivingWay(db, [&] {
        readOn = std::this_thread::get_id();
        name = db.customSelect(QStringLiteral("SELECT name FROM probe_accounts")).front().readText(QStringLiteral("name"));
    });
    auto second = db::lending::readGivingWay(db, [] {});
    EXPECT_EQ(QCoro::waitFor(std::move(second)), ReadOutcome::refused) << "lent twice at once";
    EXPECT_EQ(QCoro::waitFor(std::move(reading)), ReadOutcome::done);
    EXPECT_EQ(name, QStringLiteral("Cash"));
    EXPECT_NE(readOn, std::this_thread::get_id());
    EXPECT_EQ(db::lending::waits(db), 0);

    // A read that fails, and one that writes (a loan is only read).
    EXPECT_EQ(QCoro::waitFor(db::lending::readGivingWay(db, [&] { db.customSelect(QStringLiteral("SELECT nothing FROM nowhere")); })),
              ReadOutcome::failed);
    EXPECT_EQ(QCoro::waitFor(db::lending::readGivingWay(db, [&] { addAccount(QStringLiteral("acc-3"), QStringLiteral("Loan")); })),
              ReadOutcome::failed);
    EXPECT_EQ(db.customSelect(QStringLiteral("SELECT id FROM probe_accounts")).size(), 1u);

    // Inside a transaction of the lending thread nothing is lent.
    db.transaction([&] { EXPECT_EQ(QCoro::waitFor(db::lending::readGivingWay(db, [] {})), ReadOutcome::refused); });
}

TEST_F(ReadsGivingWayTest, TheProgramsLeavingStopsAReadOnLoanAndJoinsItsThread)
{
    // The window closes while the start's reads run on a big shop: they stop at once, and no
    // borrowed thread still reads once the program goes on to close the database.
    std::atomic<bool> ended{false};
    auto reading = db::lending::readGivingWay(db, [&] {
        begun();
        try {
            db.customSelect(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"));
        } catch (...) {
            ended = true;
            throw;
        }
    });
    waitUntilBegun();
    ASSERT_TRUE(db::lending::lent(db));
    db::lending::endLoans();
    EXPECT_TRUE(ended) << "the borrowed read still runs";
    EXPECT_FALSE(db::lending::lent(db));
    EXPECT_EQ(QCoro::waitFor(std::move(reading)), ReadOutcome::gaveWay);
    // Nothing on loan: nothing to do.
    db::lending::endLoans();
    EXPECT_EQ(db.customSelect(QStringLiteral("SELECT id FROM probe_accounts")).size(), 1u);
}

} // namespace
