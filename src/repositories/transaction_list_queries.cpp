/*
 * Lists ledger transactions by payment type or by party, from joined selects whose rows become
 * TransactionModel objects completed with data of the joined tables. The payment page, count,
 * figures and watched list start from the same paymentSelect, so they agree on which payments
 * match a filter; mapWithParty then builds the models of the page and of the watched list. The
 * party lists build their own conditions, because they also leave out entries of certain purchases
 * and sales. Wherever a type list is taken from the caller, an empty one gives an empty result
 * without a query.
 */
#include "repositories/transaction_repository.h"
#include "repositories/bounced_cheque_sql.h"
#include "models/reports_model/party_shown_name.h"
#include "utils/search_text.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/transactions_table.h"
#include "utils/amounts/amount_text.h"

using namespace txn_support;

// Returns a select that has not run yet: the callers add order, limit or aggregate columns and
// then get or watch it. The left joins keep payments without a party or prefix, and as they match
// on the id alone, a payment still shows the name of a party that was deleted softly. A join to a
// table with several rows for a payment would inflate the count and the total built on this
// select.
db::JoinedSelect TransactionRepository::paymentSelect(const PaymentListFilter& f) const
{
    auto& t = m_db->transactions();
    auto& p = m_db->parties();
    auto& ps = m_db->prefixSettings();
    db::Expr e = t.transactionTypeId().isIn(f.transactionTypeIds) && t.deletedAt().isNull();
    // The company is checked on each payment found by its type (the unary plus keeps the company's
    // index out): through that index a page, a search and the count would walk every ledger row
    // of the company, bills and all, where the payments of a type are a few of them.
    if (f.companyId)
        e = e && raw(QStringLiteral("+%1 = ?").arg(t.companyId().qualified()), {db::toSql(*f.companyId)});
    // The three matches form one bracket that is added to the type condition, so a search cannot
    // widen the list to other types. A payment without a party has null names here and can match
    // by its receipt number only.
    if (f.searchText && !f.searchText->isEmpty())
        e = e && (likeContains(t.receiptNo().qualified(), *f.searchText) || likeContains(p.name().qualified(), *f.searchText)
                  || likeContains(p.businessName().qualified(), *f.searchText));
    // Both bounds are inclusive, and a missing one leaves its side open.
    if (f.fromDate)
        e = e && t.transactionDate().isBiggerOrEqual(*f.fromDate);
    if (f.toDate)
        e = e && t.transactionDate().isSmallerOrEqual(*f.toDate);
    return m_db->selectJoined(t)
        .leftJoin(p, p.id().equalsColumn(t.partyId()))
        .leftJoin(ps, ps.id().equalsColumn(t.prefixId()))
        .where(e);
}

// The rows must come from a select that joins parties and prefixSettings, as paymentSelect does.
// Where a left join found nothing, readOrNull gives no value and the model keeps what map put
// there.
std::vector<TransactionModel> TransactionRepository::mapWithParty(const std::vector<db::JoinedRow>& rows) const
{
    auto& t = m_db->transactions();
    auto& p = m_db->parties();
    auto& ps = m_db->prefixSettings();
    std::vector<TransactionModel> out;
    out.reserve(rows.size());
    for (const db::JoinedRow& r : rows) {
        TransactionModel m = map(r.read(t));
        if (const auto prefix = r.readOrNull(ps))
            m.prefix = prefix->prefix;
        if (const auto party = r.readOrNull(p)) {
            m.partyName = party->name;
            m.partyBusinessName = countedBusinessName(party->businessName);
            m.partyMobileNo = party->mobileNo;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Pages count from 1: page 1 skips nothing and page 3 skips two times kPaymentPageSize. The offset
// is computed in 64 bits, so a high page number does not overflow an int. Payments of the same
// date are ordered by their last update, newest first.
std::vector<TransactionModel> TransactionRepository::getPaymentsPaginated(const PaymentListFilter& filter, int page)
{
    if (filter.transactionTypeIds.empty())
        return {};
    auto& t = m_db->transactions();
    return mapWithParty(paymentSelect(filter)
                            .orderBy({t.transactionDate().desc(), t.updatedAt().desc()})
                            .limit(kPaymentPageSize, qint64(page - 1) * kPaymentPageSize)
                            .get());
}

// The aggregate folds the matches into a single row, with 0 when nothing matched; SQLite accepts
// the plain columns of the select beside it.
qint64 TransactionRepository::getPaymentsCount(const PaymentListFilter& filter)
{
    if (filter.transactionTypeIds.empty())
        return 0;
    auto& t = m_db->transactions();
    const auto rows = paymentSelect(filter).addColumn(raw(QStringLiteral("COUNT(%1)").arg(t.id().qualified())), QStringLiteral("n")).get();
    return rows.empty() ? 0 : db::intFromSql(rows.front().value(QStringLiteral("n")));
}

// Amounts are rounded to whole paise one by one and added as integers, so binary fractions do not
// pile up: 10.10 and 20.20 become 1010 and 2020, the sum is 3030, and the result is 30.30. With a
// third payment of 5.00 whose cheque bounced, the count is 3 and the total stays 30.30. COALESCE
// turns the null sum of an empty list into 0.
PaymentListFigures TransactionRepository::getPaymentsFigures(const PaymentListFilter& filter)
{
    if (filter.transactionTypeIds.empty())
        return {};
    auto& t = m_db->transactions();
    // The total in paise, leaving out the payments whose cheque bounced: they brought nothing in or
    // out (they are still counted: the list shows them, marked bounced).
    const auto rows = paymentSelect(filter)
                          .addColumn(raw(QStringLiteral("COUNT(%1)").arg(t.id().qualified())), QStringLiteral("n"))
                          .addColumn(raw(QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN 0 ELSE CAST(ROUND(%2 * 100) AS INTEGER) END), 0)")
                                             .arg(bounced_cheque_sql::payment(t.id().qualified()), t.amount().qualified())),
                                     QStringLiteral("paise"))
                          .get();
    if (rows.empty())
        return {};
    return {db::intFromSql(rows.front().value(QStringLiteral("n"))),
            double(db::intFromSql(rows.front().value(QStringLiteral("paise")))) / 100.0};
}

// Watches what page 1 of getPaymentsPaginated shows, so the order and the limit of the two must
// stay alike. With no types, onList gets one empty list before this returns, and the subscription
// handed back is empty. The callback holds a plain pointer to this repository, which must
// therefore outlive the subscription.
db::WatchSubscription TransactionRepository::watchRecentPayments(const PaymentListFilter& filter,
                                                                 std::function<void(const std::vector<TransactionModel>&)> onList)
{
    if (filter.transactionTypeIds.empty()) {
        onList({});
        return {};
    }
    auto& t = m_db->transactions();
    return paymentSelect(filter)
        .orderBy({t.transactionDate().desc(), t.updatedAt().desc()})
        .limit(kPaymentPageSize)
        .watch([this, onList](const std::vector<db::JoinedRow>& rows) { onList(mapWithParty(rows)); });
}

std::vector<TransactionModel> TransactionRepository::fetchByParty(const QString& partyId, const std::optional<QString>& query)
{
    auto& t = m_db->transactions();
    auto& tt = m_db->transactionTypes();
    auto& pu = m_db->purchases();
    auto& s = m_db->sales();
    // An entry is left out when its purchase or sale has type 1 together with status 2. IS NOT
    // treats null as an ordinary value, so the test never turns null and drops a row by accident:
    // type 1 with status 2 goes, while type 1 with no status, type 2 with status 2, or an id whose
    // document row is missing all stay.
    db::Expr e = t.partyId().equals(partyId) && t.deletedAt().isNull()
                 && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 1 OR %3 IS NOT 2)")
                            .arg(t.purchaseId().qualified(), pu.type().qualified(), pu.status().qualified()))
                 && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 1 OR %3 IS NOT 2)")
                            .arg(t.saleId().qualified(), s.type().qualified(), s.status().qualified()));
    // A query that is null or blank adds no condition, so searching for spaces lists the same
    // entries as listByParty.
    if (query && !query->trimmed().isEmpty()) {
        // escapeLike keeps a typed percent sign or underscore from acting as a wildcard, and it
        // has to match the ESCAPE character named in the two conditions below.
        const QString pattern = QStringLiteral("%") + db::escapeLike(SearchText::bounded(*query).text.toLower()) + QStringLiteral("%");
        db::Expr match = raw(QStringLiteral("LOWER(%1) LIKE ? ESCAPE '\\'").arg(t.receiptNo().qualified()), {pattern})
                         || raw(QStringLiteral("LOWER(%1) LIKE ? ESCAPE '\\'").arg(tt.name().qualified()), {pattern});
        // A query that reads as a number also finds equal amounts: 250 matches receipt numbers
        // containing 250 and entries of exactly 250.
        if (const auto amount = amounts::readNumber(*query))
            match = match || t.amount().equals(*amount);
        e = e && match;
    }
    std::vector<TransactionModel> out;
    // The inner join drops an entry whose type row is missing, while the left joins keep entries
    // without a document. Rows are sorted by creation, newest first, before the loop replaces some
    // dates, so the returned list need not be in the order of transactionDate.
    for (const db::JoinedRow& r : m_db->selectJoined(t)
                                      .innerJoin(tt, tt.id().equalsColumn(t.transactionTypeId()))
                                      .leftJoin(pu, pu.id().equalsColumn(t.purchaseId()))
                                      .leftJoin(s, s.id().equalsColumn(t.saleId()))
                                      .where(e)
                                      .orderBy({t.createdAt().desc()})
                                      .addColumn(raw(bounced_cheque_sql::payment(t.id().qualified())), QStringLiteral("cheque_bounced"))
                                      .get()) {
        TransactionModel m = map(r.read(t));
        const TransactionType type = r.read(tt);
        m.typeName = type.name;
        m.moduleType = codeOf<ModuleType>(type.moduleType);
        m.chequeBounced = db::intFromSql(r.value(QStringLiteral("cheque_bounced"))) != 0;
        // A document's entry is dated as the document (an entry written by an older build took
        // the day it was saved).
        if (const auto sale = r.readOrNull(s))
            m.transactionDate = sale->orderDate;
        else if (const auto purchase = r.readOrNull(pu))
            m.transactionDate = purchase->orderDate;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<TransactionModel> TransactionRepository::listByParty(const QString& partyId)
{
    return fetchByParty(partyId, std::nullopt);
}

std::vector<TransactionModel> TransactionRepository::searchByParty(const QString& partyId, const QString& query)
{
    return fetchByParty(partyId, query);
}

// Lists the party's live transactions that still have a balance above zero. The exception
// transaction is excused from the type list alone: it must also be live, belong to the party and
// have a balance. If the same id is given to avoid and as the exception, it is left out.
std::vector<TransactionModel> TransactionRepository::listByTransactionTypes(const std::vector<QString>& transactionTypeIds,
                                                                            const QString& partyId,
                                                                            const std::optional<QString>& avoidTransactionId,
                                                                            const std::optional<QString>& exceptionTransactionId)
{
    if (transactionTypeIds.empty())
        return {};
    auto& t = m_db->transactions();
    auto& tt = m_db->transactionTypes();
    auto& pu = m_db->purchases();
    auto& ps = m_db->prefixSettings();
    auto& s = m_db->sales();
    // The prefix table is joined three times, for the transaction itself, its sale and its
    // purchase. The aliases keep the three apart in the SQL and when the row is read.
    const auto salePrefix = ps.createAlias(QStringLiteral("sale_prefix_settings"));
    const auto purchasePrefix = ps.createAlias(QStringLiteral("purchase_prefix_settings"));
    // The type list always restricts the result; the exception transaction is added to it.
    db::Expr types = t.transactionTypeId().isIn(transactionTypeIds);
    if (exceptionTransactionId)
        types = types || t.id().equals(*exceptionTransactionId);
    db::Expr e = types && t.deletedAt().isNull() && t.balanceAmount().isBiggerThan(0.0) && t.partyId().equals(partyId);
    if (avoidTransactionId)
        e = e && !t.id().equals(*avoidTransactionId);
    // Stricter than fetchByParty: a document of status 2 takes its entry out whatever the
    // document's type. A null status keeps it.
    e = e && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 2)").arg(t.purchaseId().qualified(), pu.status().qualified()))
        && raw(QStringLiteral("(%1 IS NULL OR %2 IS NOT 2)").arg(t.saleId().qualified(), s.status().qualified()));
    std::vector<TransactionModel> out;
    for (const db::JoinedRow& r : m_db->selectJoined(t)
                                      .innerJoin(tt, tt.id().equalsColumn(t.transactionTypeId()))
                                      .leftJoin(pu, pu.id().equalsColumn(t.purchaseId()))
                                      .leftJoin(ps, ps.id().equalsColumn(t.prefixId()))
                                      .leftJoin(s, s.id().equalsColumn(t.saleId()))
                                      .leftJoin(salePrefix, salePrefix.id().equalsColumn(s.prefixId()))
                                      .leftJoin(purchasePrefix, purchasePrefix.id().equalsColumn(pu.prefixId()))
                                      .where(e)
                                      .get()) {
        TransactionModel m = map(r.read(t));
        const auto type = r.read(tt);
        m.typeName = type.name;
        m.moduleType = codeOf<ModuleType>(type.moduleType);
        const auto sale = r.readOrNull(s);
        const auto purchase = r.readOrNull(pu);
        // The transaction's own prefix comes first, then the sale's, then the purchase's. The
        // prefix text below is picked in the same order, by which joined row was found.
        if (!m.prefixId)
            m.prefixId = sale && sale->prefixId ? sale->prefixId : (purchase ? purchase->prefixId : std::nullopt);
        if (const auto own = r.readOrNull(ps))
            m.prefix = own->prefix;
        else if (const auto sp = r.readOrNull(salePrefix))
            m.prefix = sp->prefix;
        else if (const auto pp = r.readOrNull(purchasePrefix))
            m.prefix = pp->prefix;
        out.push_back(std::move(m));
    }
    return out;
}
