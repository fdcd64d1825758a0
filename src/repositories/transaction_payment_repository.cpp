/*
 * Stores the payment lines of ledger transactions and answers questions about them, converting
 * rows with map and models with rowOf. Lines of type 4 link two transactions and name the other
 * side in paymentTransactionId, so queries about how money was paid leave them out. Removal sets
 * deletedAt and clears isSynced but keeps the row, which is how unsentRemovals and linesOfPayment
 * can still find it until it counts as synced. The sale and purchase methods share byDocument and
 * softDeleteByDocument, which reach the lines through the document's transactions.
 */
#include "repositories/transaction_payment_repository.h"
#include "repositories/record_rows.h"
#include "repositories/bounced_cheque_sql.h"
#include "db/bulk_insert.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/transaction_payments_columns.h"
#include "db/tables/transactions_table.h"
#include "models/stored_codes.h"

using namespace txn_support;

namespace {

TransactionPaymentsCompanion rowOf(const TransactionPaymentModel& m)
{
    return record_rows::changeSetOf<TransactionPaymentsCompanion>(m);
}

}  // namespace

TransactionPaymentRepository::TransactionPaymentRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

TransactionPaymentModel TransactionPaymentRepository::map(const TransactionPayment& r)
{
    return db::namedColumnsOf<TransactionPaymentModel>(r);
}

// No order is requested, so callers should not depend on the sequence of the lines.
std::vector<TransactionPaymentModel> TransactionPaymentRepository::listByTransaction(const QString& transactionId)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::all(m_db->select(tp).where(tp.transactionId().equals(transactionId) && tp.deletedAt().isNull()), map);
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::listChequesByTransaction(const QString& transactionId)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::all(m_db->select(tp).where(tp.transactionId().equals(transactionId) && tp.deletedAt().isNull()
                                                    && tp.paymentType().equals(code(PaymentLineType::cheque))),
                             map);
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::listByPaymentTransactionId(const QString& transactionId)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::all(m_db->select(tp).where(tp.paymentTransactionId().equals(transactionId) && tp.deletedAt().isNull()),
                             map);
}

std::optional<TransactionPaymentModel> TransactionPaymentRepository::linkRow(const QString& transactionId, const QString& paymentTransactionId)
{
    auto& tp = m_db->transactionPayments();
    // A payment linked to many bills has as many rows: only this link's is read, found through the
    // bill's own rows (a few), not the payment's (one a bill it pays; the unary + keeps the file
    // from walking that index, which it would otherwise take as readily).
    const db::Expr ofPayment = db::Expr::raw(QStringLiteral("+") + tp.paymentTransactionId().qualified() + QStringLiteral(" = ?"),
                                             {db::toSql(paymentTransactionId)});
    // Ordering by rowid makes the choice repeatable when the link has more than one live row: the
    // one with the lowest rowid is taken. The limit also means that such duplicates are accepted
    // here instead of causing an error.
    const auto rows = m_db->select(tp)
                          .where(ofPayment && tp.transactionId().equals(transactionId) && tp.paymentType().equals(4) && tp.deletedAt().isNull())
                          .orderBy({db::OrderTerm{db::Expr::raw(QStringLiteral("%1.rowid").arg(db::quoteIdentifier(tp.aliasedName())))}})
                          .limit(1)
                          .get();
    if (rows.empty())
        return std::nullopt;
    return map(rows.front());
}

// The document id is held by the transaction, hence the join; both the line and its transaction
// must be live. With neither flag set, lines of all types are returned. Setting both asks for type
// 4 and not type 4 at once and gives an empty list.
std::vector<TransactionPaymentModel> TransactionPaymentRepository::byDocument(bool sale, const QString& documentId, bool notInternal,
                                                                              bool onlyInternal)
{
    auto& tp = m_db->transactionPayments();
    auto& t = m_db->transactions();
    db::Expr e = (sale ? t.saleId().equals(documentId) : t.purchaseId().equals(documentId)) && tp.deletedAt().isNull()
                 && t.deletedAt().isNull();
    if (notInternal)
        e = e && !tp.paymentType().equals(4);
    if (onlyInternal)
        e = e && tp.paymentType().equals(4);
    std::vector<TransactionPaymentModel> out;
    for (const db::JoinedRow& r : m_db->selectJoined(tp).innerJoin(t, t.id().equalsColumn(tp.transactionId())).where(e).get())
        out.push_back(map(r.read(tp)));
    return out;
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::getBySaleId(const QString& saleId, bool isNotInternalTransfer,
                                                                               bool isOnlyInternalTransfer)
{
    return byDocument(true, saleId, isNotInternalTransfer, isOnlyInternalTransfer);
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::getByPurchaseId(const QString& purchaseId, bool isNotInternalTransfer,
                                                                                   bool isOnlyInternalTransfer)
{
    return byDocument(false, purchaseId, isNotInternalTransfer, isOnlyInternalTransfer);
}

// A removed line counts as missing here.
std::optional<TransactionPaymentModel> TransactionPaymentRepository::getById(const QString& id)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::one(m_db->select(tp).where(tp.id().equals(id) && tp.deletedAt().isNull()), map);
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::unsentRemovals(const QString& transactionId)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::all(
        m_db->select(tp).where(tp.transactionId().equals(transactionId) && tp.deletedAt().isNotNull() && tp.isSynced().equals(false)), map);
}

std::vector<TransactionPaymentModel> TransactionPaymentRepository::linesOfPayment(const QString& paymentId)
{
    auto& tp = m_db->transactionPayments();
    // Live lines are held whatever their sync state, and removed ones as long as they are
    // unsynced. A line removed and then marked as synced falls out of both queries below.
    const db::Expr held = tp.deletedAt().isNull() || tp.isSynced().equals(false);
    std::vector<TransactionPaymentModel> out =
        record_reads::all(m_db->select(tp).where(tp.transactionId().equals(paymentId) && held), map);
    // The second query looks from the other side, for link lines stored on other transactions that
    // point at this payment. A link line with the payment on both sides was already read by the
    // first query, and the check on transactionId keeps it from appearing twice.
    for (auto& half : record_reads::all(m_db->select(tp).where(tp.paymentTransactionId().equals(paymentId) && tp.paymentType().equals(4) && held), map))
        if (half.transactionId != paymentId)
            out.push_back(std::move(half));
    return out;
}

// A transaction whose live lines are all links has no main payment and gives nullopt.
std::optional<TransactionPaymentModel> TransactionPaymentRepository::getMainPaymentByTransactionId(const QString& transactionId)
{
    auto& tp = m_db->transactionPayments();
    return record_reads::one(m_db->select(tp)
                                 .where(tp.transactionId().equals(transactionId) && tp.deletedAt().isNull() && tp.paymentType().notEquals(4)),
                             map);
}

// The bounce is tested apart from the status, so a line that still has status 1 but whose cheque
// bounced is left out here. The set holds a transaction once, however many pending cheques it has.
QSet<QString> TransactionPaymentRepository::getPendingChequeTransactionIds(const std::vector<QString>& transactionIds)
{
    QSet<QString> out;
    if (transactionIds.empty())
        return out;
    auto& tp = m_db->transactionPayments();
    for (const auto& r : m_db->select(tp)
                             .where(tp.transactionId().isIn(transactionIds) && tp.paymentType().equals(2) && tp.paymentStatus().equals(1)
                                    && tp.deletedAt().isNull() && !raw(bounced_cheque_sql::line(tp.id().qualified())))
                             .get())
        out.insert(r.transactionId);
    return out;
}

// Here the status is not looked at, but the line must not point at another transaction. A
// transaction with one pending and one bounced cheque can be in this set and in that of
// getPendingChequeTransactionIds, so the two are not opposites.
QSet<QString> TransactionPaymentRepository::getBouncedChequeTransactionIds(const std::vector<QString>& transactionIds)
{
    QSet<QString> out;
    if (transactionIds.empty())
        return out;
    auto& tp = m_db->transactionPayments();
    // The unary plus keeps the index of the links out: the lines are found by their transactions,
    // not among every line that links nothing.
    for (const auto& r : m_db->select(tp)
                             .where(tp.transactionId().isIn(transactionIds) && tp.paymentType().equals(2)
                                    && raw(QStringLiteral("+%1 IS NULL").arg(tp.paymentTransactionId().qualified()))
                                    && tp.deletedAt().isNull() && raw(bounced_cheque_sql::line(tp.id().qualified())))
                             .get())
        out.insert(r.transactionId);
    return out;
}

// Transactions without a live line other than links have no entry in the map, so a caller must
// look for the key and not assume a type. If a transaction has several such lines, the one read
// last sets the type, and the query requests no order.
std::map<QString, qint64> TransactionPaymentRepository::getPaymentTypesByTransactionIds(const std::vector<QString>& transactionIds)
{
    std::map<QString, qint64> out;
    if (transactionIds.empty())
        return out;
    auto& tp = m_db->transactionPayments();
    for (const auto& r : m_db->select(tp)
                             .where(tp.transactionId().isIn(transactionIds) && tp.paymentType().notEquals(4) && tp.deletedAt().isNull())
                             .get())
        out[r.transactionId] = r.paymentType;
    return out;
}

void TransactionPaymentRepository::insert(const TransactionPaymentModel& model)
{
    m_db->insert(m_db->transactionPayments(), rowOf(model));
}

void TransactionPaymentRepository::insertAll(const std::vector<TransactionPaymentModel>& models)
{
    std::vector<TransactionPaymentsCompanion> rows;
    rows.reserve(models.size());
    for (const auto& m : models)
        rows.push_back(rowOf(m));
    db::insertRows(*m_db, m_db->transactionPayments(), rows);
}

// The update runs first, and a count of 0 rows means the id is unknown, so the line is inserted.
// The lookup ignores deletedAt, as leaving out removed rows would lead to a second insert with an
// id that is already taken.
void TransactionPaymentRepository::upsert(const TransactionPaymentModel& model)
{
    const QString id = requireId(model.id, "TransactionPaymentModel");
    auto& tp = m_db->transactionPayments();
    TransactionPaymentsCompanion c = rowOf(model);
    // Empty values leave these columns out of the update, so an existing row keeps its id and its
    // creation time. The insert converts the model afresh and therefore stores both. Likewise
    // updatedAt is the current time on an update and the model's own value on an insert.
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(tp, c, tp.id().equals(id)) == 0)
        insert(model);
}

// Clearing isSynced is what makes the removal show up in unsentRemovals. There is no check for an
// earlier removal: calling this again for the same id renews both times and marks the line
// unsynced once more.
void TransactionPaymentRepository::softDelete(const QString& id)
{
    auto& tp = m_db->transactionPayments();
    TransactionPaymentsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = false;
    m_db->update(tp, c, tp.id().equals(id));
}

// Finds the document's live transactions first and then removes their lines, so it has to run
// while those transactions are still live. If TransactionRepository deleted them beforehand, the
// id list would be empty and the lines would stay live.
void TransactionPaymentRepository::softDeleteByDocument(bool sale, const QString& documentId, const QDateTime& deletedAt)
{
    auto& t = m_db->transactions();
    std::vector<QString> ids;
    for (const auto& r : m_db->select(t)
                             .where((sale ? t.saleId().equals(documentId) : t.purchaseId().equals(documentId)) && t.deletedAt().isNull())
                             .get())
        ids.push_back(r.id);
    if (ids.empty())
        return;
    auto& tp = m_db->transactionPayments();
    TransactionPaymentsCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    c.isSynced = false;
    // Lines removed earlier are skipped, which preserves their own removal time and sync state.
    // The new ones share the moment given by the caller, so it can be the same as that of the
    // document and its transactions.
    m_db->update(tp, c, tp.transactionId().isIn(ids) && tp.deletedAt().isNull());
}

void TransactionPaymentRepository::softDeleteBySaleId(const QString& saleId, const QDateTime& deletedAt)
{
    softDeleteByDocument(true, saleId, deletedAt);
}

void TransactionPaymentRepository::softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt)
{
    softDeleteByDocument(false, purchaseId, deletedAt);
}

void TransactionPaymentRepository::markPaymentSynced(const QString& id)
{
    sync_marks::markSynced(*m_db, m_db->transactionPayments(), id);
}
