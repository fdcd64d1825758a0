/*
 * Checks the phone's hub of further actions: which groups and entries a user's rights open, how a
 * sync is reported, when the update banner shows and which texts stay English. The tests call
 * start before building a screen, so that the user is signed in and the staff rights are loaded.
 * Sync results are read from the toasts, the stored last-sync time and the card's label, which
 * have to agree. The store and the interface language are shared by the whole process, so the
 * tests that change them put them back through small guard objects.
 */
#include "frame/frame_fixture.h"

#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "models/json_rules.h"
#include "platform/app_store_update.h"
#include "app/app_routes.h"
#include "widgets/layouts/route_guard.h"
#include "screens/dashboard/mobile/more_actions_screen.h"
#include "session/session_manager.h"
#include "widgets/app_header.h"
#include "support/shop_toasts.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>

using test_support::shownToasts;

class MoreActionsTest : public FrameTest {
protected:
    // Company and user must exist before the sign-in, and the rights are loaded last. The wait
    // matters: a screen built before it could be drawn without the rights it depends on.
    void start(bool owner, const QStringList& keys = {})
    {
        seedCompanies();
        seedUser(owner, keys);
        signIn();
        auto rights = getIt().get<StaffPermissionService>();
        waitForTask(rights->initialize());
    }
};

TEST_F(MoreActionsTest, TheOwnerSeesEveryGroupAndEveryEntry)
{
    start(true);
    MoreActionsScreen more;
    more.resize(390, 844);
    more.show();
    // The group list is compared whole, so a change of order fails; the routes below are merely
    // looked for, so extra ones pass.
    EXPECT_EQ(more.shownGroups(), (QStringList{QStringLiteral("Sale"), QStringLiteral("Purchase"), QStringLiteral("Account & Cheque"),
                                               QStringLiteral("Utilities"), QStringLiteral("Settings")}));
    const QStringList routes = more.shownEntries();
    for (const char* r : {"/quotations", "/bills", "/sale-bills", "/sale-returns", "/payment-in", "/purchases", "/purchase-bills",
                          "/purchase-returns", "/payment-out", "/bank", "/cash_mobile_acc", "/cheque_payments", "/expanse", "/warehouse",
                          "/stock_transaction_history", "/reports", "/barcode_list", "/settings", "/conflict-center",
                          "/activity-logs-screen", "/printer_settings"})
        EXPECT_TRUE(routes.contains(QString::fromLatin1(r))) << r;
    EXPECT_EQ(more.lastSyncText(), QStringLiteral("Never synced"));
    EXPECT_TRUE(more.findChild<QLabel*>(QStringLiteral("versionLine"))->text().contains(QStringLiteral("Version: ")));
}

// Entries show by their own key; groups by any of theirs (display names count there).
TEST_F(MoreActionsTest, StaffSeeOnlyWhatTheirRightsOpen)
{
    // payments_in opens /payment-in and with it the Sale group, while expenses opens /expanse
    // under Account & Cheque. Purchase and Utilities have no entry left to show and disappear.
    start(false, {QStringLiteral("payments_in"), QStringLiteral("expenses")});
    MoreActionsScreen more;
    more.show();
    EXPECT_EQ(more.shownGroups(), (QStringList{QStringLiteral("Sale"), QStringLiteral("Account & Cheque"), QStringLiteral("Settings")}));
    EXPECT_EQ(more.shownEntries(),
              (QStringList{QStringLiteral("/payment-in"), QStringLiteral("/cheque_payments"), QStringLiteral("/expanse"), QStringLiteral("/settings"),
                           QStringLiteral("/conflict-center"), QStringLiteral("/activity-logs-screen")}));
}

// The cheque entry has no gate of its own: its route checks the rights as it opens.
TEST_F(MoreActionsTest, TheChequeRouteRefusesAUserWithoutItsRights)
{
    start(false, {QStringLiteral("expenses")});
    std::unique_ptr<QWidget> page(AppRoutes::getPageForRoute(QStringLiteral("/cheque_payments")));
    auto* guard = page->findChild<RouteGuard*>();
    ASSERT_NE(guard, nullptr);
    // The guard reaches its decision after the page is built, so isPermitted is read once
    // isDecided is true.
    ASSERT_TRUE(waitFor([&] { return guard->isDecided(); }));
    EXPECT_FALSE(guard->isPermitted());
}

// A failed pull is a failed synchronisation: no success is said and the last-sync time stays
// where the last good pull put it.
TEST_F(MoreActionsTest, AFailedPullIsToldAsAFailureAndKeepsTheLastSyncTime)
{
    start(true);
    const QString before = QStringLiteral("2026-01-05T14:30:00.000Z");
    SessionManager::setMasterLastSync(QDateTime::fromString(before, Qt::ISODateWithMs));
    // Read back rather than compared with the typed text, because the setter takes a QDateTime and
    // may write it in another form.
    const std::optional<QString> stored = SessionManager::getMasterLastSync();
    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(500, QStringLiteral("Database is down"));
    });
    MoreActionsScreen more;
    more.show();
    // The check that this is not "Never synced" shows that the screen has picked up the stored
    // time; without it, an unchanged label after the failure would prove little.
    const QString shownBefore = more.lastSyncText();
    EXPECT_NE(shownBefore, QStringLiteral("Never synced"));
    // The task runs up to its first wait as soon as it is called, so the busy state can be checked
    // before waitForTask lets it finish.
    auto syncing = more.performSync();
    EXPECT_TRUE(more.isSyncing());
    EXPECT_EQ(more.syncButton()->text(), QStringLiteral("Syncing..."));
    EXPECT_FALSE(more.syncButton()->isEnabled());
    waitForTask(std::move(syncing));
    EXPECT_FALSE(more.isSyncing());
    const auto [texts, success] = shownToasts();
    EXPECT_FALSE(success);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("Sync failed: "))) << texts.front().toStdString();
    EXPECT_EQ(SessionManager::getMasterLastSync(), stored);
    EXPECT_EQ(more.lastSyncText(), shownBefore);
    EXPECT_EQ(more.syncButton()->text(), QStringLiteral("Sync"));
}

TEST_F(MoreActionsTest, ASuccessfulSyncSaysSoAndShowsTheStoredTime)
{
    start(true);
    MoreActionsScreen more;
    more.show();
    waitForTask(more.performSync());
    const auto [texts, success] = shownToasts();
    EXPECT_TRUE(success);
    EXPECT_TRUE(texts.contains(QStringLiteral("Sync completed successfully")));
    // The expected label is built from the stored value, so no clock time is fixed here; the next
    // check rules out that both sides say "Never synced".
    EXPECT_EQ(more.lastSyncText(), AppHeader::lastSyncLabel(SessionManager::getMasterLastSync()));
    EXPECT_NE(more.lastSyncText(), QStringLiteral("Never synced"));
}

namespace {

// A store that answers as it is told and counts the visits to its page.
class FakeStore : public AppStoreUpdate {
public:
    enum class Answer { newer, upToDate, fails };
    Answer answer = Answer::newer;
    int redirects = 0;
    QCoro::Task<Status> checkForAppUpdate() override
    {
        // Inside a coroutine the exception is kept in the task and reaches the caller when it
        // awaits the result, not at the call itself.
        if (answer == Answer::fails)
            throw std::runtime_error("store unreachable");
        Status s;
        s.updateAvailable = answer == Answer::newer;
        // Set for upToDate as well, so the banner has to go by updateAvailable and not by a
        // version being present.
        s.latestVersion = QStringLiteral("9.9.9");
        co_return s;
    }
    QCoro::Task<bool> redirectToStore() override
    {
        ++redirects;
        co_return true;
    }
};

} // namespace

// The update banner shows only while the store says a newer version exists; it stays under the
// scrolling list and a tap opens the store page. This build's own store answers no.
TEST_F(MoreActionsTest, TheUpdateBannerShowsOnlyForANewerStoreVersion)
{
    start(true);
    {
        MoreActionsScreen more;
        more.resize(390, 700);
        more.show();
        QTest::qWait(20);
        EXPECT_FALSE(more.updateBanner()->isVisible()) << "the desktop build's store offers nothing";
    }
    FakeStore store;
    AppStoreUpdate::install(&store);
    // Declared after store, so it is destroyed first: the installed pointer is cleared before the
    // fake it points to goes, also when a fatal assertion leaves the test early.
    struct Restore {
        ~Restore() { AppStoreUpdate::install(nullptr); }
    } restore;
    const struct {
        FakeStore::Answer answer;
        bool shown;
    } cases[] = {{FakeStore::Answer::newer, true}, {FakeStore::Answer::upToDate, false}, {FakeStore::Answer::fails, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        store.answer = c.answer;
        MoreActionsScreen more;
        more.resize(390, 700);
        more.show();
        QTest::qWait(20);
        EXPECT_EQ(more.updateBanner()->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(more.updateBanner()->text(), QStringLiteral("New Update Available"));
        auto* scroll = more.findChild<QScrollArea*>(QStringLiteral("moreScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->isAncestorOf(more.updateBanner())) << "the banner scrolls away with the list";
        // QRect::bottom is top + height - 1: a list from 0 with height 600 ends at 599, and a
        // banner right below it starts at 600.
        EXPECT_GE(more.updateBanner()->geometry().top(), scroll->geometry().bottom());
        EXPECT_GE(more.updateBanner()->height(), 48);
        EXPECT_EQ(more.updateBanner()->width(), more.width());
        QTest::mouseClick(more.updateBanner(), Qt::LeftButton);
        // The counter is not reset between cases; 1 holds because the newer case alone gets this
        // far.
        EXPECT_EQ(store.redirects, 1);
        // The store stops offering it: the next drawing of the page hides the banner.
        store.answer = FakeStore::Answer::upToDate;
        more.rebuild();
        QTest::qWait(20);
        EXPECT_FALSE(more.updateBanner()->isVisible());
    }
}

// The synchronisation card is English in every language: its last-sync line (never synced, or
// the stored time with an English month) and its button, idle and busy. The hub's own section
// titles still follow the interface language.
TEST_F(MoreActionsTest, TheSyncCardIsEnglishInEveryLanguage)
{
    // The language lives in a shared instance and would outlast the test; the destructor sets it
    // back even after a failed ASSERT.
    struct BackToEnglish {
        ~BackToEnglish() { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    } backToEnglish;
    start(true);
    const auto sectionTitles = [](MoreActionsScreen& more) {
        QStringList out;
        for (QLabel* l : more.findChildren<QLabel*>(QStringLiteral("moreSectionTitle")))
            out << l->text();
        return out;
    };
    // mr has to stay last, because the checks after the loop run in the language it leaves set.
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        MoreActionsScreen more;
        more.show();
        EXPECT_EQ(more.lastSyncText(), QStringLiteral("Never synced"));
        EXPECT_EQ(more.syncButton()->text(), QStringLiteral("Sync"));
        // loc gives the title in the language just set, so the Hindi round expects the Hindi
        // title.
        EXPECT_TRUE(sectionTitles(more).contains(loc("phlGroupSale")));
    }
    // The hub's rows are translated: the Marathi sale title is not the English one.
    EXPECT_NE(loc("phlGroupSale"), QStringLiteral("Sale"));

    // The time is local and so is the label: 16:05 reads 4:05 PM.
    SessionManager::setMasterLastSync(QDateTime(QDate(2025, 3, 7), QTime(16, 5)));
    MoreActionsScreen more;
    more.show();
    EXPECT_EQ(more.lastSyncText(), QStringLiteral("Last Sync: Mar 7, 2025 4:05 PM"));
    auto syncing = more.performSync();
    EXPECT_EQ(more.syncButton()->text(), QStringLiteral("Syncing..."));
    waitForTask(std::move(syncing));
    EXPECT_EQ(more.syncButton()->text(), QStringLiteral("Sync"));
    // After the sync the expected label is built from whatever time is stored now. The English
    // QLocale is named outright because the interface is Marathi here, and the assertion stops the
    // test before an empty result is dereferenced.
    const auto stored = json_rules::parseIsoDateTime(SessionManager::getMasterLastSync().value_or(QString()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(more.lastSyncText(), QStringLiteral("Last Sync: ")
                                       + QLocale(QLocale::English).toString(stored->toLocalTime(), QStringLiteral("MMM d, yyyy h:mm AP")));
}
