// The phone document lists on the busy shop: the sale bills list appending its 50th page of 20
// (49 pages already shown) with the summary of the loaded rows, and the quotation list reloaded
// with a status and an order-day range from its filter sheet. Each against the plain statements
// it ran.
#include "bench_paths.h"
#include "composition/service_locator.h"
#include "report_bench.h"

#include "cubit/document_list/document_list_controller.h"

#include <cstdio>

namespace {

const QString kQuotationMarker = QStringLiteral("bench-quotation-0");

// One quotation for every tenth sale bill (same customer, day, warehouse and amounts), with the
// quotation statuses in turn; written once into the file, the marker row first.
void ensureQuotations(AppDatabase& db)
{
    if (!db.customSelect(QStringLiteral("SELECT id FROM sales WHERE id = ?"), {db::toSql(kQuotationMarker)}).empty())
        return;
    const auto t0 = benchpaths::Clock::now();
    db.transaction([&] {
        db.customStatement(
            QStringLiteral(
                "INSERT INTO sales (id, company_id, type, order_no, order_date, customer_id, warehouse_id, due_date, total_amount, total_tax,"
                " total_discount, total_amount_with_tax, advance_amount, balance_amount, financial_year_id, prefix_id, state_of_supply,"
                " status, price_tax_type, created_by, is_pos_entry, created_at, updated_at, version, has_conflict)"
                " SELECT CASE WHEN n = 0 THEN ? ELSE 'bench-quotation-' || rid END, company_id, 4, CAST(n + 1 AS TEXT), order_date,"
                " customer_id, warehouse_id, due_date, total_amount, total_tax, total_discount, total_amount_with_tax, 0,"
                " total_amount_with_tax, financial_year_id, prefix_id, state_of_supply, 3 + (n % 6), price_tax_type, created_by, 0,"
                " created_at, updated_at, 1, 0"
                " FROM (SELECT s.*, s.rowid AS rid, (ROW_NUMBER() OVER (ORDER BY s.rowid)) - 1 AS n FROM sales s"
                "       WHERE s.type = 2 AND COALESCE(s.is_pos_entry, 0) = 0 AND s.rowid % 10 = 0)"),
            {db::toSql(kQuotationMarker)}, {QStringLiteral("sales")});
    });
    const qint64 n = db.customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE type = 4")).front().readInt(QStringLiteral("n"));
    std::fprintf(stderr, "Wrote %lld quotations in %.1f s\n", static_cast<long long>(n), benchpaths::secondsSince(t0));
}

DocumentListController::PermissionCheck everything()
{
    return [](const QStringList&) { return true; };
}

// A phone sale bills list with its first `pages` pages shown, as a user scrolling that far.
std::unique_ptr<DocumentListController> scrolledSaleList(int pages)
{
    auto list = std::make_unique<DocumentListController>(DocumentKind::saleBill, std::move(*getIt().create<DocumentListController::Parts>()), everything());
    list->setAppending(true);
    list->loadData();
    for (int p = 1; p < pages; ++p)
        list->loadMore();
    return list;
}

void addPhoneListPaths(report_bench::Context& c)
{
    const char* appended = "phone sale list: page 50 appended";
    const char* quotations = "phone quotations, status and dates filtered";
    if (benchpaths::selected(appended) || benchpaths::selected(quotations))
        benchpaths::signInShopOwner(c.db); // the lists' firm holders read the firms
    if (benchpaths::selected(appended)) {
        auto probe = scrolledSaleList(49);
        std::fprintf(stderr, "Phone sale list: %zu rows shown of %lld\n", probe->view().rows.size(),
                     static_cast<long long>(probe->view().totalCount));
        const auto statements = benchpaths::capture(*c.db, [&] { probe->loadMore(); });
        benchpaths::printProfile(c.plain, appended, statements);
        benchpaths::addPath(
            appended, 10,
            [] {
                auto list = scrolledSaleList(49);
                const auto t0 = benchpaths::Clock::now();
                list->loadMore();
                const LoadedRowsSummary summary = list->loadedSummary();
                const double s = benchpaths::secondsSince(t0);
                if (summary.count != 50 * DocumentListController::appendingPageSize)
                    std::fprintf(stderr, "phone sale list: %lld rows after page 50\n", static_cast<long long>(summary.count));
                return s;
            },
            [&plain = c.plain, statements] { return benchpaths::replay(plain, statements); });
    }
    if (benchpaths::selected(quotations)) {
        ensureQuotations(*c.db);
        auto list = std::make_shared<DocumentListController>(DocumentKind::quotation, std::move(*getIt().create<DocumentListController::Parts>()), everything());
        list->setAppending(true);
        const QDate from = c.start.date().addDays(60);
        const QDate to = c.start.date().addDays(240);
        benchpaths::addReadPath(*c.db, c.plain, quotations, 30, [list, from, to] {
            // "Sent" quotations of six months, the first page of 20 and the loaded rows' summary.
            list->applySheetFilters(4, std::nullopt, std::nullopt, from, to);
            list->loadedSummary();
        });
    }
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("phone lists", addPhoneListPaths);

} // namespace
