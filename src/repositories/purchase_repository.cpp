/*
 * Converts purchases between stored rows and models and answers the list, number and total queries
 * on them. Each list call starts from a PurchaseListFilter: listCondition turns it into a
 * condition, listSelect adds the joins and the order, and mapList turns the joined rows into list
 * items, so a page and both live queries give the same kind of row. The count and the bill summary
 * use the same condition on queries of their own. The two order number methods share orderSeries,
 * so they agree on which orders belong together.
 */
#include "repositories/purchase_repository.h"

#include "repositories/sync_marks.h"
#include "repositories/document_columns.h"
#include "repositories/document_list_query.h"
#include "repositories/transaction_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchases_columns.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/warehouses_table.h"
#include "generated/app_localizations.h"

using namespace txn_support;

namespace {

// insert stores this change set as it is, while upsert first takes createdBy out of it.
PurchasesCompanion rowOf(const PurchaseModel& m)
{
    PurchasesCompanion c;
    document_columns::copyColumns(c, m);
    return c;
}

}  // namespace

QString PurchaseOrderListItem::formattedPoNumber() const
{
    // Order number "12" with prefix "PO-" gives "# PO-12", and without a prefix "# 12". A missing
    // number gives "# N/A" whatever the prefix.
    const QString number = purchase.orderNo.value_or(QStringLiteral("N/A"));
    if (!prefixName.isEmpty() && number != QStringLiteral("N/A"))
        return QStringLiteral("# ") + prefixName + number;
    return QStringLiteral("# ") + number;
}

QString PurchaseOrderListItem::toString() const
{
    // All values go into a single arg call, which fills the places in one pass. With chained
    // calls, a "%2" inside a party name or the JSON would be taken for a place to fill.
    return QStringLiteral("PurchaseOrderListItem(purchase: %1, partyName: %2, partyMobile: %3, warehouseName: %4, prefixName: %5, transaction: %6)")
        .arg(QString::fromStdString(purchase.toJson().dump()), partyName, partyMobile, warehouseName, prefixName,
             transaction ? QString::fromStdString(transaction->toJson().dump()) : QStringLiteral("null"));
}

// The callback is only stored here; listCondition hands it on each time a condition is built.
PurchaseRepository::PurchaseRepository(std::shared_ptr<AppDatabase> database, CompanyIdsFn companyAndChildIds)
    : m_db(std::move(database))
    , m_companyAndChildIds(std::move(companyAndChildIds))
{
}

PurchaseModel PurchaseRepository::map(const Purchase& r)
{
    // Being static, this can be passed as a plain function to the lookups by id and order number;
    // getLastRecord and mapList call it directly.
    PurchaseModel m;
    document_columns::copyColumns(m, r);
    return m;
}

std::optional<PurchaseModel> PurchaseRepository::getById(const QString& id)
{
    auto& p = m_db->purchases();
    return document_list_query::liveDocument(*m_db, p, p.id().equals(id), map);
}

std::optional<PurchaseModel> PurchaseRepository::getPurchaseByOrderNo(const QString& orderNo)
{
    // The condition names the number alone. isOrderNumberExists is the check within one company,
    // financial year and prefix.
    auto& p = m_db->purchases();
    return document_list_query::liveDocument(*m_db, p, p.orderNo().equals(orderNo), map);
}

void PurchaseRepository::insert(const PurchaseModel& model)
{
    m_db->insert(m_db->purchases(), rowOf(model));
}

void PurchaseRepository::upsert(const PurchaseModel& model)
{
    const QString id = requireId(model.id, "PurchaseModel");
    // A purchase also keeps the user who created it.
    PurchasesCompanion c = rowOf(model);
    // An empty Value leaves the column out of the update, so the stored creator stays.
    c.createdBy = db::Value<QString>();
    // The insert starts again from the model and not from the change set above, so a new row does
    // get its createdBy.
    if (!document_list_query::updateStored(*m_db, m_db->purchases(), id, std::move(c), model.version))
        insert(model);
}

void PurchaseRepository::softDelete(const QString& id, const QDateTime& deletedAt)
{
    // The row stays in the table and both stamps carry the caller's time. The condition is the id
    // alone, so a second call moves the stamps, and an unknown id changes nothing without an
    // error.
    auto& p = m_db->purchases();
    PurchasesCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    m_db->update(p, c, p.id().equals(id));
}

void PurchaseRepository::setBalanceAmount(const QString& id, double balance)
{
    document_list_query::setBalanceAmount<PurchasesCompanion>(*m_db, m_db->purchases(), id, balance);
}

db::Expr PurchaseRepository::orderSeries(const std::vector<QString>& companyIds, const QString& financialYearId,
                                         const std::optional<QString>& prefixId) const
{
    auto& p = m_db->purchases();
    // Orders without a prefix form a series of their own: number 5 without a prefix and number 5
    // under one do not clash. They need isNull because in SQL a comparison with NULL is never
    // true. Deleted orders and other purchase types are left out of the series.
    return p.deletedAt().isNull() && p.type().equals(1) && p.companyId().isIn(companyIds) && p.financialYearId().equals(financialYearId)
           && (prefixId ? p.prefixId().equals(*prefixId) : p.prefixId().isNull());
}

std::optional<PurchaseModel> PurchaseRepository::getLastRecord(const QString& financialYearId, const std::vector<QString>& companyIds,
                                                               const std::optional<QString>& prefixId)
{
    auto& p = m_db->purchases();
    // The last record is the one created last, not the one with the highest number: if order 7 was
    // entered after order 9, order 7 is returned.
    const auto rows = m_db->select(p).where(orderSeries(companyIds, financialYearId, prefixId)).orderBy({p.createdAt().desc()}).limit(1).get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front()));
}

bool PurchaseRepository::isOrderNumberExists(const QString& companyId, const std::optional<QString>& excludeId,
                                             const QString& financialYearId, const QString& orderNo,
                                             const std::optional<QString>& prefixId)
{
    // The number is checked in one company's series, whereas getLastRecord can span several
    // companies.
    return document_list_query::numberTaken(*m_db, m_db->purchases(), orderSeries({companyId}, financialYearId, prefixId), orderNo,
                                            excludeId);
}

db::Expr PurchaseRepository::listCondition(const PurchaseListFilter& f, bool withSearch) const
{
    auto& p = m_db->purchases();
    // The vendor column is passed as the party of the document. listSelect, which joins the
    // parties table, asks for the search condition; the bill summary, which joins only
    // transactions, does not.
    return document_list_query::condition(p, p.vendorId(), f, m_companyAndChildIds, withSearch);
}

db::JoinedSelect PurchaseRepository::listSelect(const PurchaseListFilter& f) const
{
    auto& p = m_db->purchases();
    auto& party = m_db->parties();
    auto& w = m_db->warehouses();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    // Left joins keep a purchase in the list even when its vendor, warehouse, prefix or
    // transaction row is missing.
    return m_db->selectJoined(p)
        .leftJoin(party, party.id().equalsColumn(p.vendorId()))
        .leftJoin(w, w.id().equalsColumn(p.warehouseId()))
        .leftJoin(ps, ps.id().equalsColumn(p.prefixId()))
        .leftJoin(t, t.purchaseId().equalsColumn(p.id()) && t.deletedAt().isNull())
        .where(listCondition(f, true))
        .orderBy({p.createdAt().desc()});
}

std::vector<PurchaseOrderListItem> PurchaseRepository::mapList(const std::vector<db::JoinedRow>& rows) const
{
    auto& p = m_db->purchases();
    auto& w = m_db->warehouses();
    // Looked up once for the whole list, as it is the same for each row.
    const QString unknown = loc("unknownParty");
    std::vector<PurchaseOrderListItem> out;
    for (const db::JoinedRow& r : rows) {
        PurchaseOrderListItem item;
        item.purchase = map(r.read(p));
        document_list_query::nameListItem(item, *m_db, r, unknown);
        // Null when the left join found no warehouse; the row then shows a translated placeholder.
        const auto warehouse = r.readOrNull(w);
        item.warehouseName = warehouse ? warehouse->name : loc("unknownWarehouse");
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<PurchaseOrderListItem> PurchaseRepository::getPaginatedWithDetails(const PurchaseListFilter& filter, int page, int pageSize)
{
    // Pages count from zero: page 2 with 20 rows a page skips 40. The cast comes before the
    // multiplication, so a large page number does not overflow int.
    return mapList(listSelect(filter).limit(pageSize, qint64(page) * pageSize).get());
}

qint64 PurchaseRepository::getTotalCount(const PurchaseListFilter& filter)
{
    auto& p = m_db->purchases();
    // Missing and empty search text both mean no search. The same flag goes to the count and to
    // its condition, so the two cannot disagree.
    const bool search = filter.searchText && !filter.searchText->isEmpty();
    return document_list_query::count(*m_db, p, p.vendorId(), search, listCondition(filter, search));
}

db::WatchSubscription PurchaseRepository::watchRecentPurchases(const PurchaseListFilter& filter, int limit,
                                                               std::function<void(const std::vector<PurchaseOrderListItem>&)> onList,
                                                               std::function<void(const QString&)> onError)
{
    // The callback captures this repository, so the repository must outlive the subscription. The
    // limit is passed separately because listSelect sets none.
    return document_list_query::watch<PurchaseOrderListItem>(
        listSelect(filter), limit, [this](const std::vector<db::JoinedRow>& rows) { return mapList(rows); },
        std::move(onList), std::move(onError));
}

db::DeferredWatch<PurchaseOrderListItem> PurchaseRepository::watchRecentPurchasesDeferred(const PurchaseListFilter& filter,
                                                                                         std::function<void()> onChange)
{
    // This callback captures the repository too, so the same lifetime rule holds; no row limit is
    // given.
    return document_list_query::watchDeferred<PurchaseOrderListItem>(
        *m_db, listSelect(filter), [this](const std::vector<db::JoinedRow>& rows) { return mapList(rows); },
        std::move(onChange));
}

QVariantMap PurchaseRepository::getPurchaseBillsSummary(const std::optional<QString>& companyFilter, const QString& companyId,
                                                        const std::optional<QDateTime>& fromDate, const std::optional<QDateTime>& toDate,
                                                        const std::optional<QString>& warehouseFilter)
{
    auto& p = m_db->purchases();
    auto& t = m_db->transactions();
    auto& tp = m_db->transactionPayments();
    const auto bills = document_list_query::billsOf<PurchaseListFilter>(companyFilter, companyId, fromDate, toDate, warehouseFilter);
    // The same condition the lists use, without the search part.
    const db::Expr e = listCondition(bills, false);
    // Each bill's live payments come with its row (one statement for the whole period, not one
    // sum per bill): the payments of every live ledger row of the bill.
    const db::Expr paidSql = db::Expr::raw(
        QStringLiteral("(SELECT COALESCE(SUM(pay.amount), 0.0) FROM %1 pay JOIN %2 ledger ON ledger.id = pay.transaction_id "
                       "WHERE ledger.purchase_id = %3 AND pay.deleted_at IS NULL AND ledger.deleted_at IS NULL)")
            .arg(tp.actualTableName(), t.actualTableName(), p.id().qualified()));
    double paidTotal = 0, total = 0;
    qint64 paidCount = 0, unpaidCount = 0, count = 0;
    // The inner join leaves out a bill without a live transaction, from the sums and the counts
    // alike. The amount is taken from the transaction, not from the purchase header.
    for (const db::JoinedRow& r : m_db->selectJoined(p)
                                      .innerJoin(t, t.purchaseId().equalsColumn(p.id()) && t.deletedAt().isNull())
                                      .addColumn(paidSql, QStringLiteral("paid"))
                                      .where(e)
                                      .get()) {
        const double amount = r.read(t).amount;
        // A bill without payments reads 0.0 here and not null, thanks to the COALESCE in the
        // subquery.
        const double paid = db::realFromSql(r.value(QStringLiteral("paid")));
        // The tolerance absorbs the tiny remainders of double arithmetic. For an amount of 100,
        // 99.995 paid leaves 0.005 and counts as paid, while 99.50 paid leaves 0.50 and counts as
        // unpaid. An overpaid bill counts as paid.
        if (amount - paid > 0.01)
            ++unpaidCount;
        else
            ++paidCount;
        paidTotal += paid;
        total += amount;
        ++count;
    }
    // Worked out from the totals, not bill by bill: bills of 100 and 50 with 120 and 0 paid give
    // 150 - 120 = 30, with one bill in each count. A negative result is reported as 0.
    const double unpaid = total - paidTotal;
    return QVariantMap{{QStringLiteral("paidAmount"), paidTotal},
                       {QStringLiteral("unpaidAmount"), unpaid > 0 ? unpaid : 0.0},
                       {QStringLiteral("paidCount"), paidCount},
                       {QStringLiteral("unpaidCount"), unpaidCount},
                       {QStringLiteral("totalAmount"), total},
                       {QStringLiteral("totalCount"), count}};
}

void PurchaseRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(*m_db, m_db->purchases(), id, version);
}

void PurchaseRepository::markSynced(const QString& id)
{
    auto& p = m_db->purchases();
    // Only the sync mark is in the change set, so the version and the edit time stay as they are.
    PurchasesCompanion c;
    c.isSynced = true;
    m_db->update(p, c, p.id().equals(id));
}

void PurchaseRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Now>(*m_db, m_db->purchases(), id, hasConflict);
}
