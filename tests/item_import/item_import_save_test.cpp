#include "frame/frame_fixture.h"

#include "db/app_database.h"
#include "db/item_search.h"
#include "repositories/item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/stock_movement_totals.h"
#include "db/warehouse_stock_sums.h"
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_service.h"

#include "item_import/fault_injector.h"
#include "support/shop_seed.h"
#include "support/write_faults.h"

#include <functional>

using namespace itemimport;

namespace {

const QByteArray kFile =
    "Item Name,Item Code,Category,Unit,Secondary Unit,Conversion Rate,Sale Price,Purchase Price,Tax Rate (%),Opening Stock,Description\r\n"
    "Parle-G 100 g,,Biscuits,Packet (Pkt),Box (Bx),24,10,8.5,18,120,\"Glucose biscuit\r\nfamily pack\"\r\n"
    "Good Day 75 g,,biscuits,Packet (Pkt),Box (Bx),24,20,17,18,0,\r\n"
    "Monaco 120 g,,Biscuits,Packet (Pkt),Box (Bx),12,30,25,18,,\r\n"
    "Rin Bar,,Detergent,Pieces,,,15,12,,48,\r\n";

} // namespace

class ItemImportSave : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        seedCompanies();
        signIn();
        database = getIt().get<AppDatabase>();
    }

    void seedShop(bool owner = true, const QStringList& rights = {})
    {
        seedUser(owner, rights);
        waitForTask(getIt().get<StaffPermissionService>()->initialize());
        test_support::seedWarehouse({.id = QStringLiteral("wh-main"), .name = QStringLiteral("Main Godown Surat"), .isDefault = true, .createdAt = kT0});
        test_support::seedUnit({.id = QStringLiteral("u-pcs"), .name = QStringLiteral("Pieces"), .shortName = QStringLiteral("pcs"), .createdAt = kT0, .updatedAt = kT0});
        test_support::seedTaxGroup({.id = QStringLiteral("gst-18"), .name = QStringLiteral("GST 18%"), .rate = 18});
    }

    ImportJob jobOf(const QByteArray& bytes)
    {
        const csvimport::CsvTable table = csvimport::parseBytes(bytes, QStringLiteral("items.csv"));
        EXPECT_FALSE(table.hasError());
        ImportJob job;
        job.rows = table.rows;
        job.mapping = autoMap(table.headers);
        job.warehouseId = QStringLiteral("wh-main");
        return job;
    }

    // Ten simple rows with the codes C01..C10.
    ImportJob tenItems(const QString& prefix = QStringLiteral("Item"))
    {
        QByteArray bytes = "Name,Sale Price,Opening Stock\n";
        ImportJob job;
        for (int i = 1; i <= 10; ++i) {
            bytes += QStringLiteral("%1 %2,%3,5\n").arg(prefix).arg(i).arg(i * 10).toUtf8();
            job.shownCodes.push_back(QStringLiteral("%1%2").arg(prefix.left(1)).arg(i, 11, 10, QLatin1Char('0')));
        }
        ImportJob filled = jobOf(bytes);
        filled.shownCodes = job.shownCodes;
        return filled;
    }

    qint64 n(const QString& sql)
    {
        return database->customSelect(sql).at(0).readInt(QStringLiteral("n"));
    }

    QString snapshot() { return test_support::fileSnapshot(*database); }

    ImportOutcome run(ImportJob job)
    {
        return waitForTask(getIt().get<ItemImportService>()->runImport(std::move(job)));
    }

    std::shared_ptr<AppDatabase> database;
};

TEST_F(ItemImportSave, StoresItemsWithTheirNewCategoriesUnitsConversionsAndOpeningStock)
{
    seedShop();
    ImportJob job = jobOf(kFile);
    job.shownCodes = {QStringLiteral("111111111111"), QStringLiteral("222222222222"), QString(), QString()};
    const ImportOutcome o = run(job);
    ASSERT_FALSE(o.isError()) << o.message().toStdString();
    EXPECT_EQ(o.stored, 4);
    EXPECT_EQ(o.sent, 4);
    EXPECT_EQ(o.waiting, 0);
    EXPECT_EQ(o.message(), QStringLiteral("4 items saved and sent to the server"));
    // The codes shown are the codes stored; the others are drawn fresh.
    EXPECT_EQ(o.codes[0], QStringLiteral("111111111111"));
    EXPECT_EQ(o.codes[1], QStringLiteral("222222222222"));
    EXPECT_EQ(o.codes[2].size(), 12);

    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM categories WHERE name = 'Biscuits'")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM categories")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE name IN ('Packet', 'Box')")), 2);
    // One conversion per unit pair and rate.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(DISTINCT unit_conversation_id) AS n FROM items WHERE name LIKE 'Parle%' OR name LIKE 'Good%'")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE tax_group_id = 'gst-18'")), 3);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE description = 'Glucose biscuit\nfamily pack'")), 1);
    // Stock equals the sum of the movements: the opening stock is a movement too.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses_items")), 4);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses_items w WHERE available_quantity <> "
                               "(SELECT COALESCE(SUM(quantity), 0) FROM stock_transaction s WHERE s.item_id = w.item_id "
                               "AND s.transaction_type = 'opening_stock')")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs WHERE entity_type = 'product'")), 1);
    // Everything reached the stand-in: no queue rows left.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    EXPECT_EQ(server->store().records(QStringLiteral("item"), kCompanyId).size(), 4);
    EXPECT_FALSE(getIt().get<ItemImportService>()->isRunning());
}

// The opening stock goes in without the stock totals' per-row triggers: the totals are made once
// for the new items, equal to totals made from scratch, and the triggers are back for the next
// movement.
TEST_F(ItemImportSave, TheStockTotalsOfAnImportEqualTotalsMadeFromTheMovements)
{
    seedShop();
    const ImportOutcome o = run(jobOf(kFile));
    ASSERT_FALSE(o.isError()) << o.message().toStdString();
    auto totals = [&] {
        QStringList lines;
        for (const QString& table : {stock_totals::kTable, stock_totals::kKeysTable})
            for (const auto& r : database->customSelect(QStringLiteral("SELECT * FROM %1").arg(table))) {
                QString line = table;
                for (const auto& v : r.values())
                    line += QLatin1Char('|') + db::textFromSql(v);
                lines << line;
            }
        lines.sort();
        return lines;
    };
    const QStringList imported = totals();
    EXPECT_EQ(imported.filter(stock_totals::kTable + QLatin1Char('|')).size(), 2); // the two items with opening stock
    stock_totals::rebuild(*database);
    EXPECT_EQ(totals(), imported);
    for (const QString& trigger : stock_totals::triggerNames())
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'trigger' AND name = '%1'").arg(trigger)), 1) << trigger.toStdString();
    // A later movement of an imported item is counted by the triggers.
    const QString item = database->customSelect(QStringLiteral("SELECT id FROM items WHERE name = 'Rin Bar'")).at(0).readText(QStringLiteral("id"));
    database->customStatement(QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                                             "transaction_type, unit_id, transaction_date, is_synced, created_at, updated_at) SELECT 'm-later', "
                                             "'wh-main', id, 2, 'out', 30, 15, 'sale', unit_id, created_at, 0, created_at, created_at FROM items "
                                             "WHERE id = ?"),
                              {item});
    EXPECT_EQ(n(QStringLiteral("SELECT CAST(SUM(quantity_out) AS INTEGER) AS n FROM stock_movement_totals WHERE item_id = '%1'").arg(item)), 2);
}

// The totals of new items' movements, one an item, are written at once: the same rows, in the
// same order and of the same value types, as the statements over the range make and then move
// (dated and undated, in and out, priced and unpriced, fractional and zero quantities, a kind of
// movement that moves no stock); more of them than the few moved a row at a time.
TEST_F(ItemImportSave, TotalsOfNewItemsWrittenAtOnceEqualThoseMadeAndMoved)
{
    seedShop();
    const QDateTime march = QDateTime::fromSecsSinceEpoch(1772323200); // 2026-03-01 00:00 UTC
    std::vector<StockTransactionModel> movements;
    for (int i = 0; i < 90; ++i) {
        StockTransactionModel m;
        m.id = QStringLiteral("m-new-%1").arg(i);
        m.warehouseId = QStringLiteral("wh-main");
        m.itemId = QStringLiteral("item-new-%1").arg(i);
        m.quantity = i % 5 == 0 ? 0.0 : i % 5 == 1 ? 2.5 : double(i);
        m.type = i % 3 == 0 ? QStringLiteral("out") : QStringLiteral("in");
        m.pricePerUnit = i % 4 == 0 ? 0.0 : 12.75;
        m.stockValue = m.quantity * m.pricePerUnit;
        m.transactionType = i % 11 == 0 ? QStringLiteral("sale_order") : QStringLiteral("opening_stock");
        m.unitId = i % 2 == 0 ? std::optional<QString>(QStringLiteral("u-pcs")) : std::nullopt;
        if (i % 7 != 0)
            m.transactionDate = march.addDays(i * 3); // months from March to May
        m.isSynced = false;
        m.createdAt = m.updatedAt = march;
        movements.push_back(m);
    }
    const qint64 first = n(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) + 1 AS n FROM stock_transaction"));
    database->transaction([&] { getIt().get<StockTransactionRepository>()->insertTransactionsBulk(movements, true); });
    const qint64 last = n(QStringLiteral("SELECT MAX(rowid) AS n FROM stock_transaction"));
    ASSERT_EQ(last - first + 1, 90);
    auto rows = [&] {
        QStringList lines;
        for (const QString& table : {stock_totals::kKeysTable, stock_totals::kTable})
            for (const auto& r : database->customSelect(QStringLiteral("SELECT * FROM %1 WHERE item_id LIKE 'item-new-%' ORDER BY rowid").arg(table))) {
                QString line = table;
                for (const auto& v : r.values())
                    line += QLatin1Char('|') + QString::number(int(v.index())) + QLatin1Char(':') + db::textFromSql(v);
                lines << line;
            }
        return lines;
    };
    const QStringList atOnce = rows();
    EXPECT_EQ(atOnce.filter(stock_totals::kKeysTable + QLatin1Char('|')).size(), 90 - 9);
    // The same movements made and moved by the statements over the range.
    database->transaction([&] {
        for (const QString& table : {stock_totals::kKeysTable, stock_totals::kTable})
            database->customStatement(QStringLiteral("DELETE FROM %1 WHERE item_id LIKE 'item-new-%'").arg(table));
        stock_totals::movementsAdded(*database, first, last);
        return 0;
    });
    EXPECT_EQ(rows(), atOnce);
}

// The items go in without the search store's per-row triggers: their search rows are added once,
// equal to rows made from the items, and the triggers are back for the next item and change.
TEST_F(ItemImportSave, TheSearchRowsOfAnImportEqualRowsMadeFromTheItems)
{
    seedShop();
    const ImportOutcome o = run(jobOf(kFile));
    ASSERT_FALSE(o.isError()) << o.message().toStdString();
    auto lines = [&](const QString& sql) {
        QStringList out;
        for (const auto& r : database->customSelect(sql)) {
            QString line;
            for (const auto& v : r.values())
                line += db::textFromSql(v) + QLatin1Char('|');
            out << line;
        }
        out.sort();
        return out;
    };
    const QStringList stored = lines(QStringLiteral("SELECT rowid, name, serial_no, hsn_code FROM items_search"));
    EXPECT_EQ(stored.size(), 4);
    EXPECT_EQ(stored, lines(QStringLiteral("SELECT rowid, lower(name), lower(serial_no), lower(hsn_code) FROM items")));
    for (const QString& trigger : item_search::triggerNames())
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'trigger' AND name = '%1'").arg(trigger)), 1) << trigger.toStdString();
    auto found = [&](const QString& phrase) {
        return n(QStringLiteral("SELECT COUNT(*) AS n FROM items_search WHERE items_search MATCH '\"%1\"'").arg(phrase));
    };
    EXPECT_EQ(found(QStringLiteral("parle-g")), 1);
    // A later rename of an imported item and a later import are kept by the triggers and the store.
    database->customStatement(QStringLiteral("UPDATE items SET name = 'Parle Gold 100 g' WHERE name = 'Parle-G 100 g'"));
    EXPECT_EQ(found(QStringLiteral("parle-g")), 0);
    EXPECT_EQ(found(QStringLiteral("parle gold")), 1);
    ASSERT_FALSE(run(tenItems(QStringLiteral("Surf Excel"))).isError());
    EXPECT_EQ(found(QStringLiteral("surf excel")), 10);
    EXPECT_EQ(lines(QStringLiteral("SELECT rowid, name, serial_no, hsn_code FROM items_search")),
              lines(QStringLiteral("SELECT rowid, lower(name), lower(serial_no), lower(hsn_code) FROM items")));
}

// The new items' search rows are found by their rowids: a stray entry left above the greatest
// rowid goes, and each text is stored as lower() gives it whether it needed lowering or not
// (small letters only, capitals, letters outside ASCII, codes of digits).
TEST_F(ItemImportSave, AnImportReplacesAStrayEntryAndStoresEachTextAsLowerGivesIt)
{
    seedShop();
    ASSERT_FALSE(run(tenItems(QStringLiteral("Surf Excel"))).isError());
    const qint64 next = n(QStringLiteral("SELECT MAX(rowid) + 1 AS n FROM items"));
    database->customStatement(QStringLiteral("INSERT INTO items_search (rowid, name, serial_no, hsn_code) VALUES (?, 'stray entry', NULL, NULL)"),
                              {db::SqlValue(next)});
    ImportJob job = jobOf(QByteArray("Name,Sale Price,HSN Code\n"
                                     "amul butter 100 g,50,0405\n"
                                     "\xC3\x89" "CLAIR Toffee,2,\n"
                                     "Mixed Case Item,10,HSN-AB\n"));
    job.shownCodes = {QStringLiteral("ab-01"), QStringLiteral("CD-02"), QStringLiteral("000000000003")};
    const ImportOutcome o = run(job);
    ASSERT_FALSE(o.isError()) << o.message().toStdString();
    EXPECT_EQ(n(QStringLiteral("SELECT rowid AS n FROM items WHERE name = 'amul butter 100 g'")), next);
    auto lines = [&](const QString& sql) {
        QStringList out;
        for (const auto& r : database->customSelect(sql)) {
            QString line;
            for (const auto& v : r.values())
                line += QString::number(int(v.index())) + QLatin1Char(':') + db::textFromSql(v) + QLatin1Char('|');
            out << line;
        }
        return out;
    };
    const QStringList stored = lines(QStringLiteral("SELECT rowid, name, serial_no, hsn_code FROM items_search ORDER BY rowid"));
    EXPECT_EQ(stored.size(), 13);
    EXPECT_EQ(stored, lines(QStringLiteral("SELECT rowid, lower(name), lower(serial_no), lower(hsn_code) FROM items ORDER BY rowid")));
    EXPECT_EQ(stored.filter(QStringLiteral("stray")).size(), 0);
    EXPECT_EQ(stored.filter(QString::fromUtf8("\xC3\x89" "clair toffee")).size(), 1);
    EXPECT_EQ(stored.filter(QStringLiteral("hsn-ab")).size(), 1);
}

TEST_F(ItemImportSave, EachWriteFailingLeavesTheFileAsItWasAndSaysSo)
{
    seedShop();
    NetworkHelper::setOverrideForTests(false);
    const ImportJob job = jobOf(kFile);
    FaultInjector faults(*database);
    const QString before = snapshot();
    int writes = 0;
    for (int k = 1; k < 200; ++k) {
        faults.arm(k);
        const ImportOutcome o = run(job);
        faults.disarm();
        if (!o.failed) {
            writes = k - 1;
            EXPECT_EQ(o.stored, 4);
            break;
        }
        EXPECT_TRUE(o.message().startsWith(QStringLiteral("Import failed, nothing was saved"))) << o.message().toStdString();
        ASSERT_EQ(snapshot(), before) << "write " << k << " left a trace";
        EXPECT_FALSE(getIt().get<ItemImportService>()->isRunning());
    }
    // Categories, units, conversions, items, stock rows, movements, queue rows and the activity row.
    EXPECT_GT(writes, 15);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 4);
}

TEST_F(ItemImportSave, TwoImportsBackToBackAreBothStoredAndTheListFollowsLaterChanges)
{
    seedShop();
    int refreshes = 0;
    std::vector<ItemWithRelational> latest;
    ItemListFilter filter;
    filter.companyId = kCompanyId;
    auto watch = getIt().get<ItemRepository>()->watchRecentItems(filter, [&](const std::vector<ItemWithRelational>& rows) {
        ++refreshes;
        latest = rows;
    });
    auto first = getIt().get<ItemImportService>()->runImport(tenItems(QStringLiteral("Alpha")));
    auto second = getIt().get<ItemImportService>()->runImport(tenItems(QStringLiteral("Beta")));
    const ImportOutcome a = waitForTask(std::move(first));
    const ImportOutcome b = waitForTask(std::move(second));
    EXPECT_EQ(a.stored, 10);
    EXPECT_EQ(b.stored, 10);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 20);
    EXPECT_FALSE(getIt().get<ItemImportService>()->isRunning());

    ItemModel later;
    later.id = QStringLiteral("later");
    later.companyId = kCompanyId;
    later.name = QStringLiteral("Aaa first in the list");
    later.createdAt = later.updatedAt = QDateTime::currentDateTime();
    const int before = refreshes;
    getIt().get<ItemRepository>()->insertItem(later);
    ASSERT_TRUE(waitFor([&] { return refreshes > before; }, 3000));
    ASSERT_FALSE(latest.empty());
}

TEST_F(ItemImportSave, AUserWithoutTheAddItemRightStoresNothing)
{
    seedShop(false, {QStringLiteral("view_item")});
    const QString before = snapshot();
    const ImportOutcome o = run(tenItems());
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.error, loc("itemsNoRight"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(requestsTo(QStringLiteral("/products/bulk-sync")), 0);
}

TEST_F(ItemImportSave, ItemsTheServerRefusesAreSavedAndWaitInTheQueue)
{
    seedShop();
    ImportJob job = tenItems();
    server->setProperty("refusedProductIds", QStringList{job.shownCodes[3], job.shownCodes[7]});
    const ImportOutcome o = run(job);
    EXPECT_EQ(o.stored, 10);
    EXPECT_EQ(o.waiting, 2);
    EXPECT_EQ(o.sent, 8);
    EXPECT_EQ(o.message(), QStringLiteral("10 items saved, 2 waiting to be sent"));
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue WHERE type = 'item'")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 10);

    NetworkHelper::setOverrideForTests(false);
    const ImportOutcome offline = run(tenItems(QStringLiteral("Offline")));
    EXPECT_EQ(offline.stored, 10);
    EXPECT_EQ(offline.waiting, 10);
    EXPECT_EQ(offline.message(), QStringLiteral("10 items saved. Offline: they will be sent when the connection is back"));
}

TEST_F(ItemImportSave, RowsWithErrorsAreSkippedWithTheirReasons)
{
    seedShop();
    // A code stored since the file was checked, and a row without a price.
    ImportJob stored = tenItems(QStringLiteral("Old"));
    stored.rows.resize(1);
    stored.shownCodes.resize(1);
    ASSERT_EQ(run(stored).stored, 1);
    ImportJob job = jobOf("Name,Code,Sale Price\nNew pen,O00000000001,10\nInk,,\nSoap,,40\n");
    job.options.autoGenerateCode = false;
    const ImportOutcome o = run(job);
    EXPECT_EQ(o.stored, 1);
    EXPECT_EQ(o.skipped, 2);
    EXPECT_EQ(o.reasons, (QStringList{QStringLiteral("Row 1: This code is already used by a stored item"),
                                      QStringLiteral("Row 2: Sale price required")}));
    EXPECT_TRUE(o.message().contains(QStringLiteral("2 rows skipped")));
}

// The toast counts in Indian grouping: a 10,000-row import does not read "10000 items".
TEST(ItemImportMessage, CountsAreGroupedTheIndianWay)
{
    struct Case {
        int stored, waiting, skipped;
        bool offline;
        const char* expected;
    };
    const Case cases[] = {
        {10000, 0, 0, false, "10,000 items saved and sent to the server"},
        {125000, 1200, 0, false, "1,25,000 items saved, 1,200 waiting to be sent"},
        {999, 999, 0, true, "999 items saved. Offline: they will be sent when the connection is back"},
    };
    for (const Case& c : cases) {
        ImportOutcome o{.stored = c.stored, .skipped = c.skipped, .waiting = c.waiting, .offline = c.offline};
        EXPECT_EQ(o.message(), QString::fromUtf8(c.expected));
    }
    ImportOutcome skipped;
    skipped.stored = 1;
    skipped.skipped = 1500;
    skipped.reasons = {QStringLiteral("Row 2: Name required")};
    EXPECT_TRUE(skipped.message().contains(QStringLiteral("1,500"))) << skipped.message().toStdString();
}

// An offline import of more items than go in one statement of queue rows, with opening stock in a
// secondary unit: each item waits in the queue with its own body, in the order of the file after
// the new unit's row, and the stock sums the import keeps agree with the movements and with sums
// made again from scratch. Items written later still have their earlier movements summed again.
TEST_F(ItemImportSave, AnOfflineImportQueuesEachItemInFileOrderAndKeepsTheStockSumsOfItsMovements)
{
    seedShop();
    NetworkHelper::setOverrideForTests(false);
    constexpr int kRows = 300;
    QByteArray bytes = "Name,Unit,Secondary Unit,Conversion Rate,Sale Price,Purchase Price,Opening Stock\n";
    for (int i = 1; i <= kRows; ++i)
        bytes += QStringLiteral("Bulk item %1,Pieces,Carton (Ctn),12,%2,8,%3\n").arg(i).arg(10 + i).arg(i % 4).toUtf8();
    const ImportOutcome o = run(jobOf(bytes));
    ASSERT_FALSE(o.isError()) << o.message().toStdString();
    ASSERT_EQ(o.stored, kRows);
    EXPECT_EQ(o.waiting, kRows);

    const auto rows = database->customSelect(QStringLiteral("SELECT type, record_id, payload FROM sync_queue ORDER BY rowid"));
    ASSERT_EQ(rows.size(), std::size_t(kRows + 1));
    EXPECT_EQ(rows[0].readText(QStringLiteral("type")), QStringLiteral("unit"));
    for (int i = 0; i < kRows; ++i) {
        const auto& r = rows[std::size_t(i + 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.readText(QStringLiteral("type")), QStringLiteral("item"));
        EXPECT_EQ(r.readText(QStringLiteral("record_id")), o.itemIds[std::size_t(i)]);
        const SyncJson body = SyncJson::parse(r.readText(QStringLiteral("payload")).toStdString());
        EXPECT_EQ(body["item"]["id"], o.itemIds[std::size_t(i)].toStdString());
        EXPECT_EQ(body["item"]["name"], QStringLiteral("Bulk item %1").arg(i + 1).toStdString());
        EXPECT_EQ(body["opening_stock_transaction"].is_null(), (i + 1) % 4 == 0);
    }

    QStringList ids;
    for (const QString& id : o.itemIds)
        ids << id;
    const auto kept = warehouse_stock_sums::stock(*database, QStringLiteral("wh-main"), ids);
    EXPECT_EQ(kept, warehouse_stock_sums::summedStock(*database, QStringLiteral("wh-main"), ids));
    ASSERT_EQ(kept.size(), std::size_t(kRows));
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(kept.at(o.itemIds[std::size_t(i)]), double((i + 1) % 4)) << i; // the opening stock, in the item's own unit
    auto sums = [&] {
        QStringList lines;
        for (const auto& r : database->customSelect(QStringLiteral("SELECT * FROM warehouse_stock_sums"))) {
            QString line;
            for (const auto& v : r.values())
                line += db::textFromSql(v) + QLatin1Char('|');
            lines << line;
        }
        lines.sort();
        return lines;
    };
    const QStringList imported = sums();
    EXPECT_EQ(imported.size(), kRows - kRows / 4); // a row for each item with an opening stock
    warehouse_stock_sums::rebuild(*database);
    EXPECT_EQ(sums(), imported);

    // A movement that came before its item (a pull writes them in any order): the item's insert
    // sums it again at the rate the item gives it.
    const QString carton = database->customSelect(QStringLiteral("SELECT id FROM units WHERE name = 'Carton'")).at(0).readText(QStringLiteral("id"));
    const QString conversion =
        database->customSelect(QStringLiteral("SELECT unit_conversation_id AS c FROM items WHERE name = 'Bulk item 1'")).at(0).readText(QStringLiteral("c"));
    database->customStatement(QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                                             "transaction_type, unit_id, transaction_date, is_synced, created_at, updated_at) VALUES ('m-early', "
                                             "'wh-main', 'pulled-item', 24, 'in', 0, 0, 'stock_adjustment', ?, 0, 0, 0, 0)"),
                              {carton});
    ItemModel pulled;
    pulled.id = QStringLiteral("pulled-item");
    pulled.companyId = kCompanyId;
    pulled.name = QStringLiteral("Pulled item");
    pulled.unitId = QStringLiteral("u-pcs");
    pulled.unitConversationId = conversion;
    pulled.createdAt = pulled.updatedAt = QDateTime::currentDateTime();
    getIt().get<ItemRepository>()->insertItem(pulled);
    const QStringList one{QStringLiteral("pulled-item")};
    const auto pulledSum = warehouse_stock_sums::stock(*database, QStringLiteral("wh-main"), one);
    EXPECT_EQ(pulledSum, warehouse_stock_sums::summedStock(*database, QStringLiteral("wh-main"), one));
    ASSERT_EQ(pulledSum.size(), 1u);
    // The movement's 24 over the rate 12 of its unit through the item's conversion; 24 before the item came.
    EXPECT_DOUBLE_EQ(pulledSum.begin()->second, 2.0);
}
