// The report screens offscreen on the busy shop: the hub opening on its first report, and each
// report screen set to the shop's year (its day, its months, its party or item) with its first page
// and totals drawn, then its next page. Each against its state holder's own load of the same filter
// and page, which is what the screen waits for.
#include "bench_drawing.h"
#include "bench_paths.h"
#include "report_bench.h"
#include "report_shop_data.h"
#include "list_screens_bench.h"

#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "cubit/reports/reports_cubit.h"
#include "composition/sales_report_registrations.h"
#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "repositories/stock_summary_report_repository.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/reports_hub_screen.h"
#include "composition/service_locator.h"
#include "utils/loop_pause_probe.h"
#include "composition/gst_report_registrations.h"
#include "composition/report_frame_registrations.h"
#include "composition/stock_report_registrations.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

using report_screens::FilterValues;
using report_screens::ShownReport;

void registerReportScreens(const std::shared_ptr<AppDatabase>& db)
{
    auto& l = getIt();
    if (!l.isRegistered<CompanyRepository>())
        l.registerLazySingleton<CompanyRepository>([db] { return std::make_shared<CompanyRepository>(db); });
    if (!l.isRegistered<ReportsCubit>())
        registerReportFrameServices(l);
    if (!l.isRegistered<Gstr1ReportRepository>())
        registerGstReportServices(l);
    if (!l.isRegistered<DayBookReportCubit>())
        registerPartyReportServices(l);
    if (!l.isRegistered<CounterWiseSalesReportCubit>())
        registerPosReportServices(l);
    if (!l.isRegistered<SaleReportCubit>())
        registerSalesReportServices(l);
    if (!l.isRegistered<StockSummaryReportRepository>())
        registerStockReportServices(l);
    // The shop's owner reads the reports: the report rights are the owner's.
    benchpaths::signInShopOwner(db);
}

// Runs the event loop until `done` holds (the screen's deliveries and paint requests run), looking
// again at every delivery of `source` and every 2 ms; false after 60 s.
bool spinUntil(const std::function<bool()>& done, report_screens::ReportSource* source = nullptr)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    if (source)
        QObject::connect(source, &report_screens::ReportSource::changed, &loop, check, Qt::QueuedConnection);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

bool settled(const ShownReport& s)
{
    return s.status == ShownReport::Status::loaded || s.status == ShownReport::Status::failed;
}

using benchdraw::drawOnce;

// Waits for the frame's source to deliver a settled report of `page` after `ask` (a filter change
// or a page), then draws the frame once, as the screen is painted. False when it failed. When
// `ask` reads nothing (a report without a period, whose opening read is already the one
// measured), the report as it stands is the one drawn.
bool settleAfter(ReportFrame& frame, const std::function<void()>& ask, int page)
{
    int deliveries = 0;
    const auto counted = QObject::connect(frame.source(), &report_screens::ReportSource::changed, [&] { ++deliveries; });
    const int asked = frame.loadsAsked();
    ask();
    const bool read = frame.loadsAsked() > asked;
    spinUntil(
        [&] {
            const ShownReport& s = frame.source()->shown();
            return (deliveries > 0 || !read) && settled(s) && (s.status == ShownReport::Status::failed || s.page == page);
        },
        frame.source());
    QObject::disconnect(counted);
    drawOnce(frame);
    return frame.source()->shown().status == ShownReport::Status::loaded;
}

// A frame of `d` opened as the user opens it, its opening read settled (none where a party or
// an item has to be picked first). With `steps`, the frame is opened with that filter chosen, so
// its opening read is of that filter.
std::unique_ptr<ReportFrame> openFrame(const report_screens::ReportDeclaration& d,
                                       const std::function<void(ReportFrame&)>& steps = {})
{
    auto frame = std::make_unique<ReportFrame>(d);
    frame->resize(1100, 640);
    if (steps)
        steps(*frame);
    frame->show();
    const bool waitsForPick = !steps && (d.filters & (report_screens::partyFilter | report_screens::itemFilter));
    spinUntil(
        [&] {
            const ShownReport& s = frame->source()->shown();
            return settled(s) || (waitsForPick && s.status == ShownReport::Status::idle);
        },
        frame->source());
    return frame;
}

// The steps on the screen that set the shop's year (its busiest day, its months; the busiest
// party or the first item where one is picked).
std::function<void(ReportFrame&)> yearSteps(const report_screens::ReportDeclaration& d, const report_bench::Context& c, const QDate& busiest,
                                            const QString& party)
{
    using namespace report_screens;
    const QDateTime from = c.start;
    const QDateTime to = c.today.addSecs(-1);
    std::function<void(ReportFrame&)> dates = [](ReportFrame&) {};
    if (d.filters & monthRangeFilter) {
        const QDate first(from.date().year(), from.date().month(), 1);
        const QDate last(to.date().year(), to.date().month(), 1);
        dates = [first, last](ReportFrame& f) { f.chooseMonths(first, last); };
    } else if (d.filters & oneDayFilter) {
        const QDateTime day(busiest, QTime(12, 0));
        dates = [day](ReportFrame& f) { f.chooseDay(day); };
    } else if (d.filters & periodFilter) {
        // "To" first: it lies before the opening month's "From", so nothing is read until "From"
        // is moved back, and the screen reads the year once.
        dates = [from, to](ReportFrame& f) {
            f.chooseTo(to);
            f.chooseFrom(from);
        };
    }
    if (!(d.filters & (partyFilter | itemFilter)))
        return dates;
    const QString picked = (d.filters & itemFilter) ? shop::itemId(1) : party;
    return [dates, picked](ReportFrame& f) {
        dates(f);
        f.chooseParty(picked, picked);
    };
}

// The state holder's own load of `filter` and `page` (after page one, for a later page), in
// seconds.
double holderLoad(const report_screens::ReportDeclaration& d, const FilterValues& filter, int page)
{
    std::unique_ptr<report_screens::ReportSource> source = d.source();
    if (page > 0)
        QCoro::waitFor(source->load(filter, 0));
    return benchpaths::timed([&] { QCoro::waitFor(source->load(filter, page)); });
}

void addScreenPaths(report_bench::Context& c)
{
    registerReportScreens(c.db);
    const QDate busiest = report_shop::busiestDay(*c.db);
    const QString party = report_shop::busiestParty(*c.db);

    // The hub: the menu of the owner's reports and the first of them, read as it opens.
    std::optional<ReportType> firstType;
    FilterValues firstFilter;
    {
        ReportsHubScreen hub;
        hub.resize(1366, 700);
        hub.show();
        // The report the hub opens first is the one its state holder has selected.
        const auto catalogue = getIt().create<ReportsCubit>();
        const auto* loaded = std::get_if<ReportsLoaded>(&catalogue->state());
        if (loaded && loaded->selectedReport && hub.shownReport() && hub.shownReport()->source()
            && spinUntil([&] { return settled(hub.shownReport()->source()->shown()); }, hub.shownReport()->source())) {
            firstType = *loaded->selectedReport;
            firstFilter = hub.shownReport()->filter();
        }
    }
    if (firstType) {
        const report_screens::ReportDeclaration first = report_screens::declarationFor(*firstType);
        std::fprintf(stderr, "Report screens: the hub opens on %s\n", qPrintable(first.title));
        benchpaths::addPath(
            "report hub: open on its first report", 10,
            [] {
                return benchpaths::timed([] {
                    ReportsHubScreen hub;
                    hub.resize(1366, 700);
                    hub.show();
                    spinUntil([&] { return hub.shownReport() && settled(hub.shownReport()->source()->shown()); });
                    drawOnce(hub);
                });
            },
            [first, firstFilter] { return holderLoad(first, firstFilter, 0); });
    } else {
        std::fprintf(stderr, "report screens: the hub opened on no report; its row is left out\n");
    }

    for (ReportType type : allReportTypes()) {
        const report_screens::ReportDeclaration d = report_screens::declarationFor(type);
        if (!d.source)
            continue;
        const std::string name = reportTypeName(type).toStdString();
        const std::string opened = "report screen " + name + ": opened, first page of the year";
        const std::string nextPage = "report screen " + name + ": next page";
        // A screen none of whose rows is asked for is not opened on the year at all.
        if (!benchpaths::selected(opened) && !benchpaths::selected(nextPage))
            continue;
        const auto steps = yearSteps(d, c, busiest, party);
        // Once, untimed: the screen set to the year, for its filter and its page count.
        FilterValues filter;
        ShownReport shown;
        {
            auto probe = openFrame(d, steps);
            if (!settleAfter(*probe, [] {}, 0)) {
                std::fprintf(stderr, "report screens: %s did not load the year (%s); its rows are left out\n", qPrintable(d.title),
                             qPrintable(probe->source()->shown().message));
                continue;
            }
            filter = probe->filter();
            shown = probe->source()->shown();
        }
        // The longest pauses of the loop while the screen opens on the year and turns its page.
        const std::string screen = "report " + name;
        benchpaths::addPath(
            opened, 5,
            [d, steps, screen] {
                LoopPauseProbe probe;
                const double s = benchpaths::timed([&] {
                    auto frame = openFrame(d, steps);
                    settleAfter(*frame, [] {}, 0);
                });
                list_screens_bench::notePauses(screen, probe.longestMs(), 0);
                return s;
            },
            [d, filter] { return holderLoad(d, filter, 0); });
        if (shown.pageSize <= 0 || shown.totalCount <= shown.pageSize)
            continue;
        benchpaths::addPath(
            nextPage, 10,
            [d, steps, screen] {
                auto frame = openFrame(d, steps);
                settleAfter(*frame, [] {}, 0);
                LoopPauseProbe probe;
                const double s = benchpaths::timed([&] { settleAfter(*frame, [&] { frame->goToPage(1); }, 1); });
                list_screens_bench::notePauses(screen, 0, probe.longestMs());
                return s;
            },
            [d, filter] { return holderLoad(d, filter, 1); });
    }
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("screens", addScreenPaths);

} // namespace
