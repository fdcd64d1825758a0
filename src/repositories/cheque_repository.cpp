/*
 * Keeps the cheques tied to payment lines and builds the joined rows that the cheque list shows.
 * Reads leave out soft-deleted cheques, and single and plain list reads go through map. Local
 * changes clear the synced flag and renew the update time, and markSynced is called once the row
 * has been sent. Updates match by id alone, so they reach soft-deleted rows as well.
 */
#include "repositories/cheque_repository.h"
#include "repositories/record_rows.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/cheques_columns.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/transactions_table.h"
#include "models/reports_model/party_shown_name.h"
#include "platform/logger/logger.h"

#include <exception>

using namespace txn_support;

namespace {

ChequesCompanion rowOf(const ChequeModel& m)
{
    return record_rows::changeSetOf<ChequesCompanion>(m);
}

}  // namespace

ChequeRepository::ChequeRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

ChequeModel ChequeRepository::map(const Cheque& r)
{
    return db::namedColumnsOf<ChequeModel>(r);
}

std::optional<ChequeModel> ChequeRepository::getById(const QString& id)
{
    auto& c = m_db->cheques();
    return record_reads::one(m_db->select(c).where(c.id().equals(id) && c.deletedAt().isNull()), map);
}

std::optional<ChequeModel> ChequeRepository::getByTransactionPaymentId(const QString& transactionPaymentId)
{
    auto& c = m_db->cheques();
    return record_reads::one(m_db->select(c).where(c.transactionPaymentId().equals(transactionPaymentId) && c.deletedAt().isNull()),
                             map);
}

// Looks at the cheque alone, so it can return cheques that listRowsByCompany drops because their
// payment line or transaction is deleted.
std::vector<ChequeModel> ChequeRepository::listByCompany(const QString& companyId)
{
    auto& c = m_db->cheques();
    return record_reads::all(m_db->select(c).where(c.companyId().equals(companyId) && c.deletedAt().isNull()), map);
}

std::vector<ChequeListRow> ChequeRepository::listRowsByCompany(const QString& companyId)
{
    auto& c = m_db->cheques();
    auto& tp = m_db->transactionPayments();
    auto& t = m_db->transactions();
    // No column of the type is read below; the inner join still matters, as it drops cheques whose
    // transaction names a type without a row.
    auto& tt = m_db->transactionTypes();
    // Parties are joined with a left join, so a cheque without a party stays in the list with no
    // name. The deleted check sits in the join condition for the same reason: as a WHERE condition
    // it would remove the cheques of deleted parties.
    auto& p = m_db->parties();
    // In the cheques' own order, as the list reads them before sorting.
    const std::vector<db::JoinedRow> found =
        m_db->selectJoined(c)
            .innerJoin(tp, tp.id().equalsColumn(c.transactionPaymentId()) && tp.deletedAt().isNull())
            .innerJoin(t, t.id().equalsColumn(tp.transactionId()) && t.deletedAt().isNull())
            .innerJoin(tt, tt.id().equalsColumn(t.transactionTypeId()))
            .leftJoin(p, p.id().equalsColumn(t.partyId()) && p.deletedAt().isNull())
            .where(c.companyId().equals(companyId) && c.deletedAt().isNull())
            .orderBy({db::OrderTerm{raw(c.aliasedName() + QStringLiteral(".rowid")), false}})
            .get();
    std::vector<ChequeListRow> rows;
    rows.reserve(found.size());
    for (const db::JoinedRow& r : found) {
        // Caught per row, so one unreadable cheque does not cost the whole list. The query has
        // already run outside the try, and its failure goes to the caller.
        try {
            ChequeListRow row;
            row.cheque = map(r.read(c));
            const TransactionPayment line = r.read(tp);
            row.refNo = line.refNo;
            row.transactionType = r.read(t).transactionType;
            if (const std::optional<Party> party = r.readOrNull(p))
                row.partyName = partyShownName(party->businessName, party->name);
            // Added last, so a row that failed halfway never reaches the list.
            rows.push_back(std::move(row));
        } catch (const std::exception& e) {
            loggerDavuveZaz().warning(QStringLiteral("[ChequeRepository] a cheque of the list could not be read: ") +
                                      QString::fromUtf8(e.what()));
        }
    }
    return rows;
}

void ChequeRepository::insert(const ChequeModel& model)
{
    m_db->insert(m_db->cheques(), rowOf(model));
}

void ChequeRepository::upsert(const ChequeModel& model)
{
    const QString id = requireId(model.id, "ChequeModel");
    auto& t = m_db->cheques();
    ChequesCompanion c = rowOf(model);
    // An empty Value leaves the column out of the update, so the stored id and creation time
    // survive whatever the model holds.
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.isSynced = false;
    c.updatedAt = std::optional<QDateTime>(now());
    // The insert builds its row from the model again, so the changes made to `c` above, such as
    // the cleared synced flag, do not apply to a new cheque.
    if (m_db->update(t, c, t.id().equals(id)) == 0)
        insert(model);
}

// Writes three columns and leaves the rest as stored. The status is not checked against the known
// values, and an unknown id changes nothing without an error.
void ChequeRepository::updateStatus(const QString& id, qint64 status)
{
    auto& t = m_db->cheques();
    ChequesCompanion c;
    c.chequeStatus = status;
    c.isSynced = false;
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(t, c, t.id().equals(id));
}

void ChequeRepository::softDelete(const QString& id)
{
    auto& t = m_db->cheques();
    ChequesCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    // The deletion is itself a change to send, so the row counts as not synced again.
    c.isSynced = false;
    m_db->update(t, c, t.id().equals(id));
}

void ChequeRepository::markSynced(const QString& id)
{
    sync_marks::markSynced(*m_db, m_db->cheques(), id);
}
