#include "probe_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <optional>
#include <vector>

namespace {

// Runs `body` inside a running event loop, which ends when the body's work says so.
void inEventLoop(const std::function<void(QEventLoop&)>& body)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { body(loop); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // a broken delivery fails the checks, never hangs
    loop.exec();
}

void quitAfterQueuedWork(QEventLoop& loop)
{
    // Posted after the delivery, so it runs first.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
}

} // namespace

TEST_F(ProbeDatabaseTest, WatchesInALoopRunOnceOnTheNextTurnAfterTheCommitsReturned)
{
    std::vector<std::size_t> seen;
    auto sub = db.select(db.probeAccounts()).watch([&](const std::vector<ProbeAccount>& rows) { seen.push_back(rows.size()); });
    std::vector<std::size_t> other;
    auto entries = db.select(db.probeEntries()).watch([&](const std::vector<ProbeEntry>& rows) { other.push_back(rows.size()); });
    inEventLoop([&](QEventLoop& loop) {
        addAccount(QStringLiteral("a"), QStringLiteral("A"));
        db.transaction([&] {
            addAccount(QStringLiteral("b"), QStringLiteral("B"));
            addAccount(QStringLiteral("c"), QStringLiteral("C"));
        });
        EXPECT_THROW(db.transaction([&] {
            addAccount(QStringLiteral("d"), QStringLiteral("D"));
            throw std::runtime_error("no");
        }),
                     std::runtime_error);
        EXPECT_EQ(seen.size(), 1u) << "nothing re-runs inside the committing call";
        quitAfterQueuedWork(loop);
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 3})) << "two commits, one re-run with the latest rows";
    EXPECT_EQ(other, (std::vector<std::size_t>{0})) << "a watch on untouched tables does not re-run";
}

TEST_F(ProbeDatabaseTest, AWatchCancelledBeforeTheTurnDoesNotRun)
{
    int runs = 0;
    auto sub = db.select(db.probeAccounts()).watch([&](const std::vector<ProbeAccount>&) { ++runs; });
    inEventLoop([&](QEventLoop& loop) {
        addAccount(QStringLiteral("a"), QStringLiteral("A"));
        sub.cancel();
        quitAfterQueuedWork(loop);
    });
    EXPECT_EQ(runs, 1);
}

TEST_F(ProbeDatabaseTest, ACommitLeftWaitingByAnEndedLoopIsDeliveredBeforeTheNextStatement)
{
    std::vector<std::size_t> seen;
    auto sub = db.select(db.probeAccounts()).watch([&](const std::vector<ProbeAccount>& rows) { seen.push_back(rows.size()); });
    inEventLoop([&](QEventLoop& loop) {
        addAccount(QStringLiteral("a"), QStringLiteral("A"));
        loop.quit(); // ends before its next turn
    });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(db.select(db.probeEntries()).get().size(), 0u);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    QCoreApplication::processEvents(); // the queued delivery finds nothing left
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ProbeDatabaseTest, StatementsAreKeptPerTextAndSurviveFailuresAndSchemaChanges)
{
    db::SqliteConnection& c = db.connection();
    addAccount(QStringLiteral("a"), QStringLiteral("A"));
    const int kept = c.cachedStatementCount();
    for (const QString id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")})
        db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(id)).get();
    EXPECT_EQ(c.cachedStatementCount(), kept + 1) << "one statement for one text, rebound each time";
    EXPECT_EQ(db.select(db.probeAccounts()).where(db.probeAccounts().id().equals(QStringLiteral("a"))).get().size(), 1u);

    // A refused insert leaves the kept statement reusable.
    EXPECT_THROW(addAccount(QStringLiteral("a"), QStringLiteral("Again")), db::DatabaseException);
    addAccount(QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(db.select(db.probeAccounts()).get().size(), 2u);

    // PRAGMA texts (the key travels in one) are never kept.
    const int before = c.cachedStatementCount();
    c.queryValue(QStringLiteral("PRAGMA user_version;"));
    EXPECT_EQ(c.cachedStatementCount(), before);

    // After a schema change the same text reads the new columns.
    c.execute(QStringLiteral("CREATE TABLE scratch (x INTEGER)"));
    c.execute(QStringLiteral("INSERT INTO scratch VALUES (1)"));
    EXPECT_EQ(c.query(QStringLiteral("SELECT * FROM scratch")).names->size(), 1);
    c.execute(QStringLiteral("ALTER TABLE scratch ADD COLUMN y TEXT DEFAULT 'v'"));
    const auto after = c.query(QStringLiteral("SELECT * FROM scratch"));
    ASSERT_EQ(after.rows.size(), 1u);
    EXPECT_EQ(after.rows.front().readText(QStringLiteral("y")), QStringLiteral("v"));
}

// A kept statement is found by its text alone: texts of one length that differ in one letter
// each keep their own, the same text in a buffer of its own finds the kept one, and the start of
// a kept text, in the kept text's own buffer, is another text.
TEST_F(ProbeDatabaseTest, AKeptStatementIsFoundByItsTextNotByItsBuffer)
{
    db::SqliteConnection& c = db.connection();
    const QString a = QStringLiteral("SELECT 'aaaa' AS v -- a kept text");
    const QString b = QStringLiteral("SELECT 'abaa' AS v -- a kept text");
    const int before = c.cachedStatementCount();
    EXPECT_EQ(db::textFromSql(c.queryValue(a)), QStringLiteral("aaaa"));
    EXPECT_EQ(db::textFromSql(c.queryValue(b)), QStringLiteral("abaa"));
    EXPECT_EQ(c.cachedStatementCount(), before + 2);

    const QString copy(a.constData(), a.size());
    ASSERT_NE(copy.constData(), a.constData());
    EXPECT_EQ(db::textFromSql(c.queryValue(copy)), QStringLiteral("aaaa"));
    EXPECT_EQ(c.cachedStatementCount(), before + 2) << "an equal text reuses the kept statement";

    const QString start = QString::fromRawData(a.constData(), a.indexOf(QStringLiteral(" --")));
    ASSERT_EQ(start, QStringLiteral("SELECT 'aaaa' AS v"));
    EXPECT_EQ(db::textFromSql(c.queryValue(start)), QStringLiteral("aaaa"));
    EXPECT_EQ(c.cachedStatementCount(), before + 3) << "a shorter text over the same buffer is a statement of its own";
    EXPECT_EQ(db::textFromSql(c.queryValue(b)), QStringLiteral("abaa"));
}

TEST_F(ProbeDatabaseTest, AFullStatementCacheKeepsTheRunningAndTheLatelyUsedStatements)
{
    db::SqliteConnection& c = db.connection();
    addAccount(QStringLiteral("a"), QStringLiteral("A"));
    addAccount(QStringLiteral("b"), QStringLiteral("B"));
    const QString hot = QStringLiteral("SELECT name FROM probe_accounts WHERE id = ?");
    int oneOffs = 0;
    const auto runOneOffs = [&](int count) {
        for (int i = 0; i < count; ++i, ++oneOffs)
            ASSERT_EQ(db::intFromSql(c.queryValue(QStringLiteral("SELECT %1 + 0").arg(oneOffs))), oneOffs);
    };
    // While a read steps through its rows: the cache filled with one-off texts, the busy path's
    // statement used, then a few more texts than the cache holds.
    std::vector<QString> outer;
    c.queryEach(QStringLiteral("SELECT id FROM probe_accounts ORDER BY id"), {}, [&](const db::RowView& r) {
        outer.push_back(r.text(0));
        if (outer.size() > 1)
            return;
        runOneOffs(399 - c.cachedStatementCount());
        ASSERT_EQ(c.cachedStatementCount(), 399);
        EXPECT_EQ(db::textFromSql(c.queryValue(hot, {db::toSql(QStringLiteral("a"))})), QStringLiteral("A"));
        runOneOffs(30);
    });
    EXPECT_EQ(outer, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")})) << "the running read steps on through the evictions";
    EXPECT_LE(c.cachedStatementCount(), 400);
    const int kept = c.cachedStatementCount();
    EXPECT_EQ(db::textFromSql(c.queryValue(hot, {db::toSql(QStringLiteral("b"))})), QStringLiteral("B"));
    EXPECT_EQ(c.cachedStatementCount(), kept) << "the lately used statement outlived the overflow";
}

// Texts bound and read back are the texts stored, byte for byte: plain ASCII of every length
// around the four units the binder narrows at a time, a letter past ASCII at each place of them,
// a text longer than the binder's stack room, and texts a column repeats from the row before
// (shared with it when read) next to ones that only look alike: the same units as Latin-1, a
// letter more, the empty text beside NULL.
TEST_F(ProbeDatabaseTest, TextsBoundAndReadBackAreTheStoredTexts)
{
    db::SqliteConnection& c = db.connection();
    c.execute(QStringLiteral("CREATE TABLE texts (n INTEGER PRIMARY KEY, t TEXT, u TEXT)"));
    std::vector<std::optional<QString>> texts;
    for (int length = 0; length <= 9; ++length) {
        const QString plain = QString(length, QLatin1Char('q'));
        texts.push_back(plain);
        texts.push_back(plain); // repeated down the column
        for (int at = 0; at < length; ++at) {
            QString accented = plain;
            accented[at] = QChar(0x00E9);
            texts.push_back(accented);
            QString devanagari = plain;
            devanagari[at] = QChar(0x0915);
            texts.push_back(devanagari);
        }
    }
    const QString eacute = QString::fromUtf8("\xC3\xA9");
    for (const QString& t : {eacute, eacute, QString::fromLatin1("\xC3\xA9"), eacute, QStringLiteral("ab"), QStringLiteral("abc"),
                             QStringLiteral("ab"), QString::fromUtf8("\xF0\x9F\x99\x82 ok"), QString(1500, QLatin1Char('x')),
                             QString(QString(1500, QLatin1Char('x')) + QChar(0x00E9))})
        texts.push_back(t);
    texts.push_back(QString(QLatin1String("")));
    texts.push_back(std::nullopt);
    texts.push_back(QString(QLatin1String("")));
    db.transaction([&] {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const db::SqlValue v = texts[i] ? db::SqlValue(*texts[i]) : db::SqlValue();
            c.execute(QStringLiteral("INSERT INTO texts (n, t, u) VALUES (?, ?, ?)"), {db::SqlValue(qint64(i)), v, v});
        }
    });
    const auto rows = c.query(QStringLiteral("SELECT t, u, hex(t) AS h FROM texts ORDER BY n"));
    ASSERT_EQ(rows.rows.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& row = rows.rows[i];
        if (!texts[i]) {
            EXPECT_TRUE(row.isNull(QStringLiteral("t"))) << i;
            continue;
        }
        const QString& want = *texts[i];
        EXPECT_EQ(row.readText(QStringLiteral("h")), QString::fromLatin1(want.toUtf8().toHex().toUpper())) << i;
        EXPECT_EQ(row.readText(QStringLiteral("t")), want) << i;
        EXPECT_EQ(row.readText(QStringLiteral("u")), want) << i;
        EXPECT_FALSE(row.isNull(QStringLiteral("t"))) << i;
    }
}
