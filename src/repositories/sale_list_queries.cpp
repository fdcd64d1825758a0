/*
 * Reads sales for display: list pages, their count, live watches, bill totals and one party's
 * documents in a date range. A filter becomes a single SQL condition in listCondition. The page
 * and watch reads put that condition on the joined select of listSelect, and mapList turns the
 * joined rows into list items. The count and the bill totals build their condition through the
 * same method but run selects of their own, so a change to listCondition reaches each of these
 * reads. Nothing here writes to the database.
 */
#include "repositories/sale_repository.h"
#include "db/record_reads.h"

#include "repositories/document_list_query.h"
#include "repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/warehouses_table.h"
#include "generated/app_localizations.h"

using namespace txn_support;

QString SaleOrderListItem::formattedSoNumber() const
{
    // "N/A" doubles as the marker for a missing number, so the prefix is left off it. With prefix
    // "INV-", number "12" gives "# INV-12", while a sale without a number gives "# N/A".
    const QString number = sale.orderNo.value_or(QStringLiteral("N/A"));
    if (!prefixName.isEmpty() && number != QStringLiteral("N/A"))
        return QStringLiteral("# ") + prefixName + number;
    return QStringLiteral("# ") + number;
}

// The customer column is handed over because the shared condition code serves documents whose
// party column may have another name. The company scope comes from m_companyAndChildIds, so it
// reflects the firms known when the condition is built.
db::Expr SaleRepository::listCondition(const SaleListFilter& f, bool withSearch) const
{
    auto& s = m_db->sales();
    return document_list_query::condition(s, s.customerId(), f, m_companyAndChildIds, withSearch);
}

// The joins are left joins, so a sale without a customer, warehouse, prefix or ledger transaction
// still appears. Rows sort by updated_at, or created_at where that is null, newest first, and
// created_at breaks ties. SaleRepository::bumpCreatedAt computes its edit time with the same
// expression; the two must stay alike for a bumped sale to come out on top.
db::JoinedSelect SaleRepository::listSelect(const SaleListFilter& f) const
{
    auto& s = m_db->sales();
    auto& p = m_db->parties();
    auto& w = m_db->warehouses();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    // Only the live ledger transaction joins: an edited bill keeps its deleted ones beside it.
    return m_db->selectJoined(s)
        .leftJoin(p, p.id().equalsColumn(s.customerId()))
        .leftJoin(w, w.id().equalsColumn(s.warehouseId()))
        .leftJoin(ps, ps.id().equalsColumn(s.prefixId()))
        .leftJoin(t, t.saleId().equalsColumn(s.id()) && t.deletedAt().isNull())
        .where(listCondition(f, true))
        .orderBy({db::OrderTerm{raw(QStringLiteral("COALESCE(%1, %2)").arg(s.updatedAt().qualified(), s.createdAt().qualified())), true},
                  s.createdAt().desc()});
}

// Rows must come from listSelect, since the names and the transaction are read from its joined
// tables. The fallback customer name is looked up once per call, not per row, and the order of the
// rows is kept.
std::vector<SaleOrderListItem> SaleRepository::mapList(const std::vector<db::JoinedRow>& rows) const
{
    auto& s = m_db->sales();
    const QString unknown = loc("unknownCustomer");
    std::vector<SaleOrderListItem> out;
    out.reserve(rows.size());
    for (const db::JoinedRow& r : rows) {
        SaleOrderListItem item;
        item.sale = map(r.read(s));
        document_list_query::nameListItem(item, *m_db, r, unknown);
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<SaleOrderListItem> SaleRepository::getPaginatedWithDetails(const SaleListFilter& filter, int page, int pageSize)
{
    // Pages count from zero: page 2 with 20 rows a page skips 40. The cast widens the product
    // before multiplying, so a high page number cannot overflow int.
    return mapList(listSelect(filter).limit(pageSize, qint64(page) * pageSize).get());
}

qint64 SaleRepository::getTotalCount(const SaleListFilter& filter)
{
    auto& s = m_db->sales();
    // An empty search text counts as no search. The one flag goes to both the count and its
    // condition, so they agree on whether the search applies.
    const bool search = filter.searchText && !filter.searchText->isEmpty();
    return document_list_query::count(*m_db, s, s.customerId(), search, listCondition(filter, search));
}

// The row mapper captures this, so the repository must outlive the subscription.
db::WatchSubscription SaleRepository::watchRecentSales(const SaleListFilter& filter, int limit,
                                                       std::function<void(const std::vector<SaleOrderListItem>&)> onList,
                                                       std::function<void(const QString&)> onError)
{
    // The select is built once: the company scope is read when the watch starts.
    return document_list_query::watch<SaleOrderListItem>(
        listSelect(filter), limit, [this](const std::vector<db::JoinedRow>& rows) { return mapList(rows); },
        std::move(onList), std::move(onError));
}

// Takes the same select as watchRecentSales but without a limit here. Its mapper also holds this,
// so the repository has to outlive the returned watch.
db::DeferredWatch<SaleOrderListItem> SaleRepository::watchRecentSalesDeferred(const SaleListFilter& filter,
                                                                             std::function<void()> onChange)
{
    return document_list_query::watchDeferred<SaleOrderListItem>(
        *m_db, listSelect(filter), [this](const std::vector<db::JoinedRow>& rows) { return mapList(rows); },
        std::move(onChange));
}

// Adds up the ledger transactions of the bills rather than the sales' own columns. The inner join
// leaves out a bill that has no live transaction.
QVariantMap SaleRepository::getSaleBillsSummary(const std::optional<QString>& companyFilter, const QString& companyId,
                                                const std::optional<QDateTime>& fromDate, const std::optional<QDateTime>& toDate,
                                                const std::optional<QString>& warehouseFilter)
{
    auto& s = m_db->sales();
    auto& t = m_db->transactions();
    const auto bills = document_list_query::billsOf<SaleListFilter>(companyFilter, companyId, fromDate, toDate, warehouseFilter);
    const db::Expr e = listCondition(bills, false);
    double unpaid = 0, total = 0;
    qint64 paidCount = 0, unpaidCount = 0, count = 0;
    for (const db::JoinedRow& r :
         m_db->selectJoined(s).innerJoin(t, t.saleId().equalsColumn(s.id()) && t.deletedAt().isNull()).where(e).get()) {
        const Transaction tr = r.read(t);
        // An overpaid bill has a negative balance; it counts as zero so that it cannot lower what
        // other bills still owe.
        const double balance = tr.balanceAmount > 0 ? tr.balanceAmount : 0.0;
        // Anything up to 0.01 counts as paid, which absorbs rounding remainders of double
        // arithmetic. Such a remainder is still added to the unpaid sum.
        if (balance > 0.01)
            ++unpaidCount;
        else
            ++paidCount;
        unpaid += balance;
        total += tr.amount;
        ++count;
    }
    // Paid is derived, not summed. Bills of 100 with 30 open and 50 with -5 open give total 150,
    // unpaid 30 and paid 120, with one bill in each count. The result is held at zero when open
    // balances exceed the amounts.
    const double paid = total - unpaid;
    return QVariantMap{{QStringLiteral("paidAmount"), paid > 0 ? paid : 0.0},
                       {QStringLiteral("unpaidAmount"), unpaid},
                       {QStringLiteral("paidCount"), paidCount},
                       {QStringLiteral("unpaidCount"), unpaidCount},
                       {QStringLiteral("totalAmount"), total},
                       {QStringLiteral("totalCount"), count}};
}

// The company is widened to its firms at each call, and both ends of the date range are included.
// Rows of type 1 are taken unless their status is 2.
std::vector<SaleModel> SaleRepository::getSalesByPartyAndDateRange(const QString& companyId, const QString& partyId,
                                                                   const QDateTime& fromDate, const QDateTime& toDate)
{
    auto& s = m_db->sales();
    return record_reads::all(m_db->select(s)
                                 .where(s.deletedAt().isNull() && s.companyId().isIn(m_companyAndChildIds(companyId))
                                        && s.customerId().equals(partyId) && s.type().equals(1) && s.status().notEquals(2)
                                        && s.orderDate().isBiggerOrEqual(fromDate) && s.orderDate().isSmallerOrEqual(toDate))
                                 .orderBy({s.orderDate().asc()}), map);
}
