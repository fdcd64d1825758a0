/*
 * Checks that the balance kept for an account stays equal, bit for bit, to a fresh sum over its
 * live entries. The fixture makes three accounts, and after each kind of write the kept balance,
 * the repository's answer and the sum are compared for all three. Writes go through the repository
 * and through raw SQL, because the kept sums have to follow both. A second test rolls a write
 * back, drops the triggers and the table behind the sums, and opens the database again to see them
 * rebuilt.
 */
#include "txn_fixture.h"

#include "db/account_balances.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "db/tables/accounts_table.h"

#include <functional>
#include <random>

namespace {

class AccountBalancesTest : public TxnTest {
protected:
    void SetUp() override
    {
        TxnTest::SetUp();
        for (const char* id : {"cash", "bank", "other"})
            repo<AccountRepository>()->insert(account(QString::fromLatin1(id), 2));
    }

    // Reads the column of the account row itself, past account_balances and the entry repository.
    double storedBalance(const QString& accountId)
    {
        auto& a = database->accounts();
        return database->select(a).where(a.id().equals(accountId)).getSingle().currentBalance;
    }

    // The kept balance of each account is the sum over its live entries to the last bit, and it
    // is the balance the account row holds.
    void expectKeptEqualsSummed(const std::string& step)
    {
        for (const char* id : {"cash", "bank", "other"}) {
            const QString account = QString::fromLatin1(id);
            const double summed = account_balances::summedBalance(*database, account);
            // An exact comparison of doubles on purpose: a tolerance would hide rounding errors
            // that add up from write to write.
            EXPECT_EQ(account_balances::balance(*database, account), summed) << step << ", " << id;
            EXPECT_EQ(repo<AccountTransactionRepository>()->getAccountBalance(account), summed) << step << ", " << id;
        }
    }
};

TEST_F(AccountBalancesTest, TheKeptBalanceEqualsTheSumOfTheLiveEntriesAfterEveryKindOfWrite)
{
    auto entries = repo<AccountTransactionRepository>();
    // Amounts in paise that do not add up exactly in binary, many of them, in and out.
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> paise(1, 9999999);
    // Every third entry goes to bank, so it gets 200 and cash 400; every fourth is money out. The
    // 50 transaction ids are shared by 12 entries each: t3 covers e3, e53 and so on up to e553, in
    // both accounts.
    for (int i = 0; i < 600; ++i) {
        const QString account = i % 3 == 0 ? QStringLiteral("bank") : QStringLiteral("cash");
        entries->insert(entry(QStringLiteral("e%1").arg(i), account, i % 4 == 0 ? 2 : 1, paise(random) / 100.0, at(1 + i % 27),
                              QStringLiteral("t%1").arg(i % 50)));
    }
    expectKeptEqualsSummed("600 entries");
    EXPECT_EQ(storedBalance(QStringLiteral("cash")), account_balances::summedBalance(*database, QStringLiteral("cash")));

    // One change and the name shown when a check after it fails. The steps run in order on the
    // same data, and some need an earlier one.
    struct Step {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Step> steps = {
        {"an amount edited", [&] {
             // e7 is money into cash, as 7 % 3 is 1 and 7 % 4 is 3. The new amount of 0.1 has no
             // exact binary form.
             auto e = *entries->getById(QStringLiteral("e7"));
             e.amount = 0.1;
             entries->upsert(e);
         }},
        {"an entry moved to another account", [&] {
             // One write changes two accounts: cash loses e8 and other gets its first entry.
             auto e = *entries->getById(QStringLiteral("e8"));
             e.accountId = QStringLiteral("other");
             entries->upsert(e);
         }},
        {"money in turned to money out by a pull", [&] {
             // Raw SQL goes around the repository, so the sums stay right only if the database
             // itself updates them.
             database->customStatement(QStringLiteral("UPDATE account_transactions SET type = 2 WHERE id = 'e10'"));
         }},
        {"an entry of another type", [&] {
             // Neither of the types 1 and 2 used for the other entries; the kept balance must
             // treat it the way the fresh sum does.
             database->customStatement(QStringLiteral("UPDATE account_transactions SET type = 5 WHERE id = 'e11'"));
         }},
        {"an entry deleted", [&] { entries->softDelete(QStringLiteral("e13")); }},
        {"a ledger transaction's entries deleted", [&] { entries->deleteByTransactionId(QStringLiteral("t3")); }},
        {"a deleted entry brought back by a pull", [&] {
             // Needs the earlier step that deleted e13; its amount has to come back into the sums.
             database->customStatement(QStringLiteral("UPDATE account_transactions SET deleted_at = NULL WHERE id = 'e13'"));
         }},
        {"a pull writing every column unchanged", [&] {
             // Without a WHERE this touches the whole table while no amount changes, so a sum that
             // adds the new value without taking off the old one would show.
             database->customStatement(QStringLiteral("UPDATE account_transactions SET amount = amount, is_synced = 1"));
         }},
        {"rows removed for good", [&] {
             database->customStatement(QStringLiteral("DELETE FROM account_transactions WHERE account_id = 'bank' AND rowid % 5 = 0"));
         }},
        {"every entry of an account gone", [&] {
             // e8 is the one entry other ever got, so the balance of exactly 0.0 expected after
             // the loop rests on this step.
             database->customStatement(QStringLiteral("DELETE FROM account_transactions WHERE account_id = 'other'"));
         }},
        {"made again from the entries", [&] { account_balances::rebuild(*database); }},
        {"a write after the rebuild", [&] { entries->insert(entry(QStringLiteral("late"), QStringLiteral("cash"), 2, 0.2, at(28))); }},
    };
    for (const Step& step : steps) {
        step.write();
        expectKeptEqualsSummed(step.name);
    }
    EXPECT_EQ(account_balances::balance(*database, QStringLiteral("other")), 0.0);
    EXPECT_EQ(storedBalance(QStringLiteral("cash")), account_balances::summedBalance(*database, QStringLiteral("cash")));
}

TEST_F(AccountBalancesTest, AWriteThatRollsBackLeavesTheSumsAndAMissingStoreIsSummedAndMadeOnOpening)
{
    auto entries = repo<AccountTransactionRepository>();
    entries->insert(entry(QStringLiteral("a"), QStringLiteral("cash"), 1, 100.1, at(2)));
    entries->insert(entry(QStringLiteral("b"), QStringLiteral("cash"), 1, 50.2, at(3)));
    entries->insert(entry(QStringLiteral("c"), QStringLiteral("cash"), 2, 20.05, at(4)));
    const double before = account_balances::balance(*database, QStringLiteral("cash"));
    // Money in is summed on its own and money out is then taken off. The grouping matters in an
    // exact comparison, since another order of the same additions may round differently.
    EXPECT_EQ(before, (100.1 + 50.2) - 20.05);

    // The entry is written before the exception leaves the transaction, so the rollback has to
    // undo the entry and the change it made to the sums and the account row.
    EXPECT_THROW(database->transaction([&] {
        entries->insert(entry(QStringLiteral("d"), QStringLiteral("cash"), 1, 999, at(5)));
        throw std::runtime_error("the save fails after its entry");
    }),
                 std::runtime_error);
    EXPECT_EQ(account_balances::balance(*database, QStringLiteral("cash")), before);
    EXPECT_EQ(storedBalance(QStringLiteral("cash")), before);

    // Without the store (a file of an older build) the balance is summed from the entries.
    for (const QString& trigger : account_balances::triggerNames())
        database->customStatement(QStringLiteral("DROP TRIGGER ") + trigger);
    // Dropped after the triggers: one left behind would still write to this table and make the
    // next insert fail.
    database->customStatement(QStringLiteral("DROP TABLE account_entry_sums"));
    EXPECT_EQ(account_balances::balance(*database, QStringLiteral("cash")), before);
    // Written with no store in place, so the balance can include it only by reading the entries:
    // 130.25 less 0.05 gives 130.20.
    entries->insert(entry(QStringLiteral("e"), QStringLiteral("cash"), 2, 0.05, at(6)));
    const double after = account_balances::summedBalance(*database, QStringLiteral("cash"));
    EXPECT_EQ(account_balances::balance(*database, QStringLiteral("cash")), after);

    // The next opening makes it again from the entries.
    auto reopened = std::make_shared<AppDatabase>();
    // Counts one row for each direction of cash, which has entries of types 1 and 2; bank and
    // other have no entries in this test and add none.
    EXPECT_EQ(reopened->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM account_entry_sums")).front().readInt(QStringLiteral("n")), 2)
        << "the cash account's money in and money out";
    EXPECT_EQ(account_balances::balance(*reopened, QStringLiteral("cash")), after);
}

} // namespace
