// Times the hot paths of the data layer on a busy shop's encrypted file against plain prepared
// statements (the same statements, straight on the SQLite C API) run on the same file in the
// same run, and prints median, 95th percentile and their ratio.
#include "admin_staff_bench.h"
#include "bench_paths.h"
#include "dashboard_screen_bench.h"
#include "document_paths.h"
#include "item_import_bench.h"
#include "list_screens_bench.h"
#include "phone_item_bench.h"
#include "repositories/document_list_totals.h"
#include "plain_sql.h"
#include "purchase_paths.h"
#include "report_bench.h"
#include "money_stock_shop_data.h"
#include "report_shop_data.h"
#include "shop_data.h"

#include "db/app_database.h"
#include "utils/startup_wait.h"
#include "db/database_lending.h"
#include "db/database_opener.h"
#include "db/opening_steps.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/companies_table.h"
#include "db/tables/items_table.h"
#include "repositories/dashboard_statistics_repository.h"
#include "utils/loop_pause_probe.h"
#include "session/session_manager.h"
#include "db/windows_sqlite3_service.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

const QString kKey = QStringLiteral("bench-only-key-of-a-throwaway-file");
// The splash screen's wait before its start decision.
constexpr int kSplashWaitMs = 2000;
constexpr double kSplashWait = kSplashWaitMs / 1000.0;

using benchpaths::addPath;
using benchpaths::capture;
using benchpaths::Clock;
using benchpaths::replay;
using benchpaths::secondsSince;
using benchpaths::withFreshIds;

DatabaseOpenOptions optionsFor(const QString& path)
{
    DatabaseOpenOptions o;
    o.path = path;
    o.key = kKey;
    o.loadLibrary = [] { return WindowsSqlite3Service::loadSqlite3Dll(); };
    o.loadDefaultLibrary = o.loadLibrary;
    return o;
}

struct Figures {
    double median = 0;
    double p95 = 0;
};

// Keeps the console output and remembers each benchmark's median and 95th percentile.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate)
                continue;
            if (r.aggregate_name == "median")
                figures[r.run_name.function_name].median = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "p95")
                figures[r.run_name.function_name].p95 = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, Figures> figures;
};

void printTable(const TableReporter& reporter, const ShopSize& size, const QString& file)
{
    std::printf("\nBusy shop: %d bills of %d lines, %d items, %d parties, %d warehouses; encrypted file %s (%.0f MB)\n",
                size.bills, size.linesPerBill, size.items, size.parties, size.warehouses, qPrintable(file),
                double(QFileInfo(file).size()) / 1e6);
    std::printf("%-42s %12s %12s %12s %12s %8s\n", "path", "floor med", "floor p95", "program med", "program p95", "ratio");
    for (const std::string& path : benchpaths::paths()) {
        const auto f = reporter.figures.find(path + "/floor");
        const auto p = reporter.figures.find(path + "/program");
        if (f == reporter.figures.end() || p == reporter.figures.end())
            continue;
        std::printf("%-42s %9.3f ms %9.3f ms %9.3f ms %9.3f ms %7.2fx\n", path.c_str(), f->second.median, f->second.p95,
                    p->second.median, p->second.p95, f->second.median > 0 ? p->second.median / f->second.median : 0.0);
    }
    std::fflush(stdout);
}

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type >= QtCriticalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    bool tiny = false;
    QString probe; // --sql=<statement>: its plan and timing on the shop file, then exit
    QString dataDir = QStringLiteral("bench-data");
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--quick"))
            quick = true;
        else if (a == QLatin1String("--tiny"))
            tiny = true;
        else if (a.startsWith(QLatin1String("--sql=")))
            probe = a.mid(6);
        else if (a.startsWith(QLatin1String("--data-dir=")))
            dataDir = a.mid(11);
        else
            rest.push_back(argv[i]);
    }
    QDir().mkpath(dataDir + QStringLiteral("/home"));
    dataDir = QFileInfo(dataDir).absoluteFilePath();
    // The program's folders (preferences, credential store, logs) live beside the data file.
    qputenv("HOME", (dataDir + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dataDir + QStringLiteral("/home/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dataDir + QStringLiteral("/home/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (dataDir + QStringLiteral("/home/cache")).toLocal8Bit());
    qInstallMessageHandler(quietMessages);
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    // The report PDF rows lay out text (fonts need the GUI application) and the report screen
    // rows draw widgets: the widget application, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrvaneBench"));
    QCoreApplication::setApplicationName(QStringLiteral("orvane-bench"));

    const ShopSize size = tiny ? ShopSize::tiny() : quick ? ShopSize::quick() : ShopSize::full();
    const QString file = dataDir + QStringLiteral("/shop-%1.sqlite").arg(size.bills);
    const QString done = file + QStringLiteral(".complete");
    if (!QFile::exists(done)) {
        QFile::remove(file);
        std::fprintf(stderr, "Writing the shop into %s ...\n", qPrintable(file));
        const auto t0 = Clock::now();
        // A new encrypted file: schema, indexes, version. It is written without the cipher's
        // locked memory, which costs two system calls per allocation (most of the writing time):
        // the file is the same, and the connections opened for the timings turn it on.
        DatabaseOpenOptions writing = optionsFor(file);
        writing.lockedMemory = false;
        AppDatabase made(writing);
        ShopWriter writer(made, size);
        writer.writeReferenceRows();
        writer.writeItemsAndParties();
        writer.writeBills();
        report_shop::ensureReportRows(made, writer.dayOf(0), size);
        money_stock_shop::ensureMoneyAndStockRows(made, writer.dayOf(0), size);
        writePurchaseHistory(made, writer.dayOf(0), size);
        QFile(done).open(QIODevice::WriteOnly);
        std::fprintf(stderr, "  written in %.1f s\n", secondsSince(t0));
    }
    SessionManager::setCompanyId(shop::kCompany);

    auto db = std::make_shared<AppDatabase>(optionsFor(file));
    db->select(db->companies()).get();
    report_shop::ensureReportRows(*db, ShopWriter(*db, size).dayOf(0), size);
    money_stock_shop::ensureMoneyAndStockRows(*db, ShopWriter(*db, size).dayOf(0), size);
    auto library = WindowsSqlite3Service::loadSqlite3Dll();
    // The floor runs on the program's own connection: the same page cache and settings, and no
    // second connection whose writes would make the other drop its cache at each turn.
    PlainSql plain(db->connection());
    benchpaths::countMissesOn(&db->connection());
    benchpaths::setPause([weak = std::weak_ptr<AppDatabase>(db)] {
        if (const auto open = weak.lock())
            open->checkpointIfDue();
    });
    if (!probe.isEmpty()) {
        // Values for the statement's parameters: ORVANE_BENCH_ARGS, comma-separated (whole
        // numbers bound as integers).
        std::vector<db::SqlValue> args;
        for (const QString& a : qEnvironmentVariable("ORVANE_BENCH_ARGS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool number = false;
            const qint64 n = a.toLongLong(&number);
            args.push_back(number ? db::SqlValue(n) : db::SqlValue(a));
        }
        for (const QString& line : plain.plan(probe, args))
            std::printf("  | %s\n", qPrintable(line));
        auto timeRuns = [](const char* who, const std::function<int()>& run) {
            std::vector<double> times;
            int rows = 0;
            for (int i = 0; i < 7; ++i) {
                const auto t0 = Clock::now();
                rows = run();
                times.push_back(secondsSince(t0) * 1000);
            }
            std::sort(times.begin(), times.end());
            std::printf("%s: %d rows, median %.3f ms, min %.3f ms\n", who, rows, times[3], times[0]);
        };
        timeRuns("floor", [&] { return plain.run(probe, args); });
        timeRuns("program", [&] { return int(db->customSelect(probe, args).size()); });
        // ORVANE_BENCH_SHOW=N: the first N rows' values too.
        const auto shown = db->customSelect(probe, args);
        for (int i = 0; i < std::min<int>(qEnvironmentVariableIntValue("ORVANE_BENCH_SHOW"), int(shown.size())); ++i) {
            QStringList cells;
            for (const auto& v : shown[size_t(i)].values())
                cells << db::textFromSql(v);
            std::printf("  %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
        }
        return 0;
    }

    ShopWriter writer(*db, size);
    int nextBill = size.bills + 1;
    const QDateTime today = writer.dayOf(size.bills);
    auto sales = std::make_shared<SaleRepository>(db, txn_support::companyAndChildIdsFrom(db));
    auto entryRepository = std::make_shared<AccountTransactionRepository>(db, std::make_shared<AccountRepository>(db));
    AccountTransactionRepository& entries = *entryRepository;
    TransactionRepository transactions(db, entryRepository);
    StockTransactionRepository stock(*db);
    // Only the bulk insert is timed: it needs none of the parts the lists and the sends read.
    ItemRepository items(*db, {});

    SaleListFilter list;
    list.companyId = shop::kCompany;
    SaleListFilter matching = list;
    matching.searchText = QStringLiteral("Traders 17");
    SaleListFilter nothing = list;
    nothing.searchText = QStringLiteral("no such bill anywhere");
    const QDateTime monthFrom = writer.dayOf(size.bills / 2);
    const QDateTime monthTo = monthFrom.addDays(30);
    const QDateTime summaryFrom = writer.dayOf(size.bills / 4);
    const QString ledgerParty = shop::partyId(7);

    auto saveBill = [&] { db->transaction([&] { writer.writeBill(nextBill++, today, true); }); };
    // An item's first save in a month makes its month rows (line totals, stock totals), which every
    // later save of it only changes; on a new shop nearly every item of the captured bill is such a
    // first, and the floor's replay of those inserts collided ("UNIQUE constraint failed:
    // document_line_totals..."). As captureRounds does, the captured bill is saved once untimed
    // first: the same lines (a copy of the writer draws the same items and party) in the same
    // warehouse, under a number no later bill takes.
    {
        ShopWriter same = writer;
        db->transaction([&] { same.writeBill(nextBill + 1000000 * size.warehouses, today, true); });
    }
    const auto saveStatements = capture(*db, saveBill);
    benchpaths::printProfile(plain, "save a bill", saveStatements);

    std::vector<ItemModel> bulk;
    auto makeBulk = [&] {
        bulk.clear();
        for (int i = 0; i < size.items; ++i) {
            ItemModel m;
            m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            m.companyId = QStringLiteral("company-bulk");
            m.name = QStringLiteral("Bulk item %1").arg(i);
            m.sellingPrice = 10 + i % 50;
            m.unitId = shop::kUnit;
            m.createdAt = today;
            m.updatedAt = today;
            bulk.push_back(std::move(m));
        }
    };
    auto dropBulk = [&] { db->customStatement(QStringLiteral("DELETE FROM items WHERE company_id = 'company-bulk'"), {}, {QStringLiteral("items")}); };
    makeBulk();
    const auto bulkStatements = capture(*db, [&] { items.insertItemsBulk(bulk); });
    dropBulk();
    benchpaths::printProfile(plain, "insert items", bulkStatements);
    dropBulk();

    auto readPath = [&](const std::string& name, int repetitions, std::function<void()> work) {
        benchpaths::addReadPath(*db, plain, name, repetitions, std::move(work));
    };

    addPath("opening, first read", 10,
            [&] {
                const auto t0 = Clock::now();
                AppDatabase opened(optionsFor(file));
                opened.select(opened.companies()).get();
                return secondsSince(t0);
            },
            [&] {
                const auto t0 = Clock::now();
                auto c = db::SqliteConnection::open(library, file);
                DatabaseOpener::applyFileSettings(*c, kKey, 60000);
                PlainSql p(*c);
                p.run(QStringLiteral("SELECT * FROM companies"));
                return secondsSince(t0);
            });
    addPath("save a 20-line bill (batches, payment)", 30,
            [&] {
                const auto t0 = Clock::now();
                saveBill();
                return secondsSince(t0);
            },
            [&] {
                const auto fresh = withFreshIds(saveStatements);
                return replay(plain, fresh);
            });

    // The sales list stays open (watched) while bills are saved; the re-run is part of the cost.
    int deliveries = 0;
    db::WatchSubscription watched;
    std::vector<CapturedStatement> watchStatements;
    {
        auto sub = sales->watchRecentSales(list, 20, [&](const std::vector<SaleOrderListItem>&) { ++deliveries; });
        watchStatements = capture(*db, [&] {
            db->markTablesUpdated({QStringLiteral("sales")});
            QCoreApplication::processEvents();
        });
    }
    addPath("save a bill with the sales list watched", 30,
            [&] {
                if (!watched.active())
                    watched = sales->watchRecentSales(list, 20, [&](const std::vector<SaleOrderListItem>&) { ++deliveries; });
                const int before = deliveries;
                const auto t0 = Clock::now();
                saveBill();
                QCoreApplication::processEvents();
                const double s = secondsSince(t0);
                if (deliveries != before + 1)
                    std::fprintf(stderr, "the watched list was re-run %d times for one save\n", deliveries - before);
                return s;
            },
            [&] {
                const auto fresh = withFreshIds(saveStatements);
                const auto t0 = Clock::now();
                replay(plain, fresh);
                replay(plain, watchStatements);
                return secondsSince(t0);
            });
    readPath("newest page of the sales list", 50, [&] { sales->getPaginatedWithDetails(list, 0, 20); });
    readPath("sales search, matching", 30, [&] { sales->getPaginatedWithDetails(matching, 0, 20); });
    readPath("sales search, matching nothing", 10, [&] { sales->getPaginatedWithDetails(nothing, 0, 20); });
    readPath("party ledger", 30, [&] { transactions.listByParty(ledgerParty); });
    // The data layer's own cost per statement and per row: one-row reads by id through the select
    // builder, and one-column updates by id through the engine (in one transaction), beside the
    // same statements run plainly.
    std::vector<QString> layerIds;
    for (int i = 0; i < 200; ++i)
        layerIds.push_back(shop::itemId(i * 7 % size.items));
    readPath("layer: 200 one-row reads by id", 20, [&] {
        for (const QString& id : layerIds)
            db->select(db->items()).where(db->items().id().equals(id)).getSingleOrNull();
    });
    if (benchpaths::selected("layer: 200 one-row updates by id")) {
        std::vector<std::pair<QString, QString>> names;
        for (const QString& id : layerIds)
            names.emplace_back(id, db->select(db->items()).where(db->items().id().equals(id)).getSingle().name);
        auto updateAll = [&, names] {
            db->transaction([&] {
                for (const auto& [id, name] : names) {
                    ItemsCompanion c;
                    c.name = name;
                    db->update(db->items(), c, db->items().id().equals(id));
                }
            });
        };
        const auto updateStatements = capture(*db, updateAll);
        addPath("layer: 200 one-row updates by id", 20, [updateAll] { return benchpaths::timed(updateAll); },
                [&plain, updateStatements] { return replay(plain, updateStatements); });
    }
    // The desktop bill list: one page of a month with its count, and its three summary cards.
    DocumentListFilters billMonth;
    billMonth.fromDay = monthFrom.date();
    billMonth.toDay = monthTo.date();
    DocumentListTotals billTotals(db);
    readPath("bill list page of a month, with its count", 30, [&] {
        SaleListFilter f = list;
        f.type = DocumentType::bill;
        f.fromDate = billMonth.fromBound();
        f.toDate = billMonth.toBound();
        sales->getPaginatedWithDetails(f, 0, 15);
        sales->getTotalCount(f);
    });
    readPath("bill list summary cards of a month", 30, [&] { billTotals.saleBills(shop::kCompany, billMonth); });
    readPath("bill list summary cards of the year", 10, [&] { billTotals.saleBills(shop::kCompany, DocumentListFilters{}); });
    readPath("account statement, one month page", 30,
             [&] { entries.getPaginatedByAccountId(shop::kCash, monthFrom, 1, 20, monthTo); });
    readPath("stock summary of every item", 5, [&] { stock.getItemStockSummaries(summaryFrom, today); });
    // Everything the dashboard reads when it opens, with "now" at the shop's last day.
    auto openDashboard = [today](const std::shared_ptr<AppDatabase>& on) {
        DashboardStatisticsRepository dashboard(on, txn_support::companyAndChildIdsFrom(on), [today] { return today; });
        dashboard.getDashboardStatistics();
        dashboard.getRevenueAnalytics(RevenueFilterPeriod::month);
        dashboard.getMonthlySalesData();
        dashboard.getMonthlyPurchaseData();
        dashboard.getRevenueByAccountType();
        dashboard.getRecentInvoices();
        dashboard.getLowStockItems();
        dashboard.getRecentPurchases();
        dashboard.getUpcomingDueBills();
    };
    DashboardStatisticsRepository dashboard(db, txn_support::companyAndChildIdsFrom(db), [today] { return today; });
    readPath("dashboard open (all figures and lists)", 20, [&] { openDashboard(db); });
    // A start: the file opened (key, checks, schema, derived stores), its first read, and the
    // dashboard's figures and lists on the new connection's cold cache.
    if (benchpaths::selected("start to the dashboard's figures")) {
        const auto dashboardStatements = capture(*db, [&] { openDashboard(db); });
        {
            auto opened = std::make_shared<AppDatabase>(optionsFor(file));
            opened->select(opened->companies()).get();
            std::fprintf(stderr, "Opening steps of the shop's file:\n");
            for (const opening_steps::Step& step : opening_steps::last())
                std::fprintf(stderr, "  %-28s %9.3f ms\n", qPrintable(step.name), step.milliseconds);
        }
        addPath("start to the dashboard's figures", 10,
                [&] {
                    const auto t0 = Clock::now();
                    auto opened = std::make_shared<AppDatabase>(optionsFor(file));
                    opened->select(opened->companies()).get();
                    openDashboard(opened);
                    return secondsSince(t0);
                },
                [&, dashboardStatements] {
                    const auto t0 = Clock::now();
                    auto c = db::SqliteConnection::open(library, file);
                    DatabaseOpener::applyFileSettings(*c, kKey, 60000);
                    PlainSql p(*c);
                    p.run(QStringLiteral("SELECT * FROM companies"));
                    replay(p, dashboardStatements);
                    return secondsSince(t0);
                });
    }
    // A start as the program makes it, the splash's 2-second wait counted: the file opened by the
    // first read (the activity-log upload's, before the first screen), then the splash's wait,
    // beside which a thread with the open database on loan reads what the dashboard opens with;
    // the decision waits for the wait and the hand-over, then the dashboard takes what was read.
    // Beside it the same start without the reads on loan (the dashboard on a cold cache). The
    // floors: the plain opening, the wait, and the dashboard's statements replayed (beside the wait
    // when they are read on loan: the dashboard is then handed what they read).
    if (benchpaths::selected("start to the dashboard, splash's wait") || benchpaths::selected("start to the painted dashboard, splash's wait")) {
        const auto dashboardStatements = capture(*db, [&] { openDashboard(db); });
        auto splashWait = [](AppDatabase& opened) -> QCoro::Task<void> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(kSplashWaitMs));
            co_await db::lending::handedOver(opened);
        };
        // The rows run after this block: what they use is copied into them.
        auto plainStart = [library, file, dashboardStatements](bool readsBeside) {
            const auto t0 = Clock::now();
            auto c = db::SqliteConnection::open(library, file);
            DatabaseOpener::applyFileSettings(*c, kKey, 60000);
            PlainSql p(*c);
            p.run(QStringLiteral("SELECT * FROM companies"));
            const double opening = secondsSince(t0);
            const double cold = replay(p, dashboardStatements);
            if (!readsBeside)
                return opening + kSplashWait + cold;
            // The dashboard then takes what was read beside the wait: nothing is read again.
            return opening + std::max(kSplashWait, cold);
        };
        // The file opened, then the splash's wait with a thread reading on loan beside it what the
        // dashboard opens with, and the hand-over: the opened file, as the start leaves it.
        // `afterOpening` runs once the file is open (the program opens it beside the splash).
        auto openedOnLoan = [file, today, splashWait](const std::function<void()>& afterOpening = {}) {
            auto opened = std::make_shared<AppDatabase>(optionsFor(file));
            opened->select(opened->companies()).get();
            if (afterOpening)
                afterOpening();
            AppDatabase* raw = opened.get();
            // As the start lends it: a loan that gives way to the window's statements.
            auto reading = db::lending::readGivingWay(*opened, [raw, today] {
                const std::shared_ptr<AppDatabase> on(std::shared_ptr<AppDatabase>{}, raw);
                DashboardStatisticsRepository(on, txn_support::companyAndChildIdsFrom(on), [today] { return today; },
                                              [] { return std::optional<QString>(shop::kCompany); })
                    .readWhatTheDashboardOpensWith();
            });
            waitForTask(splashWait(*opened));
            waitForTask(std::move(reading));
            return opened;
        };
        addPath("start to the dashboard, splash's wait (reads on loan beside it)", 5,
                [openedOnLoan, openDashboard] {
                    const auto t0 = Clock::now();
                    openDashboard(openedOnLoan());
                    return secondsSince(t0);
                },
                [plainStart] { return plainStart(true); });
        // The same start to the dashboard screen itself: built on the opened file once the wait is
        // over, its figures, charts and lists shown and the window drawn at 1366x768. Its floor is
        // the plain start's (the drawing has no plain form).
        addPath("start to the painted dashboard, splash's wait (reads on loan beside it)", 5,
                [openedOnLoan, today] {
                    // The loop's longest pause from the splash's wait (the file open) to the painted
                    // dashboard.
                    LoopPauseProbe probe;
                    const auto t0 = Clock::now();
                    if (!dashboard_bench::showPaintedDashboard(openedOnLoan([&] { probe.reset(); }), today))
                        std::fprintf(stderr, "start to the painted dashboard: its figures did not come\n");
                    const double s = secondsSince(t0);
                    list_screens_bench::notePauses("start: splash's wait to the painted dashboard", probe.longestMs(), 0);
                    return s;
                },
                [plainStart] { return plainStart(true); });
        addPath("start to the dashboard, splash's wait (no reads beside it)", 5,
                [file, splashWait, openDashboard] {
                    const auto t0 = Clock::now();
                    auto opened = std::make_shared<AppDatabase>(optionsFor(file));
                    opened->select(opened->companies()).get();
                    waitForTask(splashWait(*opened));
                    openDashboard(opened);
                    return secondsSince(t0);
                },
                [plainStart] { return plainStart(false); });
    }
    // The splash's reads on loan at a start, and a statement of the window 50 ms into them (a
    // reply of the queue's replay marking its rows): how long the window waits for it, with the
    // loan that gives way the start uses and with a loan that is waited for.
    if (benchpaths::selected("start: the window's statement beside the splash's reads")) {
        auto waited = [file, today](bool givesWay) {
            auto opened = std::make_shared<AppDatabase>(optionsFor(file));
            opened->select(opened->companies()).get();
            AppDatabase* raw = opened.get();
            auto reads = [raw, today] {
                const std::shared_ptr<AppDatabase> on(std::shared_ptr<AppDatabase>{}, raw);
                DashboardStatisticsRepository(on, txn_support::companyAndChildIdsFrom(on), [today] { return today; },
                                              [] { return std::optional<QString>(shop::kCompany); })
                    .readWhatTheDashboardOpensWith();
            };
            std::optional<QCoro::Task<db::lending::ReadOutcome>> reading;
            if (givesWay)
                reading.emplace(db::lending::readGivingWay(*opened, reads));
            else
                db::lending::lend(*opened, reads);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const double s = benchpaths::timed([&] { opened->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM parties")); });
            if (reading)
                waitForTask(std::move(*reading));
            waitForTask(db::lending::handedOver(*opened));
            return s * 1000;
        };
        double givingWay = 0;
        double waiting = 0;
        for (int i = 0; i < 3; ++i) {
            givingWay = std::max(givingWay, waited(true));
            waiting = std::max(waiting, waited(false));
        }
        list_screens_bench::notePauses("start: statement beside the splash's reads (giving way)", givingWay, 0);
        list_screens_bench::notePauses("start: statement beside the splash's reads (waiting)", waiting, 0);
    }
    readPath("dashboard: revenue figures", 10, [&] { dashboard.getRevenueAnalytics(RevenueFilterPeriod::month); });
    readPath("dashboard: monthly series", 10, [&] { dashboard.getMonthlySalesData(); dashboard.getMonthlyPurchaseData(); });
    readPath("dashboard: revenue by account", 10, [&] { dashboard.getRevenueByAccountType(); });
    readPath("dashboard: recent bills and low stock", 10, [&] {
        dashboard.getRecentInvoices();
        dashboard.getRecentPurchases();
        dashboard.getLowStockItems();
    });
    readPath("dashboard: due bills", 10, [&] { dashboard.getUpcomingDueBills(); });
    addPath("insert " + std::to_string(size.items) + " items", 5,
            [&] {
                makeBulk();
                const auto t0 = Clock::now();
                items.insertItemsBulk(bulk);
                const double s = secondsSince(t0);
                dropBulk();
                return s;
            },
            [&] {
                const auto fresh = withFreshIds(bulkStatements);
                const double s = replay(plain, fresh);
                dropBulk();
                return s;
            });

    addDocumentPaths(db, plain, today, size.items);
    addPurchasePaths(db, plain, today, size);
    addAdminStaffPaths(db, plain);
    addItemImportPaths(db, plain);
    addPhoneItemPaths(db, plain);
    report_bench::Context reportContext{db, plain, size, writer.dayOf(0), today};
    report_bench::addAll(reportContext);

    TableReporter reporter;
    // Inside the event loop, as the program runs: watches re-run on the loop's next turn.
    QTimer::singleShot(0, &app, [&] {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        watched.cancel();
        printTable(reporter, size, file);
        list_screens_bench::printPauses();
        app.quit();
    });
    const int rc = app.exec();
    benchmark::Shutdown();
    return rc;
}
