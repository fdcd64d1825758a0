#include "sync_test_fixture.h"

#include "repositories/local_activity_log_repository.h"
#include "screens/activity_log/activity_log_card.h"
#include "screens/activity_log/activity_log_format.h"
#include "screens/activity_log/activity_log_screen.h"
#include "screens/conflicts/conflict_screen.h"
#include "services/activity_logger.h"
#include "platform/device_info_service.h"
#include "support/font_warnings.h"
#include "theme/app_theme.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using testserver::ServerReply;
using testserver::ServerRequest;

namespace {

// Gives up after `ms` and returns false, so callers wrap it in ASSERT_TRUE: a screen that does not
// get there ends the test instead of letting later lines dereference missing widgets.
bool waitUntil(const std::function<bool()>& cond, int ms = 15000)
{
    return test_support::waitFor(cond, ms);
}

// The program's font (sized in pixels, as AppTheme::apply sets it) while it lives.
struct ProgramFont {
    // Set by its initializer, which runs before the constructor's body replaces the font, so this
    // is the font to go back to.
    const QFont before = QApplication::font();
    ProgramFont() { QApplication::setFont(AppTheme::baseFont()); }
    ~ProgramFont() { QApplication::setFont(before); }
};

} // namespace

// The sync fixture plus the device information service, with a helper that places a conflict on
// the server side.
class SyncScreensTest : public SyncTest {
protected:
    void SetUp() override
    {
        // The base goes first: it starts from a fresh state and registers the device's services,
        // and this registration is added to that registry.
        SyncTest::SetUp();
        getIt().registerLazySingleton<DeviceInfoService>([] { return std::make_shared<DeviceInfoService>(); });
    }

    // A pending conflict the stand-in knows about (its list and its resolve route).
    void ServerStoreConflict(const QString& id, const QString& serverData)
    {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("conflict");
        r.id = id;
        // The company the fixture's session belongs to.
        r.companyId = kCompanyId;
        // The server's copy is nested as parsed JSON, not as a string. Parsing is told not to
        // throw, so malformed text becomes a discarded value. The client's copy is fixed to the
        // name "Mine", so a test tells the two sides apart by passing another name.
        r.data = {{"id", id.toStdString()},         {"entity_type", "unit"},         {"entity_id", "u1"},
                  {"server_version", 3},            {"client_version", 2},           {"server_data", SyncJson::parse(serverData.toStdString(), nullptr, false)},
                  {"client_data", {{"id", "u1"}, {"name", "Mine"}}}, {"status", "pending"}, {"created_at", "2026-01-05T10:00:00Z"}};
        server->store().putRecord(r);
    }
};

// Follows one conflict from the server's list to its resolution: card, detail dialog, "keep mine",
// then the emptied list and the local row.
TEST_F(SyncScreensTest, TheConflictCentreListsAndSettlesAConflict)
{
    ServerStoreConflict(QStringLiteral("cf1"), QStringLiteral(R"({"id":"u1","name":"Server"})"));
    int pressesSeen = 0;
    // Counts the requests that arrive, so a double press would show as 2. The answer carries
    // version 4, one above the conflict's server version 3.
    server->addRoute("POST", QStringLiteral("/conflicts/<id>/resolve"), [&](const ServerRequest& r) {
        ++pressesSeen;
        EXPECT_EQ(r.json->value("resolution", ""), "client");
        return ServerReply::ok(QStringLiteral("ok"), {{"resolved_record", {{"id", "u1"}, {"name", "Mine"}}}, {"version", 4}});
    });
    // The titles are enlarged in the unit the program's font is sized in.
    ProgramFont font;
    // Created before the screen, so that warnings raised while its widgets are built are collected
    // too; they are read once the dialog is open as well.
    FontWarnings warnings;
    ConflictScreen screen;
    screen.resize(900, 600);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return !screen.findChildren<ConflictCard*>().isEmpty(); }));
    auto* card = screen.findChildren<ConflictCard*>().front();
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("conflictTitle"))->text(), QStringLiteral("unit • u1"));
    // Checks the versions' line and leaves what follows the line break open.
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("conflictSubtitle"))->text().startsWith(QStringLiteral("Server v3 • Client v2\n")));

    QTest::mouseClick(card, Qt::LeftButton);
    // Looked up straight after the click, without a wait: the dialog has to open inside the click
    // handler and without blocking, or mouseClick would not have returned yet.
    auto* dialog = screen.findChild<ConflictDetailDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.shown();
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("serverPane"))->toPlainText().contains(QStringLiteral("\"Server\"")));
    auto* keepMine = dialog->findChild<QPushButton*>(QStringLiteral("keepMineButton"));
    auto* keepServer = dialog->findChild<QPushButton*>(QStringLiteral("keepServerButton"));
    QTest::mouseClick(keepMine, Qt::LeftButton);
    // Disabled from the first press until the resolution ends: a second press sends nothing.
    EXPECT_FALSE(keepMine->isEnabled());
    // The progress text appears on the "keep server" button although the other one was pressed.
    EXPECT_EQ(keepServer->text(), QStringLiteral("Resolving..."));
    QTest::mouseClick(keepMine, Qt::LeftButton);

    // The label is dereferenced at each poll, so it has to exist, hidden, while the card is still
    // listed.
    ASSERT_TRUE(waitUntil([&] { return screen.findChild<QLabel*>(QStringLiteral("emptyText"))->isVisible(); }));
    EXPECT_EQ(pressesSeen, 1);
    // The test stored cf1 on the server alone, so finding it here also shows that loading the list
    // wrote it to the local table. Resolution "client" is stored as "resolved_client".
    EXPECT_EQ(conflicts->findById(QStringLiteral("cf1"))->status, QStringLiteral("resolved_client"));
    EXPECT_TRUE(std::holds_alternative<ConflictResolutionSuccess>(screen.resolutionCubit()->state()));
}

// A pane shows an empty object for a copy that is no JSON object, and a failed load shows its text
// instead of cards.
TEST_F(SyncScreensTest, TheConflictCentreShowsALoadFailureAndBadCopiesAsEmptyObjects)
{
    // "[1,2]" is valid JSON but an array, "nope" does not parse at all; both end as "{}".
    EXPECT_EQ(ConflictDetailDialog::paneText(QStringLiteral("[1,2]")), QStringLiteral("{}"));
    EXPECT_EQ(ConflictDetailDialog::paneText(QStringLiteral("nope")), QStringLiteral("{}"));

    // The status is 200 and the body a bare JSON string, so the failure has to be noticed from the
    // shape of the answer, not from the status.
    server->addRoute("GET", QStringLiteral("/conflicts"), [](const ServerRequest&) { return ServerReply{200, SyncJson("not an envelope")}; });
    // With a conflict in the local table, the missing cards below come from the failed load and
    // not from an empty table.
    auto row = ConflictsCompanion::insert(QStringLiteral("local"), QStringLiteral("unit"), QStringLiteral("u1"), 2, 1,
                                          QStringLiteral("{}"), QStringLiteral("{}"), QDateTime::currentDateTimeUtc());
    conflicts->upsert(row);
    ConflictScreen screen;
    screen.show();
    auto* failure = screen.findChild<QLabel*>(QStringLiteral("failureText"));
    ASSERT_TRUE(waitUntil([&] { return failure->isVisible(); }));
    EXPECT_FALSE(failure->text().isEmpty());
    EXPECT_TRUE(screen.findChildren<ConflictCard*>().isEmpty());
}

// Logs three entries, then filters, searches, expands and uploads them on one screen.
TEST_F(SyncScreensTest, TheActivityLogScreenFiltersSearchesAndUploads)
{
    // Waiting for the logging task to end puts the entry in place before the screen loads.
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("s1"), QStringLiteral("sale"),
                                          SyncJson{{"id", "s1"}, {"type", 2}, {"bill_no", "INV-7"}, {"total_amount", 100}}));
    // The new data comes before the old: price goes from 100 to 100.0 and version from 2 to 3.
    waitForTask(ActivityLogger::logSafely(QStringLiteral("update"), QStringLiteral("p1"), QStringLiteral("product"),
                                          SyncJson{{"id", "p1"}, {"name", "Soap"}, {"price", 100.0}, {"version", 3}},
                                          SyncJson{{"id", "p1"}, {"name", "Soap"}, {"price", 100}, {"version", 2}}));
    // A deletion has no new data, so labels can be drawn from the old data alone.
    waitForTask(ActivityLogger::logSafely(QStringLiteral("delete"), QStringLiteral("t1"), QStringLiteral("transaction"),
                                          std::nullopt, SyncJson{{"id", "t1"}, {"transaction_type", 2}}));

    ProgramFont font;
    FontWarnings warnings;
    ActivityLogScreen screen;
    screen.resize(1200, 800);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.findChildren<ActivityLogCard*>().size() == 3; }));
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.shown();
    auto* visible = screen.findChild<QLabel*>(QStringLiteral("visibleChip"));
    EXPECT_EQ(visible->text(), QStringLiteral("3 Visible"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("pendingChip"))->text(), QStringLiteral("3 Pending Upload"));

    QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("filterToggle")), Qt::LeftButton);
    auto* search = screen.findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    // None of the logged values contains "payment", so the match has to come from text derived
    // from an entry, such as its label.
    QTest::keyClicks(search, QStringLiteral("payment"));
    ASSERT_TRUE(waitUntil([&] { return visible->text() == QStringLiteral("1 Visible"); }));
    // "Filters (1)" is 11 characters long; whatever the button shows after it is ignored.
    EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("filterToggle"))->text().left(11), QStringLiteral("Filters (1)"));
    screen.clearFilters();
    ASSERT_TRUE(waitUntil([&] { return visible->text() == QStringLiteral("3 Visible"); }));

    auto* entity = screen.findChild<QComboBox*>(QStringLiteral("entityFilter"));
    // Chosen by the item's stored data, so the displayed name may change without breaking the
    // test.
    entity->setCurrentIndex(entity->findData(QStringLiteral("product")));
    ASSERT_TRUE(waitUntil([&] { return visible->text() == QStringLiteral("1 Visible"); }));
    auto cards = screen.findChildren<ActivityLogCard*>();
    ActivityLogCard* product = nullptr;
    // Goes by entity type instead of taking the first card, so it does not matter whether
    // filtered-out cards are still children of the screen.
    for (auto* c : cards)
        if (c->entry().entityType == QLatin1String("product"))
            product = c;
    ASSERT_TRUE(product);
    product->setExpanded(true);
    // 100 and 100.0 differ; version is a hidden key.
    auto* changes = product->findChild<QWidget*>(QStringLiteral("changesSection"));
    ASSERT_TRUE(changes);
    // The JSON library's own comparison calls 100 and 100.0 equal, so the difference has to come
    // from how they are written. The sign on the old chip is U+2212, not a hyphen.
    EXPECT_EQ(product->findChild<QLabel*>(QStringLiteral("oldChip"))->text(), QStringLiteral("\u2212 100"));
    EXPECT_EQ(product->findChild<QLabel*>(QStringLiteral("newChip"))->text(), QStringLiteral("+ 100.0"));
    // One chip: id and name are unchanged, and version is left out.
    EXPECT_EQ(product->findChildren<QLabel*>(QStringLiteral("oldChip")).size(), 1);

    // A date range that excludes today leaves the empty-filter state with the pending count.
    screen.setDateRange(ActivityLogScreen::DateRange{QDate(2020, 1, 1), QDate(2020, 1, 2)});
    auto* hint = screen.findChild<QLabel*>(QStringLiteral("emptyFilterHint"));
    ASSERT_TRUE(waitUntil([&] { return hint->isVisible(); }));
    // The count covers the stored entries, not the zero that the date range lets through.
    EXPECT_EQ(hint->text(), QStringLiteral("3 pending logs are still stored on this device."));
    screen.clearFilters();

    QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("syncButton")), Qt::LeftButton);
    auto* banner = screen.findChild<QLabel*>(QStringLiteral("banner"));
    // Visibility and text are checked together, since the label may exist before the upload's
    // result is in it.
    ASSERT_TRUE(waitUntil([&] { return banner->isVisible() && banner->text() == QStringLiteral("3 activity logs synced"); }));
    EXPECT_TRUE(getIt().get<LocalActivityLogRepository>()->getUnsynced().empty());
}

// Pure functions, hence a plain TEST without the device fixture.
TEST(ActivityLogFormatTest, LabelsAndFieldRules)
{
    ActivityLogEntry sale;
    sale.entityType = QStringLiteral("sale");
    sale.action = QStringLiteral("create");
    sale.newData = {{"type", 2}};
    EXPECT_EQ(ActivityLogFormat::displayTitle(sale), QStringLiteral("Sale Bill Created"));
    // The point-of-sale flag decides the label here, with another type than above.
    sale.newData = {{"type", 1}, {"is_pos_entry", 1}};
    EXPECT_EQ(ActivityLogFormat::entityLabel(sale), QStringLiteral("POS Bill"));
    ActivityLogEntry other;
    // A type without a label of its own is shown in lower case: "Category" gives "category
    // Created".
    other.entityType = QStringLiteral("Category");
    other.action = QStringLiteral("create");
    EXPECT_EQ(ActivityLogFormat::displayTitle(other), QStringLiteral("category Created"));
    EXPECT_EQ(ActivityLogFormat::entityDisplayLabel(QStringLiteral("Sale")), QStringLiteral("Sale"));
    // The "_name" ending is dropped, other underscores become spaces, and a camel-case key just
    // gets a capital first letter.
    EXPECT_EQ(ActivityLogFormat::fieldLabel(QStringLiteral("party_name")), QStringLiteral("Party"));
    EXPECT_EQ(ActivityLogFormat::fieldLabel(QStringLiteral("bill_no")), QStringLiteral("Bill No"));
    EXPECT_EQ(ActivityLogFormat::fieldLabel(QStringLiteral("itemName")), QStringLiteral("ItemName"));
    EXPECT_EQ(ActivityLogFormat::shortId(QStringLiteral("123456789")), QStringLiteral("12345678…"));
    EXPECT_EQ(ActivityLogFormat::shortId(std::nullopt), QStringLiteral("—"));

    // An id or unit key gives way to its "_name" partner. The empty note is dropped, and so is
    // party_id although it has no partner here. The remaining keys keep the order of the map.
    const ActivityLogFormat::Json map = {{"id", "x"},         {"category_id", "c"}, {"category_name", "Soaps"},
                                         {"unit", "u"},       {"unit_name", "Box"}, {"note", ""},
                                         {"party_id", "p"},   {"qty", 2}};
    EXPECT_EQ(ActivityLogFormat::shownFields(map),
              (QStringList{QStringLiteral("category_name"), QStringLiteral("unit_name"), QStringLiteral("qty")}));

    std::vector<ActivityLogFormat::Change> changes;
    QStringList lists;
    // For "a", null and an empty text count as the same. "b" changes, "c" is new, updated_at is
    // ignored, and the list under "items" is reported by key, apart from the field changes.
    ActivityLogFormat::diff({{"a", nullptr}, {"b", "x"}, {"updated_at", 1}, {"items", {{{"id", 1}}}}},
                            {{"a", ""}, {"b", "null"}, {"updated_at", 2}, {"c", 5}}, changes, lists);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].key, QStringLiteral("b"));
    EXPECT_EQ(changes[1].key, QStringLiteral("c"));
    EXPECT_EQ(lists, QStringList{QStringLiteral("items")});
}

// A category has no screen to open, so its view button puts the record's id on the clipboard.
TEST_F(SyncScreensTest, ViewCopiesTheIdOfARecordWithoutAScreen)
{
    waitForTask(ActivityLogger::logSafely(QStringLiteral("create"), QStringLiteral("cat-123456789"), QStringLiteral("category"),
                                          SyncJson{{"id", "cat-123456789"}, {"name", "Soaps"}}));
    ActivityLogScreen screen;
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.findChildren<ActivityLogCard*>().size() == 1; }));
    auto* card = screen.findChildren<ActivityLogCard*>().front();
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardTitle"))->text(), QStringLiteral("category Created"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardRecord"))->text(), QStringLiteral("Soaps"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardStatus"))->text(), QStringLiteral("Pending"));
    auto* view = card->findChild<QPushButton*>(QStringLiteral("viewButton"));
    EXPECT_EQ(view->text(), QStringLiteral("View category"));
    QTest::mouseClick(view, Qt::LeftButton);
    // The full id is copied, not the form shortened to eight characters.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cat-123456789"));
}
