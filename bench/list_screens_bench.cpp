// The desktop list screens offscreen on the busy shop, as the user opens them: each list built and
// shown until its first page stands in its table and is drawn ("<list> list: open"), then its
// next page ("<list> list: page turn"). The floor of each is the page's own statements alone (the
// rows of the page and, on opening, their count), so whatever else a screen reads while the user
// waits shows in the ratio at any size of shop. Beside the rows, an event-loop probe measures the
// longest time the window could not answer: at the first opening (a summary's totals worked out
// for the first time), at each later opening and at each page turn; they are printed after the
// table.
#include "bench_drawing.h"
#include "bench_paths.h"
#include "list_screens_bench.h"
#include "report_bench.h"

#include "composition/frame_registrations.h"
#include "composition/holder_registrations.h"
#include "composition/pdf_registrations.h"
#include "composition/printing_registrations.h"
#include "cubit/transaction/transaction_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "db/database_lending.h"
#include "repositories/company_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/user_repository.h"
#include "screens/cheques/cheque_screen.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/document_lists/document_list_screen.h"
#include "screens/expenses/expanse_screen_desktop.h"
#include "screens/inventory/history/stock_transaction_history_screen.h"
#include "screens/items/item_tab_screen.h"
#include "screens/parties/party_card_desktop.h"
#include "screens/parties/party_screen.h"
#include "screens/payments/payment_listing_screen_desktop.h"
#include "composition/service_locator.h"
#include "utils/loop_pause_probe.h"
#include "widgets/common/table_pagination_footer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The pager the screen shows (the first one visible in it).
TablePaginationFooter* shownFooter(QWidget& screen)
{
    for (TablePaginationFooter* footer : screen.findChildren<TablePaginationFooter*>())
        if (footer->isVisibleTo(&screen))
            return footer;
    return nullptr;
}

// The last pager the screen shows.
TablePaginationFooter* lastShownFooter(QWidget& screen)
{
    const QList<TablePaginationFooter*> footers = screen.findChildren<TablePaginationFooter*>();
    for (auto it = footers.rbegin(); it != footers.rend(); ++it)
        if ((*it)->isVisibleTo(&screen))
            return *it;
    return nullptr;
}

struct ListScreen {
    std::string name; // "sale bill": the rows are "sale bill list: open" and "... page turn"
    std::function<QWidget*()> make;
    // The screen shows page `page` (from 0) of a list with rows.
    std::function<bool(QWidget&, int page)> shown = [](QWidget& screen, int page) {
        const TablePaginationFooter* footer = shownFooter(screen);
        return footer && footer->options().totalItems > 0 && footer->options().currentPage == page;
    };
    // There is a page after the first one.
    std::function<bool(QWidget&)> hasNext = [](QWidget& screen) {
        const TablePaginationFooter* footer = shownFooter(screen);
        return footer && footer->options().hasNextPage;
    };
    // Asks for page `page`, as the user does.
    std::function<void(QWidget&, int page)> turn = [](QWidget& screen, int page) { shownFooter(screen)->options().onPageChanged(page); };
};

// A list of cards that grows as it is scrolled (the parties): page n is shown once more cards
// than a page per earlier page stand in it; a turn scrolls to its end. Only a first page and a
// second one are asked for.
ListScreen cardList(std::string name, std::function<QWidget*()> make)
{
    ListScreen list{std::move(name), std::move(make)};
    auto cards = [](QWidget& screen) { return int(screen.findChildren<PartyCardDesktop*>().size()); };
    auto firstPage = std::make_shared<int>(0);
    list.shown = [cards, firstPage](QWidget& screen, int page) {
        const int n = cards(screen);
        if (page == 0 && n > 0 && (*firstPage == 0 || n <= *firstPage)) {
            *firstPage = n;
            return true;
        }
        return page > 0 && *firstPage > 0 && n > *firstPage;
    };
    list.hasNext = [cards](QWidget& screen) { return cards(screen) >= 20; };
    list.turn = [](QWidget& screen, int page) {
        for (QScrollArea* area : screen.findChildren<QScrollArea*>())
            if (area->isVisibleTo(&screen) && area->verticalScrollBar()->maximum() > 0)
                area->verticalScrollBar()->setValue(page == 0 ? 0 : area->verticalScrollBar()->maximum());
    };
    return list;
}

std::vector<ListScreen> listScreens()
{
    std::vector<ListScreen> lists;
    const std::pair<DocumentKind, const char*> documents[] = {
        {DocumentKind::saleBill, "sale bill"},         {DocumentKind::saleOrder, "sale order"},
        {DocumentKind::saleReturn, "sale return"},     {DocumentKind::quotation, "quotation"},
        {DocumentKind::purchaseBill, "purchase bill"}, {DocumentKind::purchaseOrder, "purchase order"},
        {DocumentKind::purchaseReturn, "purchase return"}};
    for (const auto& [kind, name] : documents) {
        ListScreen list{name, [kind] { return new DocumentListScreen(kind); }};
        // Loaded, with rows or none (a shop without orders); drawn as the holder published it.
        list.shown = [](QWidget& screen, int page) {
            const DocumentListView v = static_cast<DocumentListScreen&>(screen).controller()->view();
            return v.phase == DocumentListView::Phase::loaded && v.page == page;
        };
        lists.push_back(std::move(list));
    }
    lists.push_back({"item", [] { return new ItemTabContent(); }});
    lists.push_back(cardList("customer", [] { return new PartyTabScreen(std::nullopt); }));
    // Suppliers open from their menu entry.
    lists.push_back(cardList("supplier", [] { return new PartyTabScreen(14); }));
    lists.push_back({"payment-in", [] { return new PaymentListingScreenDesktop(1); }});
    lists.push_back({"payment-out", [] { return new PaymentListingScreenDesktop(2); }});
    // The expenses of the chosen category, without pages: drawn once, then its reads settle.
    ListScreen expenses{"expense", [] { return new ExpanseScreenDesktop(); }};
    expenses.shown = [](QWidget&, int page) { return page == 0; };
    expenses.hasNext = [](QWidget&) { return false; };
    lists.push_back(std::move(expenses));
    lists.push_back({"cheque", [] { return new ChequeScreen(std::nullopt); }});
    // The cash screen builds its page again when the account's figures change and lets the old one
    // go on the loop's later turn: its pager is the last one shown.
    ListScreen cash{"cash account", [] { return new BankScreenDesktop(true); }};
    cash.shown = [](QWidget& screen, int page) {
        const TablePaginationFooter* footer = lastShownFooter(screen);
        return footer && footer->options().totalItems > 0 && footer->options().currentPage == page;
    };
    cash.hasNext = [](QWidget& screen) {
        const TablePaginationFooter* footer = lastShownFooter(screen);
        return footer && footer->options().hasNextPage;
    };
    cash.turn = [](QWidget& screen, int page) { lastShownFooter(screen)->options().onPageChanged(page); };
    lists.push_back(std::move(cash));
    lists.push_back({"stock transaction", [] { return new StockTransactionHistoryScreenDesktop(); }});
    return lists;
}

// What the desktop screens need of the registry beyond what the earlier rows registered.
void registerListScreens(const std::shared_ptr<AppDatabase>& db)
{
    auto& l = getIt();
    if (!l.isRegistered<UserRepository>())
        l.registerLazySingleton<UserRepository>([db] { return std::make_shared<UserRepository>(db); });
    if (!l.isRegistered<CompanyRepository>())
        l.registerLazySingleton<CompanyRepository>([db] { return std::make_shared<CompanyRepository>(db); });
    if (!l.isRegistered<WorkspaceTabsCubit>())
        registerFrameServices(l);
    if (!l.isRegistered<TransactionCubit>())
        registerHolderServices(l);
    benchpaths::signInShopOwner(db);
}

// Turns the loop until nothing is on loan and `quietMs` have passed.
void settle(AppDatabase& db, int quietMs)
{
    QElapsedTimer since;
    since.start();
    benchpaths::spinUntil([&] { return !db::lending::lent(db) && since.elapsed() >= quietMs; });
}

// A statement of the page: its rows (a LIMIT) or their count (a COUNT without sums: the cards'
// totals count and sum).
bool isPageStatement(const QString& sql)
{
    if (sql.contains(QLatin1String(" LIMIT "), Qt::CaseInsensitive))
        return true;
    return sql.contains(QLatin1String("COUNT("), Qt::CaseInsensitive) && !sql.contains(QLatin1String("SUM("), Qt::CaseInsensitive)
           && !sql.contains(QLatin1String("GROUP BY"), Qt::CaseInsensitive);
}

std::vector<CapturedStatement> pageStatements(const std::vector<CapturedStatement>& all)
{
    std::vector<CapturedStatement> page;
    std::copy_if(all.begin(), all.end(), std::back_inserter(page), [](const CapturedStatement& s) { return isPageStatement(s.sql); });
    if (!page.empty())
        return page;
    // A list that reads its rows whole and pages them itself (the cheques, the stock movements):
    // each statement it ran, once, so that a read per row shows in the ratio.
    QSet<QString> seen;
    std::copy_if(all.begin(), all.end(), std::back_inserter(page), [&seen](const CapturedStatement& s) {
        if (seen.contains(s.sql))
            return false;
        seen.insert(s.sql);
        return true;
    });
    return page;
}

// The longest pauses of one list.
struct Pauses {
    double firstOpen = 0;
    double open = 0;
    double turn = 0;
    bool shown = false;
};

class ListRows {
public:
    ListRows(report_bench::Context& c, ListScreen list)
        : m_c(c)
        , m_list(std::move(list))
        , m_pauses(std::make_shared<Pauses>())
    {
    }

    void add()
    {
        const std::string open = m_list.name + " list: open";
        const std::string turn = m_list.name + " list: page turn";
        if (!benchpaths::selected(open) && !benchpaths::selected(turn))
            return;
        // The first opening, as on a fresh start: whatever the screen works out once (the cards'
        // totals) is worked out now.
        LoopPauseProbe probe;
        std::unique_ptr<QWidget> first = shownScreen();
        m_pauses->shown = first && m_list.shown(*first, 0);
        settle(*m_c.db, 300);
        m_pauses->firstOpen = probe.longestMs();
        if (!m_pauses->shown) {
            std::fprintf(stderr, "%s list: its first page did not show\n", m_list.name.c_str());
            return;
        }
        // What an opening and a page turn ran, everything settled (nothing on loan meanwhile).
        std::vector<CapturedStatement> opening = benchpaths::capture(*m_c.db, [&] {
            std::unique_ptr<QWidget> screen = shownScreen();
            first = std::move(screen);
        });
        settle(*m_c.db, 50);
        const bool turns = nextPage(*first);
        std::vector<CapturedStatement> turning;
        if (turns) {
            // Back to the first page, then the turn captured.
            first.reset();
            first = shownScreen();
            settle(*m_c.db, 50);
            turning = benchpaths::capture(*m_c.db, [&] {
                m_list.turn(*first, 1);
                benchpaths::spinUntil([&] { return m_list.shown(*first, 1); });
            });
        }
        if (qEnvironmentVariableIsSet("ORVANE_BENCH_PROFILE")) {
            benchpaths::printProfile(m_c.plain, open, opening);
            benchpaths::printProfile(m_c.plain, turn, turning);
        }
        first.reset();
        const auto openFloor = pageStatements(opening);
        const auto turnFloor = pageStatements(turning);
        auto pauses = m_pauses;
        PlainSql* plain = &m_c.plain;
        AppDatabase* db = m_c.db.get();
        benchpaths::addPath(
            open, 10,
            [this, pauses, db] {
                LoopPauseProbe watch;
                const auto t0 = benchpaths::Clock::now();
                std::unique_ptr<QWidget> screen = shownScreen();
                const double s = benchpaths::secondsSince(t0);
                settle(*db, 50);
                pauses->open = std::max(pauses->open, watch.longestMs());
                return s;
            },
            [plain, openFloor] { return benchpaths::replay(*plain, openFloor); });
        if (!turns) {
            std::fprintf(stderr, "%s list: no second page\n", m_list.name.c_str());
            return;
        }
        benchpaths::addPath(
            turn, 10,
            [this, pauses, db] {
                std::unique_ptr<QWidget> screen = shownScreen();
                settle(*db, 50);
                LoopPauseProbe watch;
                const auto t0 = benchpaths::Clock::now();
                m_list.turn(*screen, 1);
                benchpaths::spinUntil([&] { return m_list.shown(*screen, 1); });
                benchdraw::drawOnce(*screen);
                const double s = benchpaths::secondsSince(t0);
                settle(*db, 50);
                pauses->turn = std::max(pauses->turn, watch.longestMs());
                return s;
            },
            [plain, turnFloor] { return benchpaths::replay(*plain, turnFloor); });
    }

    void printPauses() const
    {
        if (m_pauses->shown)
            std::printf("%-30s %9.0f ms %9.0f ms %9.0f ms\n", (m_list.name + " list").c_str(), m_pauses->firstOpen, m_pauses->open,
                        m_pauses->turn);
    }

private:
    // The screen made and shown at the window's size until its first page is drawn.
    std::unique_ptr<QWidget> shownScreen() const
    {
        std::unique_ptr<QWidget> screen(m_list.make());
        screen->resize(1366, 700);
        screen->show();
        benchpaths::spinUntil([&] { return m_list.shown(*screen, 0); });
        benchdraw::drawOnce(*screen);
        return screen;
    }

    // Shows the second page; false when there is none.
    bool nextPage(QWidget& screen) const
    {
        if (!m_list.hasNext(screen))
            return false;
        m_list.turn(screen, 1);
        return benchpaths::spinUntil([&] { return m_list.shown(screen, 1); });
    }

    report_bench::Context& m_c;
    ListScreen m_list;
    std::shared_ptr<Pauses> m_pauses;
};

std::vector<std::unique_ptr<ListRows>>& allRows()
{
    static std::vector<std::unique_ptr<ListRows>> rows;
    return rows;
}

void addListScreenPaths(report_bench::Context& c)
{
    bool any = false;
    for (const ListScreen& list : listScreens())
        any = any || benchpaths::selected(list.name + " list: open") || benchpaths::selected(list.name + " list: page turn");
    if (!any)
        return;
    registerListScreens(c.db);
    for (ListScreen& list : listScreens()) {
        allRows().push_back(std::make_unique<ListRows>(c, std::move(list)));
        allRows().back()->add();
    }
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("lists", addListScreenPaths);

} // namespace

namespace list_screens_bench {

struct NotedPauses {
    std::string name;
    double open = 0;
    double turn = 0;
};

std::vector<NotedPauses>& noted()
{
    static std::vector<NotedPauses> pauses;
    return pauses;
}

void notePauses(const std::string& name, double open, double turn)
{
    for (NotedPauses& n : noted())
        if (n.name == name) {
            n.open = std::max(n.open, open);
            n.turn = std::max(n.turn, turn);
            return;
        }
    noted().push_back({name, open, turn});
}

void printPauses()
{
    if (allRows().empty() && noted().empty())
        return;
    std::printf("\nLongest event-loop pauses of the list screens (first open: the cards' totals worked out)\n");
    std::printf("%-30s %12s %12s %12s\n", "list", "first open", "open", "page turn");
    for (const auto& rows : allRows())
        rows->printPauses();
    for (const NotedPauses& n : noted())
        std::printf("%-30s %12s %9.0f ms %9.0f ms\n", n.name.c_str(), "", n.open, n.turn);
    std::fflush(stdout);
}

} // namespace list_screens_bench
