/*
 * Adds up the bills of a list in SQL and returns the figures in a BillsTotals. Sale and purchase
 * share the filter condition and the reading of counts and total, but find the open amount
 * differently: a sale takes the balance stored on its ledger transaction, a purchase subtracts its
 * payments from the ledger amount. Both queries must join parties and prefix settings, because the
 * shared condition names their columns when there is a search text.
 */
#include "repositories/document_list_totals.h"

#include "db/app_database.h"
#include "models/stored_codes.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transactions_table.h"

#include <algorithm>

using namespace txn_support;

// The keys are literals of their own, so renaming a member leaves them as they are. A reader
// asking QVariantMap for a key that is not there gets an invalid QVariant, not an error.
QVariantMap BillsTotals::toMap() const
{
    return QVariantMap{{QStringLiteral("paidAmount"), paidAmount},   {QStringLiteral("unpaidAmount"), unpaidAmount},
                       {QStringLiteral("paidCount"), paidCount},     {QStringLiteral("unpaidCount"), unpaidCount},
                       {QStringLiteral("totalAmount"), totalAmount}, {QStringLiteral("totalCount"), totalCount}};
}

DocumentListTotals::DocumentListTotals(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

namespace {

// The document's own conditions and the search over number, party, reference and prefix, the
// same terms the list pages use.
template <typename DocTable>
db::Expr documentCondition(AppDatabase& db, const DocTable& d, const std::vector<QString>& scope, const DocumentListFilters& f)
{
    // A chosen firm replaces the company scope instead of narrowing it; scope is then not looked
    // at.
    db::Expr e = (f.firm ? d.companyId().equals(*f.firm) : d.companyId().isIn(scope)) && d.deletedAt().isNull()
                 && d.type().equals(code(DocumentType::bill));
    if (f.warehouse)
        e = e && d.warehouseId().equals(*f.warehouse);
    // Both bounds are inclusive, and a missing one leaves that end of the period open.
    if (const auto from = f.fromBound())
        e = e && d.orderDate().isBiggerOrEqual(*from);
    if (const auto to = f.toBound())
        e = e && d.orderDate().isSmallerOrEqual(*to);
    if (f.searchText && !f.searchText->isEmpty()) {
        const QString& t = *f.searchText;
        const auto& p = db.parties();
        const auto& ps = db.prefixSettings();
        // The last term searches prefix and number as one text: with prefix "INV" and number "12",
        // "INV12" is in neither column but is found in the joined text. For a bill without a party
        // or series those columns are NULL, and a NULL term does not stop another term of the OR
        // from matching.
        e = e && (likeContains(d.orderNo().qualified(), t) || likeContains(p.name().qualified(), t)
                  || likeContains(d.referenceNo().qualified(), t) || likeContains(ps.prefix().qualified(), t)
                  || likeContains(QStringLiteral("(%1 || %2)").arg(ps.prefix().qualified(), d.orderNo().qualified()), t));
    }
    return e;
}

// Reads the figures that both queries name alike. The paid and unpaid amounts stay 0 here and are
// set by the caller, which must do so after this call.
BillsTotals readTotals(const db::JoinedRow& r)
{
    BillsTotals out;
    out.totalCount = db::intFromSql(r.value(QStringLiteral("n")));
    out.unpaidCount = db::intFromSql(r.value(QStringLiteral("unpaidCount")));
    // Derived, not queried, so paid and unpaid always add up to the total: 10 bills with 3 unpaid
    // give 7 paid.
    out.paidCount = out.totalCount - out.unpaidCount;
    out.totalAmount = db::realFromSql(r.value(QStringLiteral("total")));
    return out;
}

} // namespace

BillsTotals DocumentListTotals::saleBills(const QString& companyId, const DocumentListFilters& f)
{
    auto& s = m_db->sales();
    auto& p = m_db->parties();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    const auto scope = companyAndChildIdsFrom(m_db)(companyId);
    // With two arguments, SQLite's MAX is a scalar function and not an aggregate, so this works on
    // one bill at a time. A missing balance and one of -5 both become 0, which makes the bill
    // paid.
    const QString balance = QStringLiteral("MAX(COALESCE(%1, 0), 0)").arg(t.balanceAmount().qualified());
    // The amounts need not add up as the counts do. A bill of 100 with a balance of 40 adds 40 to
    // unpaid, nothing to paid and 100 to total. SUM over no rows is NULL, so the outer COALESCE
    // turns an empty list into 0. The left joins keep bills that have no party or series.
    const auto rows = m_db->selectJoined(s)
                          .leftJoin(p, p.id().equalsColumn(s.customerId()))
                          .leftJoin(ps, ps.id().equalsColumn(s.prefixId()))
                          .innerJoin(t, t.saleId().equalsColumn(s.id()) && t.deletedAt().isNull())
                          .addColumn(raw(QStringLiteral("COUNT(*)")), QStringLiteral("n"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0.01 THEN 1 ELSE 0 END), 0)").arg(balance)),
                                     QStringLiteral("unpaidCount"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0.01 THEN %1 ELSE 0 END), 0)").arg(balance)),
                                     QStringLiteral("unpaid"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0.01 THEN 0 ELSE COALESCE(%2, 0) END), 0)")
                                             .arg(balance, t.amount().qualified())),
                                     QStringLiteral("paid"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(%1), 0)").arg(t.amount().qualified())), QStringLiteral("total"))
                          .where(documentCondition(*m_db, s, scope, f))
                          .get();
    if (rows.empty())
        return {};
    BillsTotals out = readTotals(rows.front());
    out.unpaidAmount = db::realFromSql(rows.front().value(QStringLiteral("unpaid")));
    out.paidAmount = db::realFromSql(rows.front().value(QStringLiteral("paid")));
    return out;
}

BillsTotals DocumentListTotals::purchaseBills(const QString& companyId, const DocumentListFilters& f)
{
    auto& d = m_db->purchases();
    auto& p = m_db->parties();
    auto& ps = m_db->prefixSettings();
    auto& t = m_db->transactions();
    auto& tp = m_db->transactionPayments();
    const auto scope = companyAndChildIdsFrom(m_db)(companyId);
    // The live payments of one bill's transaction, as a subquery and not a join: joined, a bill of
    // 100 with two payments would appear twice and count as 2 bills and 200. The FROM has no
    // alias, so the qualified column names must go by the actual table name.
    const QString paid = QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = %4 AND %5 IS NULL)")
                             .arg(tp.amount().qualified(), QStringLiteral("\"%1\"").arg(tp.actualTableName()),
                                  tp.transactionId().qualified(), t.id().qualified(), tp.deletedAt().qualified());
    const QString amount = QStringLiteral("COALESCE(%1, 0)").arg(t.amount().qualified());
    // A bill of 100 with payments of 30 and 50 leaves 20, so it counts as unpaid with 20. With
    // 99.995 paid, the 0.005 left is within the tolerance and the bill is paid. An overpaid bill
    // has a negative rest and is paid too.
    const auto rows = m_db->selectJoined(d)
                          .leftJoin(p, p.id().equalsColumn(d.vendorId()))
                          .leftJoin(ps, ps.id().equalsColumn(d.prefixId()))
                          .innerJoin(t, t.purchaseId().equalsColumn(d.id()) && t.deletedAt().isNull())
                          .addColumn(raw(QStringLiteral("COUNT(*)")), QStringLiteral("n"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 - %2 > 0.01 THEN 1 ELSE 0 END), 0)").arg(amount, paid)),
                                     QStringLiteral("unpaidCount"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 - %2 > 0.01 THEN %1 - %2 ELSE 0 END), 0)").arg(amount, paid)),
                                     QStringLiteral("unpaid"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 - %2 > 0.01 THEN 0 ELSE %1 END), 0)").arg(amount, paid)),
                                     QStringLiteral("paidBills"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(%1), 0)").arg(amount)), QStringLiteral("total"))
                          .where(documentCondition(*m_db, d, scope, f))
                          .get();
    if (rows.empty())
        return {};
    BillsTotals out = readTotals(rows.front());
    // The full amounts of the paid bills, not the money paid: part payments on an unpaid bill are
    // not in this figure.
    out.paidAmount = db::realFromSql(rows.front().value(QStringLiteral("paidBills")));
    out.unpaidAmount = db::realFromSql(rows.front().value(QStringLiteral("unpaid")));
    return out;
}
