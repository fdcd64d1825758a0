/*
 * Runs the point of sale repositories against the database of the PosTest fixture. Rows are
 * written through the repositories, or with plain SQL where a special state is needed, and are
 * then read back to see what was stored and which row was chosen. The tests count on rows the
 * fixture has already seeded, such as a terminal, three items and a cash and a bank account. They
 * cover default terminals, sessions from opening to closing, pulls from the server, catalogue
 * search, and the choice of walk-in customer and cash account. Within a test the order matters,
 * since later steps build on the rows left by earlier ones.
 */
#include "pos_fixture.h"

#include "db/expression.h"
#include "db/item_search.h"
#include "repositories/account_repository_pos_extension.h"
#include "repositories/item_repository_pos_extension.h"
#include "repositories/party_repository_pos_extension.h"

#include <algorithm>
#include <array>

namespace {

// Adds builders for terminals and items, and two readers that fetch a flag straight from the
// table. The readers use SQL because they must also see deleted rows, and they take the first row
// unchecked, so the id has to exist.
class PosRepositories : public PosTest {
protected:
    // Marked as synced, so that a row found unsynced later shows that the repository cleared the
    // mark itself. The id doubles as the name, which keeps the names distinct.
    PosTerminalModel terminal(const QString& id, const QString& company, bool isDefault, bool active = true)
    {
        PosTerminalModel t;
        t.id = id;
        t.companyId = company;
        t.name = id;
        t.warehouseId = QStringLiteral("wh-1");
        t.isActive = active;
        t.isDefault = isDefault;
        t.isSynced = true;
        t.createdAt = t.updatedAt = QDateTime::currentDateTimeUtc().addDays(-1);
        return t;
    }
    bool isDefault(const QString& id)
    {
        return rows(QStringLiteral("SELECT is_default FROM pos_terminals WHERE id = ?"), {db::toSql(id)}).front().readBool(QStringLiteral("is_default"));
    }
    bool isSynced(const QString& id)
    {
        return rows(QStringLiteral("SELECT is_synced FROM pos_terminals WHERE id = ?"), {db::toSql(id)}).front().readBool(QStringLiteral("is_synced"));
    }
    // Items are made one second apart, starting an hour ago, so a higher number means a newer
    // item. The name has a blank and the code a hyphen ("Soap 4", "Soap-4"), which lets a search
    // hit one without the other.
    void addItems(int n, const QString& prefix)
    {
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (int i = 0; i < n; ++i) {
            ItemModel m{.id = prefix + QString::number(i), .companyId = kCompany, .itemType = 1,
                        .name = QStringLiteral("%1 %2").arg(prefix).arg(i), .serialNo = QStringLiteral("%1-%2").arg(prefix).arg(i),
                        .sellingPrice = 10, .createdAt = t0.addSecs(i)};
            repo<ItemRepository>()->insertItem(m);
        }
    }
};

} // namespace

TEST_F(PosRepositories, OneDefaultTerminalPerCompanyAndTheOnesThatLostItAreResent)
{
    auto terminals = repo<PosTerminalRepository>();
    terminals->insert(terminal(QStringLiteral("a"), kCompany, true));
    terminals->insert(terminal(QStringLiteral("b"), kCompany, true, false));
    terminals->insert(terminal(QStringLiteral("other"), QStringLiteral("company-2"), true));
    // Deleted but still marked as default: the change of default further down must pass over it.
    PosTerminalModel deleted = terminal(QStringLiteral("gone"), kCompany, true);
    deleted.deletedAt = QDateTime::currentDateTimeUtc();
    terminals->insert(deleted);

    // Takes the default from the company's other live terminals, the inactive b included. The
    // terminal of company-2 and the deleted one keep their marks.
    terminals->insert(terminal(QStringLiteral("c"), kCompany, true));
    EXPECT_FALSE(isDefault(QStringLiteral("a")));
    EXPECT_FALSE(isDefault(QStringLiteral("b")));
    EXPECT_TRUE(isDefault(QStringLiteral("c")));
    EXPECT_TRUE(isDefault(QStringLiteral("other")));
    EXPECT_TRUE(isDefault(QStringLiteral("gone")));
    // The server must hear that a and b are no longer the default.
    EXPECT_FALSE(isSynced(QStringLiteral("a")));
    // Untouched rows must not be sent again, so losing the default is what clears the synced mark,
    // not the mere insert of another terminal.
    EXPECT_TRUE(isSynced(QStringLiteral("other")));
    QStringList unsynced;
    for (const auto& t : terminals->unsyncedTerminals(kCompany, QStringLiteral("c")))
        unsynced << *t.id;
    unsynced.sort();
    // The fixture's terminal waits to be sent as well. The list is sorted because the test does
    // not rely on the order of the rows.
    EXPECT_EQ(unsynced, (QStringList{QStringLiteral("a"), QStringLiteral("b"), kTerminal}));

    // Clearing and writing are one transaction: a write that fails leaves the old default.
    EXPECT_THROW(terminals->insert(terminal(QStringLiteral("c"), kCompany, true)), std::exception);
    // The insert failed on the id c, which is already taken. Had the clearing been committed
    // before that, the company would now have no default at all.
    EXPECT_TRUE(isDefault(QStringLiteral("c")));

    // An inactive default is no default; updating to non-default leaves the others alone.
    auto b = *terminals->getById(QStringLiteral("b"));
    b.isDefault = true;
    terminals->update(b);
    EXPECT_FALSE(isDefault(QStringLiteral("c")));
    // The mark went from c to b, but b is inactive, so there is no terminal to offer.
    EXPECT_FALSE(terminals->getDefaultTerminal(kCompany).has_value());
    // The second argument adds deleted terminals and the third inactive ones. They work
    // independently: asking for one kind does not bring in the other, so both calls below give 3 +
    // 1 = 4.
    EXPECT_EQ(terminals->getAll(kCompany).size(), 3u);                 // term-1, a and c
    EXPECT_EQ(terminals->getAll(kCompany, false, true).size(), 4u);    // with the inactive b
    EXPECT_EQ(terminals->getAll(kCompany, true, false).size(), 4u);    // with the deleted one
}

TEST_F(PosRepositories, TerminalNamesAreExactAndLiveOnly)
{
    // Removing a terminal only sets deleted_at. The row stays in the table, while getById no
    // longer finds it and its name is free again.
    auto terminals = repo<PosTerminalRepository>();
    PosTerminalModel gone = terminal(QStringLiteral("gone"), kCompany, false);
    gone.name = QStringLiteral("Back Counter");
    terminals->insert(gone);
    terminals->remove(QStringLiteral("gone"));
    EXPECT_FALSE(terminals->getById(QStringLiteral("gone")).has_value());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM pos_terminals WHERE id = 'gone' AND deleted_at IS NOT NULL")).front().readInt(QStringLiteral("n")), 1);

    struct Case {
        QString name;
        std::optional<QString> exclude;
        bool exists;
    };
    // Names are compared exactly: another case or a trailing blank makes another name, and %
    // stands for itself. Excluding the terminal's own id lets it keep its name when it is edited.
    const Case cases[] = {
        {QStringLiteral("Counter 1"), std::nullopt, true},
        {QStringLiteral("counter 1"), std::nullopt, false},
        {QStringLiteral("Counter 1 "), std::nullopt, false},
        {QStringLiteral("Back Counter"), std::nullopt, false},
        {QStringLiteral("Counter 1"), kTerminal, false},
        {QStringLiteral("Counter%"), std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminals->isNameExists(kCompany, c.name, c.exclude), c.exists) << c.name.toStdString();
}

TEST_F(PosRepositories, SessionArithmeticAndClosing)
{
    auto sessions = repo<PosTerminalSessionRepository>();
    const auto opened = openSession(1000);
    EXPECT_TRUE(opened.isActive);
    // A session runs for 43200 s, which is 12 hours, counted from its start.
    EXPECT_EQ(opened.expiresAt, opened.startedAt.addSecs(43200));
    // The amounts are cash, total and UPI, in that order. Three sales give 500 + 250 + 0 = 750 in
    // cash, 500 + 250 + 300 = 1050 in total and 300 by UPI, and each call counts as one
    // transaction.
    sessions->updateSessionSales(kTerminal, 500, 500, 0);
    sessions->updateSessionSales(kTerminal, 250, 250, 0);
    sessions->updateSessionSales(kTerminal, 0, 300, 300);
    const auto closed = sessions->closeSession(kTerminal, 1700, kUser, QStringLiteral("short by 50"));
    EXPECT_DOUBLE_EQ(closed.totalSales, 1050);
    EXPECT_DOUBLE_EQ(closed.totalCashSales, 750);
    EXPECT_DOUBLE_EQ(closed.totalUpiSales, 300);
    EXPECT_EQ(closed.totalTransactions, 3);
    // Expected cash is the opening plus the cash sales, 1000 + 750 = 1750; the UPI sale does not
    // reach the drawer. The discrepancy is counted minus expected, 1700 - 1750 = -50, so a
    // shortage is negative.
    EXPECT_DOUBLE_EQ(*closed.expectedCash, 1750);
    EXPECT_DOUBLE_EQ(*closed.cashDiscrepancy, -50);
    EXPECT_FALSE(closed.isActive);
    EXPECT_EQ(sessions->getById(opened.id)->toJson(), closed.toJson()); // the same instants (read back as local times)
    EXPECT_FALSE(sessions->getActiveSession(kTerminal).has_value());
    EXPECT_TRUE(sessions->getActiveTerminalIds().empty());

    // With no session open, a sale and a second closing both have to throw and leave the stored
    // total as it was.
    const QString before = QString::number(scalar(QStringLiteral("SELECT total_sales FROM pos_terminal_sessions")));
    EXPECT_THROW(sessions->updateSessionSales(kTerminal, 1, 1, 0), std::runtime_error);
    EXPECT_THROW(sessions->closeSession(kTerminal, 1), std::runtime_error);
    EXPECT_EQ(QString::number(scalar(QStringLiteral("SELECT total_sales FROM pos_terminal_sessions"))), before);
}

TEST_F(PosRepositories, ActiveMeansOpenAndNotClosedInAnyCompany)
{
    auto sessions = repo<PosTerminalSessionRepository>();
    auto first = openSession(0);
    // A second open session on the same terminal, for another company and 5 s newer. The lookup
    // goes by terminal alone, so the newer one wins.
    PosTerminalSessionModel second = first;
    second.id = QStringLiteral("second");
    second.companyId = QStringLiteral("company-2");
    second.createdAt = first.createdAt.addSecs(5);
    sessions->insert(second);
    EXPECT_EQ(sessions->getActiveSession(kTerminal)->id, QStringLiteral("second"));
    // One entry for each open session, so a terminal with two of them is listed twice.
    EXPECT_EQ(sessions->getActiveTerminalIds(), (std::vector<QString>{kTerminal, kTerminal}));
    // A row still flagged active but with a closing time counts as closed.
    database->customStatement(QStringLiteral("UPDATE pos_terminal_sessions SET closed_at = 1 WHERE id = 'second'"));
    // With the newer session out of the way, the older one is the active session again, and its
    // terminal still counts as occupied.
    EXPECT_EQ(sessions->getActiveSession(kTerminal)->id, first.id);
    EXPECT_EQ(repo<TerminalSessionService>()->getCurrentOccupiedTerminal(), kTerminal);
}

TEST_F(PosRepositories, APullNeverLowersLocalTotalsNorReopensAQueuedClosing)
{
    auto sessions = repo<PosTerminalSessionRepository>();
    auto opened = openSession(100);
    sessions->updateSessionSales(kTerminal, 50, 50, 0);
    // Copied from the session as it was before the sale, so it carries sales of 0 against the 50
    // stored here.
    PosTerminalSessionModel server = opened; // the server's copy: the opening only
    server.isSynced = true;
    // The pull is applied, which shows in the synced mark taken from the server, but the totals
    // stay at 50 and one transaction. Taking the server's 0 would lose a sale made on this device.
    EXPECT_TRUE(sessions->applyPulled(server, deviceId));
    auto stored = *sessions->getById(opened.id);
    EXPECT_DOUBLE_EQ(stored.totalSales, 50);
    EXPECT_EQ(stored.totalTransactions, 1);
    EXPECT_TRUE(stored.isSynced);

    // A session of another device is the server's to say.
    PosTerminalSessionModel foreign = opened;
    foreign.id = QStringLiteral("foreign");
    foreign.deviceId = QStringLiteral("OTHER");
    foreign.totalSales = 80;
    sessions->insert(foreign);
    // Drops from 80 to 20, which is accepted here: the rule against lowering totals holds only for
    // sessions of the device passed to applyPulled.
    foreign.totalSales = 20;
    sessions->applyPulled(foreign, deviceId);
    EXPECT_DOUBLE_EQ(sessions->getById(QStringLiteral("foreign"))->totalSales, 20);

    // Closed here, closing still queued: the server's open copy does not reopen it.
    const auto closed = sessions->closeSession(kTerminal, 150);
    // The closing is put in the sync queue, as the state under test is one the server has not
    // heard of yet.
    Json body{{"pos_terminal_session", closed.toJson()}};
    SyncHelper::enqueue(body, QStringLiteral("terminal_session"));
    // False means that the pulled row was not applied. Otherwise the stale copy, still active,
    // would open a session whose cash has already been counted.
    EXPECT_FALSE(sessions->applyPulled(server, deviceId));
    EXPECT_FALSE(sessions->getById(opened.id)->isActive);
}

TEST_F(PosRepositories, CataloguePagesCountsAndSearchesLiterally)
{
    addItems(45, QStringLiteral("Soap"));
    auto items = repo<ItemRepositoryPosExtension>();
    // The fixture's three items are older than the soaps.
    EXPECT_EQ(items->getTotalItemsCountForPOS(kCompany), 48);
    EXPECT_EQ(items->fetchItemsForPOS(kCompany, 0, QStringLiteral("wh-1")).size(), 20u);
    EXPECT_EQ(items->fetchItemsForPOS(kCompany, 20, QStringLiteral("wh-1")).size(), 20u);
    EXPECT_EQ(items->fetchItemsForPOS(kCompany, 40, QStringLiteral("wh-1")).size(), 8u);
    // The newest item comes first, and Soap44 was made last.
    EXPECT_EQ(items->fetchItemsForPOS(kCompany, 0, QStringLiteral("wh-1")).front().item.item.id, QStringLiteral("Soap44"));

    struct Case {
        QString search;
        int count;
    };
    // The same text is matched against names and codes without regard to case. "soap 4" hits names
    // only, because the codes have a hyphen where the names have a blank.
    const Case cases[] = {
        {QStringLiteral("soap 4"), 6},  // 4, 40..44
        {QStringLiteral("   "), 48},    // blanks: no search
        {QStringLiteral(" soap"), 0},   // leading blank kept
        {QStringLiteral("4%"), 0},      // % is a character, not a wildcard
        {QStringLiteral("_"), 0},
        {QStringLiteral("SOAP-1"), 11}, // code, any case: 1, 10..19
    };
    for (const auto& c : cases)
        EXPECT_EQ(items->getTotalItemsCountForPOS(kCompany, std::nullopt, c.search), c.count) << c.search.toStdString();

    // One row per item even with two stock rows for it; stock elsewhere does not count.
    database->customStatement(QStringLiteral("INSERT INTO warehouses_items (id, warehouse_id, item_id, available_quantity, created_at, updated_at) "
                                             "VALUES ('w1', 'wh-1', 'Soap44', 7, 1, 1), ('w2', 'wh-1', 'Soap44', 7, 1, 2), ('w3', 'wh-2', 'Soap43', 9, 1, 1)"));
    const auto page = items->fetchItemsForPOS(kCompany, 0, QStringLiteral("wh-1"), std::nullopt, QStringLiteral("soap 4"));
    // Still 6 rows, although Soap44 now has two stock rows in wh-1: a plain join would list it
    // twice.
    ASSERT_EQ(page.size(), 6u);
    EXPECT_DOUBLE_EQ(page[0].availableQuantity, 7);
    // The second row is Soap43. Its 9 pieces lie in wh-2, so it shows 0 here and is still listed.
    EXPECT_DOUBLE_EQ(page[1].availableQuantity, 0);
    // An item without a unit comes through with an empty unit and is not dropped from the page.
    EXPECT_EQ(page[0].item.unit, std::nullopt);

    // The quantities a bill reads again after a checkout are those the catalogue shows: the
    // newest stock row of an item in the warehouse, whatever order the rows were written in.
    database->customStatement(QStringLiteral("INSERT INTO warehouses_items (id, warehouse_id, item_id, available_quantity, created_at, updated_at) "
                                             "VALUES ('w4', 'wh-1', 'Soap42', 3, 1, 5), ('w5', 'wh-1', 'Soap42', 8, 1, 9), "
                                             "('w6', 'wh-1', 'Soap42', 1, 1, 7)"));
    const auto shown = items->fetchItemsForPOS(kCompany, 0, QStringLiteral("wh-1"), std::nullopt, QStringLiteral("soap 4"));
    // Its rows were updated at 5, 9 and 7, so the one written second is the newest and gives 8.
    // Taking the first written would give 3 and the last written 1.
    const auto soap42 = std::find_if(shown.begin(), shown.end(), [](const auto& row) { return row.item.item.id == QStringLiteral("Soap42"); });
    ASSERT_NE(soap42, shown.end());
    EXPECT_DOUBLE_EQ(soap42->availableQuantity, 8);
    // Soap43 has no stock row in wh-1, so it is absent from the result and does not appear with 0.
    // A caller has to expect missing ids.
    const std::map<QString, double> expected{{QStringLiteral("Soap42"), 8}, {QStringLiteral("Soap44"), 7}};
    EXPECT_EQ(items->availableQuantities(QStringLiteral("wh-1"), {QStringLiteral("Soap42"), QStringLiteral("Soap43"), QStringLiteral("Soap44")}),
              expected);
}

// The search reads the items' search store; it finds exactly the items whose lowered name, code
// or HSN code holds the lowered text (the plain LIKE test over every item), in any script and
// however the items were written: inserted, renamed, replaced whole, deleted.
TEST_F(PosRepositories, TheSearchStoreFindsWhatTheLikeTestFinds)
{
    auto itemRepo = repo<ItemRepository>();
    const QDateTime t0 = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Adds one item with an optional code and HSN code. All of them get the same creation time,
    // since the searches below compare sorted ids and not the order of a page.
    auto add = [&](const QString& id, const QString& name, std::optional<QString> code, std::optional<QString> hsn) {
        ItemModel m{.id = id, .companyId = kCompany, .itemType = 1, .name = name, .hsnCode = std::move(hsn), .serialNo = std::move(code),
                    .sellingPrice = 10, .createdAt = t0};
        itemRepo->insertItem(m);
    };
    add(QStringLiteral("basmati"), QStringLiteral("Basmati RICE 5kg"), QStringLiteral("RB-5"), QStringLiteral("1006"));
    add(QStringLiteral("chaval"), QStringLiteral("चावल बासमती"), QStringLiteral("च-12"), std::nullopt);
    add(QStringLiteral("chokha"), QStringLiteral("ચોખા કોલમ"), QStringLiteral("X_%\"q"), QStringLiteral("10063"));
    add(QStringLiteral("eclair"), QStringLiteral("ÉCLAIR"), std::nullopt, std::nullopt);
    add(QStringLiteral("percent"), QStringLiteral("Rice 100% pure"), std::nullopt, std::nullopt);
    add(QStringLiteral("gone"), QStringLiteral("Rice gone"), std::nullopt, std::nullopt);
    add(QStringLiteral("replaced"), QStringLiteral("Old name"), std::nullopt, std::nullopt);
    // Renamed, given a code, deleted and written again whole (INSERT OR REPLACE, as some pulls do).
    database->customStatement(QStringLiteral("UPDATE items SET name = 'Brown rice', serial_no = 'BR-1' WHERE id = 'percent'"));
    // Plain SQL goes past the repositories, so the search store has to follow changes to the items
    // table itself.
    database->customStatement(QStringLiteral("DELETE FROM items WHERE id = 'gone'"));
    // Replacing a row deletes the old one first, and SQLite fires delete triggers for that only
    // when recursive triggers are on. The old text must leave the store all the same, which the
    // search for "old name" checks. The code and HSN code are not copied and end up empty.
    database->customStatement(QStringLiteral("INSERT OR REPLACE INTO items (id, company_id, name, selling_price, updated_at, created_at) "
                                             "SELECT id, company_id, 'Sona masoori', selling_price, updated_at, created_at FROM items WHERE id = 'replaced'"));

    auto items = repo<ItemRepositoryPosExtension>();
    // Collects the ids from all pages and stops at the first page that is not full. When the last
    // page is exactly full, one more fetch returns nothing and ends the loop.
    const auto found = [&](const QString& text) {
        QStringList ids;
        for (int offset = 0;; offset += ItemRepositoryPosExtension::kPageSize) {
            const auto page = items->fetchItemsForPOS(kCompany, offset, QStringLiteral("wh-1"), std::nullopt, text);
            for (const auto& row : page)
                ids << row.item.item.id;
            if (int(page.size()) < ItemRepositoryPosExtension::kPageSize)
                break;
        }
        ids.sort();
        return ids;
    };
    // The reference answer: a LIKE test over the items table that does not touch the search store.
    // Wildcards in the text are escaped so that they stand for themselves, and ?2 binds the one
    // pattern to all three columns. COALESCE turns a missing code into empty text, which keeps
    // NULL out of the comparison.
    const auto liked = [&](const QString& text) {
        const QString pattern = QStringLiteral("%") + db::escapeLike(text.toLower()) + QStringLiteral("%");
        QStringList ids;
        for (const auto& r : rows(QStringLiteral("SELECT id FROM items WHERE company_id = ? AND deleted_at IS NULL AND COALESCE(is_line_item, 0) = 0 "
                                                 "AND (lower(name) LIKE ?2 ESCAPE '\\' OR lower(COALESCE(serial_no, '')) LIKE ?2 ESCAPE '\\' "
                                                 "OR lower(COALESCE(hsn_code, '')) LIKE ?2 ESCAPE '\\')"),
                                  {db::toSql(kCompany), db::toSql(pattern)}))
            ids << r.readText(QStringLiteral("id"));
        ids.sort();
        return ids;
    };
    struct Case {
        QString text;
        QStringList expected;
    };
    // The expected ids follow the changes made above. "ri" also finds "Sona masoori", while "100%"
    // and "old name" find nothing because those names were overwritten. "%" is left with chokha,
    // which has the character in its code. "1006" finds the HSN codes 1006 and 10063, as a match
    // may be part of a longer code.
    const Case cases[] = {
        {QStringLiteral("rice"), {QStringLiteral("basmati"), QStringLiteral("percent")}},
        {QStringLiteral("RIC"), {QStringLiteral("basmati"), QStringLiteral("percent")}},
        {QStringLiteral("ri"), {QStringLiteral("basmati"), QStringLiteral("percent"), QStringLiteral("replaced")}},
        {QStringLiteral("बासमती"), {QStringLiteral("chaval")}},
        {QStringLiteral("चा"), {QStringLiteral("chaval")}},
        {QStringLiteral("च-12"), {QStringLiteral("chaval")}},
        {QStringLiteral("ચોખા"), {QStringLiteral("chokha")}},
        {QStringLiteral("ખા કો"), {QStringLiteral("chokha")}},
        {QStringLiteral("x_%\""), {QStringLiteral("chokha")}},
        {QStringLiteral("\""), {QStringLiteral("chokha")}},
        {QStringLiteral("%"), {QStringLiteral("chokha")}},
        {QStringLiteral("1006"), {QStringLiteral("basmati"), QStringLiteral("chokha")}},
        {QStringLiteral("br-1"), {QStringLiteral("percent")}},
        {QStringLiteral("100%"), {}},
        {QStringLiteral("old name"), {}},
        {QStringLiteral("masoori"), {QStringLiteral("replaced")}},
        {QStringLiteral("gone"), {}},
        {QStringLiteral("clair"), {QStringLiteral("eclair")}},
        {QStringLiteral("éclair"), {}}, // SQLite lowers ASCII letters only, as the LIKE test did
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Three ways have to agree: the fixed list, the LIKE test and the count. The fixed list
        // guards against the store and the LIKE test being wrong together, and the count must
        // match the pages or paging would end in the wrong place.
        EXPECT_EQ(found(c.text), c.expected);
        EXPECT_EQ(found(c.text), liked(c.text));
        EXPECT_EQ(items->getTotalItemsCountForPOS(kCompany, std::nullopt, c.text), int(c.expected.size()));
    }
    // Made again from the items when a part of it is missing (as at the next start).
    database->customStatement(QStringLiteral("DROP TRIGGER items_search_update"));
    database->customStatement(QStringLiteral("UPDATE items SET name = 'Jeera rice' WHERE id = 'eclair'"));
    // Has to notice the missing trigger and fill the store from the items again. Putting back the
    // trigger alone would leave "jeera" unfound and "clair" still leading to the renamed item.
    item_search::ensure(*database);
    EXPECT_EQ(found(QStringLiteral("jeera")), QStringList{QStringLiteral("eclair")});
    EXPECT_EQ(found(QStringLiteral("clair")), QStringList{});
}

TEST_F(PosRepositories, ABarcodeHeldByTwoItemsNamesThem)
{
    auto items = repo<ItemRepositoryPosExtension>();
    // Unlike the search, a barcode has to match in full and in the same case.
    EXPECT_EQ(items->getItemByBarcode(QStringLiteral("item-a-code"), kCompany)->id, QStringLiteral("item-a"));
    EXPECT_FALSE(items->getItemByBarcode(QStringLiteral("ITEM-A-CODE"), kCompany).has_value());
    // Gives item-b the code of item-a. The lookup must then refuse to pick one, since either
    // choice could sell the wrong item.
    database->customStatement(QStringLiteral("UPDATE items SET serial_no = 'item-a-code' WHERE id = 'item-b'"));
    // Caught by hand and not with EXPECT_THROW, because the names carried by the error are checked
    // too. Their order is not fixed, so they are sorted first.
    try {
        items->getItemByBarcode(QStringLiteral("item-a-code"), kCompany);
        ADD_FAILURE() << "no error for a shared code";
    } catch (const DuplicateBarcodeError& e) {
        QStringList names = e.itemNames();
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("item-a"), QStringLiteral("item-b")}));
    }
}

TEST_F(PosRepositories, TheOldestWalkInCustomerServesAndADeletedOneIsReplaced)
{
    auto walkIn = repo<PartyRepositoryPosExtension>();
    // The company has no walk-in customer yet, so this call creates one, unsynced so that it still
    // gets sent. The next call has to return the same party and not make another.
    const auto first = walkIn.get()->getOrCreateWalkingCustomer(kCompany);
    EXPECT_EQ(first.name, QStringLiteral("Walking Customer"));
    EXPECT_FALSE(first.isSynced);
    EXPECT_EQ(walkIn->getOrCreateWalkingCustomer(kCompany).id, first.id);

    // A second one made on another device before the two synced: the oldest, no failure.
    PartyModel other = first;
    other.id = QStringLiteral("walk-in-2");
    other.createdAt = first.createdAt.addSecs(60);
    repo<PartyRepository>()->insert(other);
    EXPECT_EQ(walkIn->getOrCreateWalkingCustomer(kCompany).id, first.id);

    // Deletes both walk-in customers. The next call has to make a new party with a new id, neither
    // reviving a deleted one nor returning it.
    database->customStatement(QStringLiteral("UPDATE parties SET deleted_at = 5 WHERE walking_customer = 1"));
    const auto fresh = walkIn->getOrCreateWalkingCustomer(kCompany);
    EXPECT_NE(fresh.id, first.id);
    EXPECT_NE(fresh.id, other.id);
}

TEST_F(PosRepositories, TheCashAccountIsTheDefaultElseTheOnlyOne)
{
    auto accounts = repo<AccountRepositoryPosExtension>();
    EXPECT_EQ(accounts->getDefaultCashAccount(kCompany)->id, QStringLiteral("acc-cash"));
    EXPECT_EQ(accounts->getDefaultBankAccount(kCompany)->id, QStringLiteral("acc-bank"));
    // A company without accounts gets an empty result, not an account of another company.
    EXPECT_FALSE(accounts->getDefaultCashAccount(QStringLiteral("company-2")).has_value());
    EXPECT_EQ(accounts->getAccountsForPOS(kCompany).size(), 2u);
}

TEST_F(PosRepositories, TheCashAccountIsTheOldestDefaultElseTheOldestAccount)
{
    // Three cash accounts made on days 1, 2 and 3; each case marks them and names the one the
    // counter takes.
    const QDateTime day0 = QDateTime::currentDateTimeUtc().addDays(-10);
    for (const char* id : {"cash-2", "cash-3"})
        test_support::seedAccount({.id = QString::fromLatin1(id), .companyId = kCompany, .type = 2, .name = QString::fromLatin1(id), .createdAt = day0});
    const QStringList ids{QStringLiteral("acc-cash"), QStringLiteral("cash-2"), QStringLiteral("cash-3")};
    struct Case {
        // One mark for each account, in the order of ids. They are text because they are put
        // straight into the SQL statement below.
        std::array<const char*, 3> marks;
        const char* expected;
    };
    const Case cases[] = {
        {{"0", "0", "1"}, "cash-3"},    // a newer default before older accounts without the mark
        {{"0", "1", "1"}, "cash-2"},    // two defaults (two devices): the older
        {{"1", "0", "1"}, "acc-cash"},
        {{"0", "0", "0"}, "acc-cash"},  // none: the oldest
    };
    auto accounts = repo<AccountRepositoryPosExtension>();
    for (const Case& c : cases) {
        // Every round rewrites both the mark and the date of all three accounts, so no case
        // depends on the one before it. acc-cash is moved to day 1, whatever date the fixture gave
        // it.
        for (int i = 0; i < 3; ++i)
            database->customStatement(QStringLiteral("UPDATE accounts SET is_default = %1, created_at = ? WHERE id = ?").arg(QString::fromLatin1(c.marks[size_t(i)])),
                                      {db::toSql(day0.addDays(i + 1)), db::toSql(ids[i])});
        const auto cash = accounts->getDefaultCashAccount(kCompany);
        // Stops the test here when nothing is found, as the next line reads the account without a
        // check.
        ASSERT_TRUE(cash.has_value()) << c.expected;
        EXPECT_EQ(cash->id, QString::fromLatin1(c.expected)) << c.marks[0] << " " << c.marks[1] << " " << c.marks[2];
    }
    // Made at one moment, none the default: the first written; a deleted one is passed over.
    database->customStatement(QStringLiteral("UPDATE accounts SET is_default = 0, created_at = ? WHERE id IN ('acc-cash', 'cash-2', 'cash-3')"),
                              {db::toSql(day0)});
    // With equal dates and no default, the order of writing decides: the fixture wrote acc-cash
    // before this test added cash-2 and cash-3. Once acc-cash is deleted, cash-2 is next in line.
    EXPECT_EQ(accounts->getDefaultCashAccount(kCompany)->id, QStringLiteral("acc-cash"));
    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = ? WHERE id = 'acc-cash'"), {db::toSql(day0)});
    EXPECT_EQ(accounts->getDefaultCashAccount(kCompany)->id, QStringLiteral("cash-2"));
}
