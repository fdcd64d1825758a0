// The counter of the point of sale on the busy shop: a 5-line checkout, a scan to a cart line, a
// catalogue page with a search and a session close, each through the POS state holder as the
// counter screen calls it, against its statements run plainly.
#include "bench_paths.h"
#include "report_bench.h"
#include "shop_data.h"

#include "utils/startup_wait.h"
#include "cubit/pos/pos_cubit.h"
#include "composition/pos_registrations.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "db/app_database.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"

#include <QUuid>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using benchpaths::capture;
using benchpaths::timed;
using benchpaths::withFreshIds;

const QString kTerminal = QStringLiteral("bench-pos-terminal");
constexpr int kCartLines = 5;

QString codeOf(int item)
{
    return QStringLiteral("SKU%1").arg(item, 6, 10, QLatin1Char('0'));
}


// Scan codes on the shop's items (once: the file keeps them) and the counter's terminal.
void ensureCounterRows(AppDatabase& db, const QDateTime& today)
{
    db.customStatement(QStringLiteral("UPDATE items SET serial_no = 'SKU' || substr(id, 6) WHERE serial_no IS NULL AND company_id = ? "
                                      "AND id LIKE 'item-%'"),
                       {db::toSql(shop::kCompany)}, {QStringLiteral("items")});
    auto terminals = getIt().get<PosTerminalRepository>();
    if (!terminals->getById(kTerminal)) {
        PosTerminalModel t;
        t.id = kTerminal;
        t.companyId = shop::kCompany;
        t.name = QStringLiteral("Counter 1");
        t.warehouseId = shop::warehouseId(0);
        t.isDefault = true;
        t.createdAt = t.updatedAt = today;
        t.isSynced = true;
        terminals->insert(t);
    }
}

// The session of this device on the counter, opened (and accepted, as online) when there is none.
void ensureOpenSession()
{
    auto sessions = getIt().get<PosTerminalSessionRepository>();
    auto session = sessions->getActiveSession(kTerminal);
    if (!session)
        session = sessions->createSession(shop::kCompany, getIt().get<DeviceInfoService>()->getDeviceId(), kTerminal, 1000);
    // The counter sells only on a session the server has accepted: the bench's runs are online.
    if (!session->isSynced)
        sessions->markPosSessionSynced(session->id);
}

// The counter's own runs: online, in the shop's year as the current one (the shop marks none).
// The other rows keep the state they set for themselves: the year's mark goes back to what it
// was (the phone editor's rows mark it current before the counter's runs and save after them).
struct CounterRun {
    CounterRun()
        : m_wasCurrent(yearMarked())
    {
        NetworkHelper::setOverrideForTests(true);
        markYear(true);
    }
    ~CounterRun()
    {
        markYear(m_wasCurrent);
        NetworkHelper::setOverrideForTests(false);
    }
    CounterRun(const CounterRun&) = delete;
    CounterRun& operator=(const CounterRun&) = delete;

private:
    static bool yearMarked()
    {
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT is_current_year AS mark FROM financial_years WHERE id = ?"), {db::toSql(shop::kYear)});
        return !rows.empty() && db::textFromSql(rows.front().value(QStringLiteral("mark"))) == QStringLiteral("1");
    }
    static void markYear(bool current)
    {
        getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE financial_years SET is_current_year = ? WHERE id = ?"),
                                                    {db::toSql(current), db::toSql(shop::kYear)}, {QStringLiteral("financial_years")});
    }
    bool m_wasCurrent;
};

// One counter tab: a loaded holder and its cart.
class Counter {
public:
    Counter()
        : m_pos(getIt().create<PosCubit>())
    {
        waitForTask(m_pos->initialize(shop::warehouseId(0)));
        if (!std::holds_alternative<PosLoaded>(m_pos->state()))
            throw std::runtime_error("the POS did not load");
    }

    PosCubit& pos() { return *m_pos; }

    void fillCart()
    {
        for (int i = 0; i < kCartLines; ++i) {
            ItemWithRelational r;
            r.item = *getIt().get<ItemRepository>()->getSingleItem(shop::itemId(10 + i * 7));
            waitForTask(m_pos->addToCart(r));
        }
    }

    void checkout()
    {
        const double total = std::get<PosLoaded>(m_pos->state()).grandTotal();
        TransactionPaymentModel p;
        p.paymentType = 1;
        p.accountId = shop::kCash;
        p.amount = total;
        p.paymentDate = p.createdAt = QDateTime::currentDateTimeUtc();
        const auto before = m_pos->lastSaleId();
        QString refusal;
        auto heard = QObject::connect(m_pos.get(), &CubitBase::changed, m_pos.get(), [&] {
            if (const auto* e = std::get_if<PosError>(&m_pos->state()))
                refusal = e->message;
        });
        waitForTask(m_pos->processPayment(shop::warehouseId(0), p, false, false, kTerminal));
        QObject::disconnect(heard);
        if (m_pos->lastSaleId() == before)
            throw std::runtime_error(("the checkout did not save a bill: " + refusal).toStdString());
    }

    void scanAndDrop(const QString& code)
    {
        if (!waitForTask(m_pos->scanBarcode(code)))
            throw std::runtime_error("the scanned code was not found");
        const auto& lines = std::get<PosLoaded>(m_pos->state()).cartItems;
        m_pos->removeFromCart(lines.back().item.id);
    }

    void search(const QString& text) { waitForTask(m_pos->searchProducts(shop::warehouseId(0), text)); }

private:
    std::unique_ptr<PosCubit> m_pos;
};

void addCounterPaths(report_bench::Context& c)
{
    const char* checkoutPath = "POS checkout, 5 lines (PosCubit)";
    const char* scanPath = "POS scan to cart line (PosCubit)";
    const char* searchPath = "POS catalogue page with a search (PosCubit)";
    const char* closePath = "POS session close (PosCubit)";
    if (!benchpaths::selected(checkoutPath) && !benchpaths::selected(scanPath) && !benchpaths::selected(searchPath)
        && !benchpaths::selected(closePath))
        return;
    ServiceLocator& locator = getIt();
    if (!locator.isRegistered<PrefixSettingsCubit>())
        locator.registerFactory<PrefixSettingsCubit>([] {
            return std::make_unique<PrefixSettingsCubit>(getIt().get<PrefixSettingsRepository>(), getIt().get<FinancialYearRepository>(),
                                                         getIt().get<AppDatabase>());
        });
    registerPosServices(locator);
    ensureCounterRows(*c.db, c.today);
    ensureOpenSession();
    // The counter works online only. No server listens on the loopback port given here (unless
    // the run names one), so every send is refused at once and stays queued, as on a shop whose
    // server is down.
    if (qEnvironmentVariableIsEmpty("ORVANE_API_BASE_URL"))
        qputenv("ORVANE_API_BASE_URL", "http://127.0.0.1:9/api");
    CounterRun run;

    auto counter = std::make_shared<Counter>();
    // A first bill makes the POS series and the walk-in customer.
    counter->fillCart();
    counter->checkout();

    counter->fillCart();
    const auto checkoutStatements = capture(*c.db, [&] { counter->checkout(); });
    const std::vector<QString> checkoutMade{counter->pos().lastSaleId().value_or(QString())};
    const QString checkoutNumber = benchpaths::saleNumberOf(*c.db, checkoutMade.front());
    benchpaths::printProfile(c.plain, "POS checkout", checkoutStatements, checkoutMade);
    benchpaths::addPath(checkoutPath, 30,
                        [counter] {
                            CounterRun run;
                            ensureOpenSession();
                            counter->fillCart();
                            return timed([&] { counter->checkout(); });
                        },
                        [&plain = c.plain, checkoutStatements, checkoutMade, checkoutNumber] {
                            return benchpaths::replay(plain, benchpaths::withFreshText(withFreshIds(checkoutStatements, checkoutMade), checkoutNumber));
                        });

    const QString code = codeOf(4321 % std::max(1, c.size.items));
    benchpaths::addReadPath(*c.db, c.plain, scanPath, 50, [counter, code] { counter->scanAndDrop(code); });
    // A tab of its own: a search stays on the counter it was made on, and the checkout's next
    // bill would then read the whole catalogue again (a reset its captured statements lack).
    auto browser = std::make_shared<Counter>();
    benchpaths::addReadPath(*c.db, c.plain, searchPath, 50, [browser] { browser->search(QStringLiteral("rice")); });

    // Each run closes a session opened just before it.
    auto closer = std::make_shared<Counter>();
    auto closeOnce = [closer] {
        const auto result = waitForTask(closer->pos().closeSession(kTerminal, 1000, QStringLiteral("counted"), {}));
        if (!result.closed)
            throw std::runtime_error(("the session did not close: " + result.message).toStdString());
    };
    const auto closeStatements = capture(*c.db, [&] { closeOnce(); });
    benchpaths::printProfile(c.plain, "POS session close", closeStatements);
    ensureOpenSession();
    benchpaths::addPath(closePath, 30,
                        [closeOnce] {
                            CounterRun run;
                            ensureOpenSession();
                            return timed(closeOnce);
                        },
                        [&plain = c.plain, closeStatements] {
                            ensureOpenSession();
                            return benchpaths::replay(plain, withFreshIds(closeStatements));
                        });
    std::fprintf(stderr, "POS counter: %d-line checkouts on %s, scanning %s\n", kCartLines, qPrintable(kTerminal), qPrintable(code));
}

const bool kRegistered = report_bench::registerPaths("pos-counter", addCounterPaths);

} // namespace
