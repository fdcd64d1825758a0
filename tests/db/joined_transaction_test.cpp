#include "db/opening_fixture.h"

#include "db/whole_transaction.h"
#include "support/statement_plans.h"

#include <stdexcept>

namespace {

class JoinedTransactionTest : public OpeningTest {
protected:
    AppDatabase database{options()};

    void SetUp() override
    {
        OpeningTest::SetUp();
        database.customStatement(QStringLiteral("CREATE TABLE kept (n INTEGER NOT NULL)"));
        database.customStatement(QStringLiteral("INSERT INTO kept VALUES (1)"));
    }

    void add(int n) { database.customStatement(QStringLiteral("INSERT INTO kept VALUES (?)"), {db::SqlValue(qint64(n))}); }

    QString rows()
    {
        QStringList out;
        for (const auto& r : database.customSelect(QStringLiteral("SELECT n FROM kept ORDER BY rowid")))
            out << r.readText(QStringLiteral("n"));
        return out.join(QLatin1Char(','));
    }

    // Outside a whole write, a nested transaction that fails takes back its own row (`failing`)
    // only: the rows around it commit.
    void addAroundAFailingNestedTransaction(int before, int failing, int after)
    {
        database.transaction([&] {
            add(before);
            EXPECT_THROW(database.transaction([&] {
                add(failing);
                throw std::runtime_error("inner step failed");
            }),
                         std::runtime_error);
            add(after);
        });
    }
};

} // namespace

// The transactions a whole write opens inside run without savepoints, nested or not, and their
// rows commit with it; a plain transaction inside one still keeps its savepoint afterwards.
TEST_F(JoinedTransactionTest, NestedTransactionsOfAWholeWriteOpenNoSavepointAndCommitWithIt)
{
    const auto seen = test_support::statementsRunBy(
        database, [](const QString& sql) { return sql.contains(QLatin1String("SAVEPOINT")) || sql.startsWith(QLatin1String("RELEASE")); },
        [&] {
            const int got = db::wholeTransaction(database, [&] {
                add(2);
                database.transaction([&] {
                    add(3);
                    database.transaction([&] { add(4); });
                });
                return 7;
            });
            EXPECT_EQ(got, 7);
        });
    EXPECT_TRUE(seen.empty()) << seen.front().sql.toStdString();
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(rows(), QStringLiteral("1,2,3,4"));

    addAroundAFailingNestedTransaction(5, 6, 7);
    EXPECT_EQ(rows(), QStringLiteral("1,2,3,4,5,7"));
}

// A step that fails anywhere inside a whole write, however deep, leaves the file as it was, and
// the next write on the connection runs as usual.
TEST_F(JoinedTransactionTest, AFailureAnywhereInsideAWholeWriteLeavesTheFileAsItWas)
{
    for (int depth = 0; depth < 3; ++depth) {
        SCOPED_TRACE(depth);
        const QString before = rows();
        EXPECT_THROW(db::wholeTransaction(database, [&] {
            add(10);
            database.transaction([&] {
                add(11);
                if (depth == 1)
                    throw std::runtime_error("step failed");
                database.transaction([&] {
                    add(12);
                    if (depth == 2)
                        throw std::runtime_error("step failed");
                });
            });
            if (depth == 0)
                throw std::runtime_error("step failed");
        }),
                     std::runtime_error);
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(rows(), before);
    }
    database.transaction([&] {
        add(20);
        database.transaction([&] { add(21); });
    });
    EXPECT_EQ(rows(), QStringLiteral("1,20,21"));
}

// The steps run at the outermost commit (the derived sums) open their transactions without
// savepoints, their rows committing with the rest; a step failing inside its own transaction or
// after it rolls the whole transaction back, and a nested transaction afterwards keeps its
// savepoint again.
TEST_F(JoinedTransactionTest, StepsRunAtTheCommitOpenNoSavepointAndAFailingOneRollsTheWholeBack)
{
    const auto seen = test_support::statementsRunBy(
        database, [](const QString& sql) { return sql.contains(QLatin1String("SAVEPOINT")) || sql.startsWith(QLatin1String("RELEASE")); },
        [&] {
            database.transaction([&] {
                add(2);
                database.beforeCommit(this, [&] { database.transaction([&] { add(3); }); });
            });
        });
    EXPECT_TRUE(seen.empty()) << seen.front().sql.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1,2,3"));

    for (const bool insideItsTransaction : {true, false}) {
        SCOPED_TRACE(insideItsTransaction);
        EXPECT_THROW(database.transaction([&] {
            add(4);
            database.beforeCommit(this, [&] {
                database.transaction([&] {
                    add(5);
                    if (insideItsTransaction)
                        throw std::runtime_error("step failed");
                });
                throw std::runtime_error("step failed");
            });
        }),
                     std::runtime_error);
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(rows(), QStringLiteral("1,2,3"));
    }
    addAroundAFailingNestedTransaction(6, 7, 8);
    EXPECT_EQ(rows(), QStringLiteral("1,2,3,6,8"));
}
