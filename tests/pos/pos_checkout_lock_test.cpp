#include "pos_fixture.h"

#include "sync/write_lock_holder.h"

// While another connection holds the database's write lock, a POS checkout waits for it and
// saves its bill whole, with the session counting it.
class PosCheckoutLockWait : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        goOnline();
    }
};

TEST_F(PosCheckoutLockWait, ACheckoutWaitsForAnotherWriterAndIsCounted)
{
    openSession(0);
    priceItem(QStringLiteral("item-a"), 100, QStringLiteral("gst-18"), QStringLiteral("without_tax"));
    auto pos = loadedPos();
    addItem(*pos, QStringLiteral("item-a"));
    server.reset(); // the sends fail at once: what the checkout wrote stays queued

    Recorder<PosCubit> seen(*pos);
    WriteLockHolder holder;
    holder.start(1500);
    ASSERT_TRUE(holder.error.empty()) << holder.error;
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(118), false, false, kTerminal));
    QString errors;
    bool succeeded = false;
    for (const auto& st : seen.states) {
        if (const auto* e = std::get_if<PosError>(&st))
            errors += e->message + QLatin1Char(' ');
        succeeded = succeeded || std::holds_alternative<PosPaymentSuccess>(st);
    }
    EXPECT_TRUE(succeeded) << errors.toStdString();
    EXPECT_TRUE(holder.committed.load());

    const auto session = repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->totalTransactions, 1);
    EXPECT_NEAR(session->totalCashSales, 118.0, 1e-6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    expectBooksConsistent("after a checkout that waited for the lock");
}
