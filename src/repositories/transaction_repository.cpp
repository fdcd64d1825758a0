/*
 * Looks up and writes ledger transactions and keeps their version and sync state. Lookups for
 * display or editing skip deleted rows unless asked otherwise, while upsert and the version
 * methods address a row by its id, deleted or not. Deleting and raising the version clear
 * isSynced, which marks the row as changed here. The account entries belong to
 * AccountTransactionRepository, which is called when a document is converted.
 */
#include "repositories/transaction_repository.h"
#include "repositories/record_rows.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "repositories/account_transaction_repository.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/transactions_columns.h"
#include "platform/logger/logger.h"

#include <stdexcept>

using namespace txn_support;

namespace {

TransactionsCompanion rowOf(const TransactionModel& m)
{
    return record_rows::changeSetOf<TransactionsCompanion>(m);
}

QString orNull(const std::optional<QString>& v)
{
    return v.value_or(QStringLiteral("null"));
}

}  // namespace

TransactionRepository::TransactionRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<AccountTransactionRepository> entries)
    : m_db(std::move(database))
    , m_entries(std::move(entries))
{
}

TransactionModel TransactionRepository::map(const Transaction& r)
{
    return db::namedColumnsOf<TransactionModel>(r);
}

// The inner join supplies the type's name, so a transaction whose type row is missing is reported
// as not found. The lookups by sale and by purchase read the transactions table alone and do not
// fill in typeName.
std::optional<TransactionModel> TransactionRepository::getById(const QString& id)
{
    auto& t = m_db->transactions();
    auto& tt = m_db->transactionTypes();
    auto rows = m_db->selectJoined(t)
                    .innerJoin(tt, tt.id().equalsColumn(t.transactionTypeId()))
                    .where(t.id().equals(id) && t.deletedAt().isNull())
                    .get();
    auto row = single(std::move(rows));
    if (!row)
        return std::nullopt;
    TransactionModel m = map(row->read(t));
    m.typeName = row->read(tt).name;
    return m;
}

// Expects at most one live transaction for a sale: record_reads::one throws when several rows
// match. Deleted ones do not count, so a sale may have older removed entries.
std::optional<TransactionModel> TransactionRepository::getBySaleId(const QString& saleId)
{
    auto& t = m_db->transactions();
    return record_reads::one(m_db->select(t).where(t.saleId().equals(saleId) && t.deletedAt().isNull()), map);
}

std::optional<TransactionModel> TransactionRepository::getByPurchaseId(const QString& purchaseId)
{
    auto& t = m_db->transactions();
    return record_reads::one(m_db->select(t).where(t.purchaseId().equals(purchaseId) && t.deletedAt().isNull()), map);
}

void TransactionRepository::insert(const TransactionModel& model)
{
    m_db->insert(m_db->transactions(), rowOf(model));
}

// Tries the update first and inserts when no row has the id. Leaving id and createdAt out of the
// change set protects the stored creation time; the insert works from the untouched model and does
// write them. The model needs an id even for a new row.
void TransactionRepository::upsert(const TransactionModel& model)
{
    const QString id = requireId(model.id, "TransactionModel");
    auto& t = m_db->transactions();
    TransactionsCompanion c = rowOf(model);
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(t, c, t.id().equals(id)) == 0)
        insert(model);
}

// Writes the balance, the payment status, the sync flag and the update time, and leaves the other
// columns as stored, so a model read earlier cannot bring back outdated values in them. If the row
// does not exist, the whole model goes through upsert, whose update also finds nothing and which
// then inserts it.
void TransactionRepository::storeBalance(const TransactionModel& model)
{
    const QString id = requireId(model.id, "TransactionModel");
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.balanceAmount = model.balanceAmount;
    c.paymentStatus = model.paymentStatus;
    c.isSynced = model.isSynced;
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(t, c, t.id().equals(id)) == 0)
        upsert(model);
}

// Touches the transaction row alone; its payment lines and account entries have to be removed by
// the caller.
void TransactionRepository::softDelete(const QString& id)
{
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = false;
    m_db->update(t, c, t.id().equals(id));
}

// TransactionPaymentRepository finds the lines of a sale through its live transactions, so its
// softDeleteBySaleId must be called before this one. Rows already deleted keep their earlier time.
// The purchase version below follows the same rules.
void TransactionRepository::softDeleteBySale(const QString& saleId, const QDateTime& deletedAt)
{
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    c.isSynced = false;
    m_db->update(t, c, t.saleId().equals(saleId) && t.deletedAt().isNull());
}

void TransactionRepository::softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt)
{
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    c.isSynced = false;
    m_db->update(t, c, t.purchaseId().equals(purchaseId) && t.deletedAt().isNull());
}

// A missing prefixId means transactions that have no prefix, not those of any prefix. SQL needs IS
// NULL for that, since a comparison with null matches nothing. Last means created last, which need
// not be the highest receipt number.
std::optional<TransactionModel> TransactionRepository::getLastRecord(const QString& companyId, const std::optional<QString>& prefixId)
{
    auto& t = m_db->transactions();
    auto rows = m_db->select(t)
                    .where(t.deletedAt().isNull() && t.companyId().equals(companyId)
                           && (prefixId ? t.prefixId().equals(*prefixId) : t.prefixId().isNull()))
                    .orderBy({t.createdAt().desc()})
                    .limit(1)
                    .get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front()));
}

std::vector<QString> TransactionRepository::getSeriesReceiptNumbers(const QString& companyId, const std::optional<QString>& prefixId,
                                                                   qint64 moduleType)
{
    auto& t = m_db->transactions();
    // The module type is stored with the transaction type, so the subquery narrows the series to
    // types of that module. Sales and purchases that share a prefix setting, or have none, are
    // thereby kept apart if their types differ in module.
    const db::Expr kind = raw(t.transactionTypeId().qualified() + QStringLiteral(" IN (SELECT id FROM transaction_types WHERE module_type = ?)"),
                              {db::toSql(moduleType)});
    const db::Expr e = t.deletedAt().isNull() && t.companyId().equals(companyId)
                       && (prefixId ? t.prefixId().equals(*prefixId) : t.prefixId().isNull()) && t.receiptNo().isNotNull() && kind;
    return txn_support::seriesNumberCandidates(*m_db, QStringLiteral("transactions"), t.receiptNo().qualified(), e);
}

// Deletes the account entries of the transaction behind a purchase or sale and leaves the
// transaction itself in place. If both ids are given, the purchase is used and the sale id appears
// in the log texts only. The check for missing ids stands before the try block, so that error is
// thrown without being logged; later ones are logged and thrown again.
void TransactionRepository::handleConversation(const std::optional<QString>& purchaseId, const std::optional<QString>& saleId)
{
    if (!purchaseId && !saleId)
        throw std::invalid_argument("Either purchaseId or saleId must be provided");
    try {
        std::optional<TransactionModel> found;
        if (purchaseId) {
            found = getByPurchaseId(*purchaseId);
            loggerDavuveZaz().debug(QStringLiteral("handleConversation purchase transaction: ")
                                    + (found ? *found->id : QStringLiteral("null")));
        } else {
            found = getBySaleId(*saleId);
        }
        // A document without a live transaction is not an error: there are no entries to find
        // through it, so a warning is logged and the caller carries on.
        if (!found) {
            loggerDavuveZaz().warning(QStringLiteral("No transaction found for conversion - PurchaseId: ") + orNull(purchaseId)
                                      + QStringLiteral(", SaleId: ") + orNull(saleId));
            return;
        }
        m_entries->deleteByTransactionId(*found->id);
        loggerDavuveZaz().info(QStringLiteral("Account transactions deleted for conversion - TransactionId: ") + *found->id
                               + QStringLiteral(", PurchaseId: ") + orNull(purchaseId) + QStringLiteral(", SaleId: ")
                               + orNull(saleId));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error handling conversation for PurchaseId: ") + orNull(purchaseId)
                                + QStringLiteral(", SaleId: ") + orNull(saleId) + QStringLiteral(" - Error: ")
                                + QString::fromUtf8(e.what()));
        throw;
    }
}

// With includeDeleted the newest row wins even if it is deleted: a deleted one created in May is
// returned before a live one created in April.
std::optional<TransactionModel> TransactionRepository::getOpeningBalanceByParty(const QString& partyId, bool includeDeleted)
{
    auto& t = m_db->transactions();
    auto& tt = m_db->transactionTypes();
    db::Expr e = t.partyId().equals(partyId) && tt.moduleType().isIn({7, 8});
    if (!includeDeleted)
        e = e && t.deletedAt().isNull();
    // Several matches: the newest wins (callers keep one per party).
    auto rows = m_db->selectJoined(t)
                    .innerJoin(tt, tt.id().equalsColumn(t.transactionTypeId()))
                    .where(e)
                    .orderBy({t.createdAt().desc()})
                    .limit(1)
                    .get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front().read(t)));
}

void TransactionRepository::markSynced(const QString& id)
{
    sync_marks::markSynced(*m_db, m_db->transactions(), id);
}

// Deleted rows are read too, so a removal can carry its version. An unknown id gives 1.
qint64 TransactionRepository::versionOf(const QString& id)
{
    auto& t = m_db->transactions();
    const auto row = m_db->select(t).where(t.id().equals(id)).getSingleOrNull();
    return row ? row->version : 1;
}

// A stored version of 4 becomes 5 and the row counts as unsynced again; updatedAt is not changed.
// For an unknown id nothing is updated and 2 is returned, from the default of 1.
qint64 TransactionRepository::raiseVersion(const QString& id)
{
    const qint64 next = versionOf(id) + 1;
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.version = next;
    c.isSynced = false;
    m_db->update(t, c, t.id().equals(id));
    return next;
}

void TransactionRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(*m_db, m_db->transactions(), id, version);
}

void TransactionRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(*m_db, m_db->transactions(), id, hasConflict);
}

// The version can only rise: with 5 stored, 3 or 5 changes nothing and 7 is taken. The comparison
// is part of the update itself, so no separate read is needed. isSynced stays as it was, unlike in
// raiseVersion.
void TransactionRepository::takeVersion(const QString& id, qint64 version)
{
    auto& t = m_db->transactions();
    TransactionsCompanion c;
    c.version = version;
    m_db->update(t, c, t.id().equals(id) && t.version().isSmallerThan(version));
}
