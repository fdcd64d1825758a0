#include "wire/wire_fixture.h"

#include "widgets/app_header.h"
#include "widgets/app_header_sync.h"
#include "widgets/common/common_snackbar.h"

#include <QCoro/QCoroTask>
#include <QPushButton>

namespace {

AppHeaderSync::Outcome runSync()
{
    return QCoro::waitFor(AppHeaderSync::run());
}

class HeaderSyncTest : public WireTest {
protected:
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        WireTest::TearDown();
    }
    // Makes the company-data pull fail on the stand-in.
    void breakCompanyPull()
    {
        server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
            return testserver::ServerReply::failure(500, QStringLiteral("Database is down"));
        });
    }
};

} // namespace

TEST_F(HeaderSyncTest, ASuccessfulRunKeepsTheServersStampAsTheLastSync)
{
    signIn();
    const AppHeaderSync::Outcome out = runSync();
    EXPECT_EQ(out.kind, AppHeaderSync::Outcome::Kind::succeeded) << out.error.toStdString();
    ASSERT_TRUE(out.lastSync);
    EXPECT_EQ(out.lastSync, SessionManager::getMasterLastSync());
    EXPECT_EQ(requestsTo(QStringLiteral("/sync/master-data")), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/sync")), 1);
}

TEST_F(HeaderSyncTest, AFailedPullIsReportedAndTheLastSyncDoesNotMovePastIt)
{
    signIn();
    const QString before = QStringLiteral("2026-01-05T14:30:00.000Z");
    SessionManager::setMasterLastSync(QDateTime::fromString(before, Qt::ISODateWithMs));
    const QString stored = *SessionManager::getMasterLastSync();
    breakCompanyPull();
    const AppHeaderSync::Outcome out = runSync();
    EXPECT_EQ(out.kind, AppHeaderSync::Outcome::Kind::pullFailed);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(SessionManager::getMasterLastSync(), stored); // the next run pulls the same changes again
}

TEST_F(HeaderSyncTest, OfflineNothingRunsAndNothingMoves)
{
    signIn();
    NetworkHelper::setOverrideForTests(false);
    const AppHeaderSync::Outcome out = runSync();
    EXPECT_EQ(out.kind, AppHeaderSync::Outcome::Kind::offline);
    EXPECT_EQ(requestsTo(QStringLiteral("/sync")), 0);
    EXPECT_FALSE(SessionManager::getMasterLastSync());
}

TEST_F(HeaderSyncTest, TheHeaderShowsTheFailureAndRunsOneSyncAtATime)
{
    signIn();
    breakCompanyPull();
    AppHeader header(nullptr);
    header.resize(1000, 40);
    header.show();
    EXPECT_EQ(header.lastSyncText(), QStringLiteral("Never synced"));
    header.performSync();
    header.performSync(); // ignored while the first runs
    EXPECT_TRUE(header.isSyncing());
    EXPECT_EQ(header.syncButton()->text(), QStringLiteral("Syncing..."));
    ASSERT_TRUE(waitFor([&] { return !header.isSyncing(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("/sync")), 1);
    EXPECT_EQ(header.syncStatusText(), QStringLiteral("Last sync failed"));
    EXPECT_EQ(header.lastSyncText(), QStringLiteral("Never synced"));
    EXPECT_EQ(header.syncButton()->text(), QStringLiteral("Sync Now"));
}

TEST(HeaderText, TheLastSyncIsShownInLocalTime)
{
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    EXPECT_EQ(AppHeader::lastSyncLabel(QStringLiteral("2026-01-05T14:30:00Z")), QStringLiteral("Last Sync: Jan 5, 2026 8:00 PM"));
    EXPECT_EQ(AppHeader::lastSyncLabel(std::nullopt), QStringLiteral("Never synced"));
    qunsetenv("TZ");
    tzset();
}
