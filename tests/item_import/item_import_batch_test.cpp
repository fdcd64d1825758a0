// Imports larger than one statement's rows: the items, stock rows and movements go in many rows to
// a statement, and what the file holds afterwards is what a store of one row at a time holds (the
// queue rows as staging each body alone writes them); a failure anywhere in between leaves the
// file as it was.
#include "frame/frame_fixture.h"

#include "db/app_database.h"
#include "repositories/item_repository.h"
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_service.h"
#include "sync/sync_helper.h"

#include "item_import/fault_injector.h"
#include "support/shop_seed.h"
#include "support/write_faults.h"

#include <stdexcept>

using namespace itemimport;

namespace {

// Past the largest run of rows one statement takes (256) twice over, and not a multiple of any.
constexpr int kRows = 601;

// Rows of three kinds in turn: goods (no type given) with opening stock, goods without, services; new categories
// and units (with a conversion) on the goods.
QByteArray bigFile()
{
    QByteArray bytes = "Item Name,Item Type,Category,Unit,Secondary Unit,Conversion Rate,Sale Price,Purchase Price,Opening Stock\n";
    for (int i = 1; i <= kRows; ++i) {
        const int kind = i % 3;
        bytes += "Batch item " + QByteArray::number(i) + (kind == 0 ? ",Service,Repairs,,,," : ",,Group " + QByteArray::number(i % 4)
                                                                                                + ",Carton (ctn),Crate (crt),6,")
            + QByteArray::number(10 + i % 50) + "," + QByteArray::number(5 + i % 40) + "," + (kind == 1 ? QByteArray::number(i % 9 + 1) : QByteArray())
            + "\n";
    }
    return bytes;
}

} // namespace

class ItemImportBatch : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        seedCompanies();
        signIn();
        database = getIt().get<AppDatabase>();
        seedUser(true, {});
        waitForTask(getIt().get<StaffPermissionService>()->initialize());
        test_support::seedWarehouse({.id = QStringLiteral("wh-main"), .name = QStringLiteral("Main Godown Surat"), .isDefault = true, .createdAt = kT0});
        NetworkHelper::setOverrideForTests(false); // the queue rows stay to be read
    }

    ImportJob job()
    {
        const csvimport::CsvTable table = csvimport::parseBytes(bigFile(), QStringLiteral("items.csv"));
        EXPECT_FALSE(table.hasError());
        ImportJob j;
        j.rows = table.rows;
        j.mapping = autoMap(table.headers);
        j.warehouseId = QStringLiteral("wh-main");
        return j;
    }

    qint64 n(const QString& sql) { return database->customSelect(sql).at(0).readInt(QStringLiteral("n")); }

    QStringList column(const QString& sql, const QString& name)
    {
        QStringList out;
        for (const auto& r : database->customSelect(sql))
            out << r.readText(name);
        return out;
    }

    std::shared_ptr<AppDatabase> database;
};

TEST_F(ItemImportBatch, ALargeImportStoresTheRowsAStoreOfOneRowAtATimeStores)
{
    std::vector<QString> queueRows;
    std::vector<ItemSyncPayload> payloads;
    const ImportOutcome o = getIt().get<ItemImportService>()->store(job(), true, &queueRows, &payloads);
    ASSERT_FALSE(o.failed) << o.error.toStdString();
    ASSERT_EQ(o.stored, kRows);
    ASSERT_EQ(payloads.size(), std::size_t(kRows));

    // Items in the file's order, each with its stock row (goods) and opening movement (stock > 0).
    const QStringList itemIds(o.itemIds.begin(), o.itemIds.end());
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM items ORDER BY rowid"), QStringLiteral("id")), itemIds);
    EXPECT_EQ(column(QStringLiteral("SELECT name FROM items ORDER BY rowid LIMIT 1 OFFSET 599"), QStringLiteral("name")),
              QStringList{QStringLiteral("Batch item 600")});
    const qint64 goods = kRows - kRows / 3;
    const qint64 stocked = (kRows + 2) / 3;
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses_items")), goods);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items i JOIN warehouses_items w ON w.item_id = i.id WHERE i.item_type = 2")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction WHERE transaction_type = 'opening_stock'")), stocked);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses_items w WHERE available_quantity <> "
                               "(SELECT COALESCE(SUM(quantity), 0) FROM stock_transaction s WHERE s.item_id = w.item_id)")),
              0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM categories")), 5);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM units")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations")), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT rowid || '|' || name || '|' || serial_no || '|' || COALESCE(hsn_code, '') AS t FROM items_search ORDER BY rowid"),
                     QStringLiteral("t")),
              column(QStringLiteral("SELECT rowid || '|' || lower(name) || '|' || lower(serial_no) || '|' || COALESCE(lower(hsn_code), '') AS t FROM items "
                                    "ORDER BY rowid"),
                     QStringLiteral("t")));

    // The queue: one row per item in the file's order after the new categories' and units' rows,
    // each as staging its body alone writes it (same type, payload, record id, unsent).
    const QStringList rows(queueRows.begin(), queueRows.end());
    EXPECT_EQ(column(QStringLiteral("SELECT id FROM sync_queue WHERE type = 'item' ORDER BY rowid"), QStringLiteral("id")), rows);
    EXPECT_EQ(column(QStringLiteral("SELECT record_id FROM sync_queue WHERE type = 'item' ORDER BY rowid"), QStringLiteral("record_id")), itemIds);
    EXPECT_EQ(column(QStringLiteral("SELECT type FROM sync_queue ORDER BY rowid LIMIT 8"), QStringLiteral("type")),
              (QStringList{QStringLiteral("category"), QStringLiteral("category"), QStringLiteral("category"), QStringLiteral("category"),
                           QStringLiteral("category"), QStringLiteral("unit"), QStringLiteral("unit"), QStringLiteral("item")}));
    const auto stored = database->customSelect(QStringLiteral("SELECT type, payload, synced, record_id FROM sync_queue WHERE type = 'item' ORDER BY rowid"));
    ASSERT_EQ(stored.size(), std::size_t(kRows));
    struct Undo : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    try {
        database->transaction([&] {
            for (std::size_t i = 0; i < payloads.size(); ++i) {
                const QString alone = SyncHelper::enqueue(ItemRepository::versionedSyncPayload(payloads[i]), QStringLiteral("item"));
                const auto one = database->customSelect(QStringLiteral("SELECT type, payload, synced, record_id FROM sync_queue WHERE id = ?"), {alone});
                ASSERT_EQ(one.size(), 1u);
                for (const char* c : {"type", "payload", "synced", "record_id"})
                    EXPECT_EQ(db::textFromSql(one[0].value(QString::fromLatin1(c))), db::textFromSql(stored[i].value(QString::fromLatin1(c))))
                        << c << " of row " << i;
            }
            throw Undo("compared");
        });
    } catch (const Undo&) {
    }
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), kRows + 7);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs WHERE entity_type = 'product'")), 1);
}

// A failing write anywhere in the store (among the items, the stock rows, the movements or the
// queue rows) leaves the file as it was. The injected failure makes every table fire a trigger
// (its statements then take a few dozen rows); a full file fails statements of a few hundred rows
// written "OR FAIL".
TEST_F(ItemImportBatch, AFailureInTheMiddleOfALargeStoreLeavesNothingWritten)
{
    const ImportJob j = job();
    {
        FaultInjector faults(*database);
        // The writes a whole store makes: the countdown's fall when nothing fails.
        faults.arm(1000000);
        const ImportOutcome whole = getIt().get<ItemImportService>()->store(j, true);
        ASSERT_FALSE(whole.failed) << whole.error.toStdString();
        const qint64 writes = 1000000 - n(QStringLiteral("SELECT n FROM fault_countdown"));
        faults.disarm();
        ASSERT_GT(writes, 4 * kRows);
        database->transaction([&] {
            for (const char* t : {"stock_transaction", "warehouses_items", "sync_queue", "items", "categories", "units", "unit_conversations",
                                  "local_activity_logs"})
                database->customStatement(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        });
        const QString emptied = test_support::fileSnapshot(*database);
        // The last write is the activity row, the kRows before it the queue rows.
        for (const qint64 k : {qint64(kRows / 2), writes / 2, writes - kRows / 2, writes}) {
            SCOPED_TRACE(k);
            faults.arm(int(k));
            const ImportOutcome o = getIt().get<ItemImportService>()->store(j, true);
            faults.disarm();
            EXPECT_TRUE(o.failed);
            EXPECT_EQ(test_support::fileSnapshot(*database), emptied);
        }
    }
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 0);
    // A file that may grow by only a few pages: the store fails at whichever statement needs one
    // more.
    for (const int room : {1, 40, 120, 200}) {
        SCOPED_TRACE(room);
        test_support::FullDatabaseFile file(*database);
        database->customSelect(QStringLiteral("PRAGMA max_page_count = %1").arg(n(QStringLiteral("SELECT page_count AS n FROM pragma_page_count")) + room));
        const QString kept = test_support::fileSnapshot(*database);
        const ImportOutcome o = getIt().get<ItemImportService>()->store(j, true);
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(test_support::fileSnapshot(*database), kept);
    }
}
