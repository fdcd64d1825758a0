// The item import's paths on the busy shop's file: reading, mapping and checking a 10,000-row
// file, storing it in one transaction, checking a 10,000-row grid again after one cell changed,
// and the bulk editor's save of 500 rows. Each run's items are removed afterwards, so the shop
// file stays as it was.
#include "item_import_bench.h"

#include "bench_memory.h"
#include "bench_paths.h"
#include "shop_data.h"

#include "db/app_database.h"
#include "composition/service_locator.h"
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_rules.h"
#include "services/item_import/item_import_service.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

using namespace itemimport;

namespace {

using bench_memory::memoryKb;
using bench_memory::resetPeak;

// An Excel-style export: byte-order mark, CR LF, quoted descriptions with line breaks, new
// categories and units, opening stock.
QByteArray shopFile(int rows)
{
    QByteArray bytes = "\xEF\xBB\xBFItem Name,Category,Unit,Secondary Unit,Conversion Rate,Sale Price,Purchase Price,Tax Rate (%),"
                       "Opening Stock,Description\r\n";
    for (int i = 1; i <= rows; ++i)
        bytes += "Bench import item " + QByteArray::number(i) + ",Bench group " + QByteArray::number(i % 7)
            + ",Bench piece (bpc),Bench box (bbx),12," + QByteArray::number(10 + i % 90) + "," + QByteArray::number(8 + i % 80)
            + ",," + QByteArray::number(i % 50) + ",\"Line one\r\nline two\"\r\n";
    return bytes;
}

ImportJob fileJob(const csvimport::CsvTable& table)
{
    ImportJob job;
    job.rows = table.rows;
    job.mapping = autoMap(table.headers);
    job.warehouseId = QStringLiteral("bench-import-warehouse");
    return job;
}

std::vector<QStringList> editorRows(int count)
{
    std::vector<QStringList> rows;
    for (int i = 1; i <= count; ++i) {
        QStringList r;
        for (int f = 0; f < kFieldCount; ++f)
            r << QString();
        r[int(Field::name)] = QStringLiteral("Bench typed item %1").arg(i);
        r[int(Field::sellingPrice)] = QString::number(20 + i % 70);
        r[int(Field::unit)] = QStringLiteral("Bench piece");
        r[int(Field::category)] = QStringLiteral("Bench group %1").arg(i % 5);
        r[int(Field::openingStock)] = QString::number(i % 30);
        rows.push_back(r);
    }
    return rows;
}

// Removes what the bench imports wrote: their items with stock rows and movements, the stock
// stores' rows of those items (a removed movement leaves its key's row at zero, and the next
// import's items have new ids: left, they would grow the shop by 10,000 rows a table each run),
// the new categories, units and conversions, the queue rows and the activity rows.
void removeImported(AppDatabase& db)
{
    db.transaction([&] {
        const QString items = QStringLiteral("SELECT id FROM items WHERE name LIKE 'Bench %'");
        db.customStatement(QStringLiteral("DELETE FROM stock_transaction WHERE item_id IN (%1)").arg(items));
        // Also the rows earlier bench runs left of items no longer in the shop, with no movement.
        for (const char* store : {"warehouse_stock_sums", "stock_movement_totals", "stock_movement_keys"})
            db.customStatement(QStringLiteral("DELETE FROM %1 WHERE item_id IN (%2) OR (item_id NOT IN (SELECT id FROM items) "
                                              "AND NOT EXISTS (SELECT 1 FROM stock_transaction m WHERE m.item_id = %1.item_id))")
                                   .arg(QString::fromLatin1(store), items));
        db.customStatement(QStringLiteral("DELETE FROM warehouses_items WHERE item_id IN (%1)").arg(items));
        db.customStatement(QStringLiteral("DELETE FROM sync_queue WHERE payload LIKE '%Bench %'"));
        db.customStatement(QStringLiteral("DELETE FROM unit_conversations WHERE primary_unit_id IN (SELECT id FROM units WHERE name LIKE 'Bench %')"));
        db.customStatement(QStringLiteral("DELETE FROM items WHERE name LIKE 'Bench %'"));
        db.customStatement(QStringLiteral("DELETE FROM categories WHERE name LIKE 'Bench %'"));
        db.customStatement(QStringLiteral("DELETE FROM units WHERE name LIKE 'Bench %'"));
        db.customStatement(QStringLiteral("DELETE FROM local_activity_logs WHERE entity_type = 'product' AND new_data LIKE '%\"import\"%'"));
        return 0;
    });
}

} // namespace

namespace {

void addPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain)
{
    // The shop's owner imports: the right to add items is the owner's.
    benchpaths::signInShopOwner(db);
    db->customStatement(QStringLiteral("INSERT OR IGNORE INTO warehouses (id, company_id, name, type, is_default, is_synced, created_at, "
                                       "updated_at, version, has_conflict) VALUES ('bench-import-warehouse', ?, 'Bench godown', 1, 0, 1, 0, 0, 1, 0)"),
                        {db::toSql(shop::kCompany)});
    removeImported(*db);

    constexpr int kFileRows = 10000;
    const QByteArray bytes = shopFile(kFileRows);
    // Held by each path, which may run after this returns.
    const std::shared_ptr<ItemImportService> service = getIt().get<ItemImportService>();

    // Reading, mapping and checking: the program's reads of the lookups replayed as the floor.
    benchpaths::addReadPath(*db, plain, "item import: read, map, check 10,000 rows", 5, [bytes, service] {
        const csvimport::CsvTable table = csvimport::parseBytes(bytes, QStringLiteral("shop.csv"));
        const ImportJob job = fileJob(table);
        const Lookups lookups = service->loadLookups(shop::kCompany);
        const CellMessages messages = validateRows(job.rows, job.mapping, lookups, job.options);
        benchmark::DoNotOptimize(messages.errorCount());
    });

    // The store: one transaction of categories, units, conversions, items, stock rows,
    // movements, queue rows and the activity row.
    const csvimport::CsvTable table = csvimport::parseBytes(bytes, QStringLiteral("shop.csv"));
    const ImportJob job = fileJob(table);
    // The statements are captured just before the floor's first run, not now: the follow-ups of
    // the store name the rowids its inserts were given, and a replay gets the same ones only while
    // no other path has written rows to those tables since the capture (each run's rows are removed
    // after it). Captured now, the runs of the paths before this one would move the replayed rows
    // away from the ranges their follow-ups read.
    const auto capturedWhenFirstReplayed = [db, &plain](const char* name, std::function<void()> work) {
        auto statements = std::make_shared<std::optional<std::vector<CapturedStatement>>>();
        return [db, &plain, name, work = std::move(work), statements] {
            if (!*statements) {
                *statements = benchpaths::capture(*db, work);
                removeImported(*db);
                benchpaths::printProfile(plain, name, **statements);
            }
            const double s = benchpaths::replay(plain, benchpaths::withFreshIds(**statements));
            removeImported(*db);
            return s;
        };
    };
    benchpaths::addPath(
        "item import: store 10,000 items", 3,
        [db, job, service] {
            resetPeak();
            const long before = memoryKb("VmRSS:");
            const double s = benchpaths::timed([&] { service->store(job, true); });
            std::fprintf(stderr, "item import: store 10,000 items: peak memory growth %ld MB\n", (memoryKb("VmHWM:") - before) / 1024);
            removeImported(*db);
            return s;
        },
        capturedWhenFirstReplayed("item import store", [job, service] { service->store(job, true); }));

    // One cell changed in a 10,000-row grid: every row checked again (lookups in memory). The
    // floor is one pass over every cell of the grid, the least a new check has to read.
    auto grid = std::make_shared<std::vector<QStringList>>(table.rows);
    auto lookups = std::make_shared<Lookups>(service->loadLookups(shop::kCompany));
    const ColumnMapping mapping = job.mapping;
    auto edits = std::make_shared<int>(0);
    benchpaths::addPath(
        "item import: check again after one edit, 10,000 rows", 20,
        [grid, lookups, mapping, edits] {
            return benchpaths::timed([&] {
                (*grid)[std::size_t(*edits % kFileRows)][5] = QString::number(11 + (*edits)++ % 50);
                const CellMessages messages = validateRows(*grid, mapping, *lookups, ImportOptions());
                benchmark::DoNotOptimize(messages.warningCount());
            });
        },
        [grid] {
            return benchpaths::timed([&] {
                qsizetype blank = 0;
                for (const auto& row : *grid)
                    for (const auto& cell : row)
                        blank += cell.trimmed().isEmpty() ? 1 : 0;
                benchmark::DoNotOptimize(blank);
            });
        });

    // The bulk editor's save of 500 typed rows, through the same store.
    const ImportJob typed = bulkEditorJob(editorRows(500), QStringLiteral("bench-import-warehouse"), true);
    benchpaths::addPath(
        "bulk editor: save 500 rows", 10,
        [db, typed, service] {
            const double s = benchpaths::timed([&] { service->store(typed, true); });
            removeImported(*db);
            return s;
        },
        capturedWhenFirstReplayed("bulk editor save", [typed, service] { service->store(typed, true); }));
}

} // namespace

void addItemImportPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain)
{
    // Only when one of its rows is asked for: the store of 10,000 items is captured at once.
    if (!benchpaths::selected("item import: read, map, check 10,000 rows") && !benchpaths::selected("item import: store 10,000 items")
        && !benchpaths::selected("item import: check again after one edit, 10,000 rows") && !benchpaths::selected("bulk editor: save 500 rows"))
        return;
    // A failure here leaves these rows out and the rest of the table standing.
    try {
        addPaths(db, plain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "item import paths left out: %s\n", e.what());
    }
}
