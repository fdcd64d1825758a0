/*
 * Keeps the extra charges of sales and purchases in one table, where the kind of document fixed at
 * construction decides which id column is filtered on and written. saveAllForDocument compares the
 * given list with the stored rows and soft-deletes, updates or inserts accordingly, while
 * syncFromServer really removes the rows and inserts the list anew. Both run several statements,
 * so a caller that needs all or nothing must hold a transaction around them.
 */
#include "repositories/additional_charge_store.h"
#include "db/record_reads.h"
#include "models/gst_split.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/additional_charges_columns.h"

#include <map>
#include <set>

using namespace txn_support;

namespace {

// The model's own tax is an input to the rule, not simply copied. A taxable charge of 200 at 18
// percent whose own tax is not accepted gets 200 x 18 / 100 = 36.
double taxOf(const AdditionalChargeModel& m)
{
    return gst_split::storedChargeTax(m.amount, m.isTaxable, m.taxRate, m.taxAmount).rupees();
}

// The columns a charge writes when it is stored for the document, new or again.
AdditionalChargesCompanion chargeColumns(const AdditionalChargeModel& m, AdditionalChargeStore::Document document,
                                         const QString& documentId)
{
    // Just one of the two document columns is set, so an update leaves the other alone. The id and
    // the time stamps are left to the callers, as insert and update treat them differently.
    AdditionalChargesCompanion c;
    if (document == AdditionalChargeStore::Document::Sale)
        c.saleId = std::optional<QString>(documentId);
    else
        c.purchaseId = std::optional<QString>(documentId);
    c.name = m.name;
    c.amount = amounts::inPaise(m.amount);
    c.isTaxable = m.isTaxable;
    c.taxRate = m.taxRate;
    c.taxAmount = taxOf(m);
    c.taxGroupId = m.taxGroupId;
    return c;
}

}  // namespace

AdditionalChargeStore::AdditionalChargeStore(std::shared_ptr<AppDatabase> database, Document document)
    : m_db(std::move(database))
    , m_document(document)
{
}

db::Column<QString> AdditionalChargeStore::documentColumn() const
{
    auto& ac = m_db->additionalCharges();
    return m_document == Document::Sale ? ac.saleId() : ac.purchaseId();
}

AdditionalChargeModel AdditionalChargeStore::map(const AdditionalCharge& r) const
{
    auto m = db::namedColumnsOf<AdditionalChargeModel>(r);
    // Only the store's own document: a charge read for a sale names no purchase, and the other way.
    if (m_document == Document::Sale)
        m.purchaseId = std::nullopt;
    else
        m.saleId = std::nullopt;
    return m;
}

std::vector<AdditionalChargeModel> AdditionalChargeStore::getByDocumentId(const QString& documentId)
{
    auto& ac = m_db->additionalCharges();
    return record_reads::all(m_db->select(ac).where(documentColumn().equals(documentId) && ac.deletedAt().isNull()),
                             [this](const AdditionalCharge& r) { return map(r); });
}

void AdditionalChargeStore::insert(const AdditionalChargeModel& model, const QString& documentId)
{
    // The link to the document comes from the argument; a sale or purchase id inside the model is
    // not used.
    AdditionalChargesCompanion c = chargeColumns(model, m_document, documentId);
    c.id = model.id;
    c.createdAt = now();
    m_db->insert(m_db->additionalCharges(), c);
}

void AdditionalChargeStore::softDelete(const QString& id)
{
    auto& ac = m_db->additionalCharges();
    AdditionalChargesCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(ac, c, ac.id().equals(id));
}

// With A and B live and C deleted in the table, the list B, C, D soft-deletes A, updates B,
// revives C and inserts D. An empty list soft-deletes every live charge.
void AdditionalChargeStore::saveAllForDocument(const QString& documentId, const std::vector<AdditionalChargeModel>& charges)
{
    auto& ac = m_db->additionalCharges();
    std::map<QString, AdditionalCharge> stored;
    std::vector<AdditionalCharge> order;
    // Deleted rows are read as well, because a charge coming back under a known id has to be
    // updated; an insert would repeat an id already in the table.
    for (const auto& r : m_db->select(ac).where(documentColumn().equals(documentId)).get()) {
        stored.emplace(r.id, r);
        order.push_back(r);
    }
    std::set<QString> given;
    for (const auto& m : charges)
        given.insert(m.id);
    // Rows that were deleted earlier are passed over, so they keep their first time of deletion.
    for (const auto& r : order)
        if (!r.deletedAt && !given.count(r.id))
            softDelete(r.id);
    for (const auto& m : charges) {
        if (!stored.count(m.id)) {
            insert(m, documentId);
            continue;
        }
        AdditionalChargesCompanion c = chargeColumns(m, m_document, documentId);
        c.updatedAt = std::optional<QDateTime>(now());
        // An explicit null, not an unset column: this is what revives a deleted charge.
        c.deletedAt = std::optional<QDateTime>();
        m_db->update(ac, c, ac.id().equals(m.id));
    }
}

// The list must hold charges of the intended document only, since softDelete matches by id alone.
void AdditionalChargeStore::softDeleteAll(const std::vector<AdditionalChargeModel>& live)
{
    for (const auto& m : live)
        softDelete(m.id);
}

void AdditionalChargeStore::syncFromServer(const QString& documentId, const std::vector<AdditionalChargeModel>& charges)
{
    // The rows must be gone before the inserts, because the incoming charges may carry the same
    // ids, those of deleted rows included.
    m_db->deleteWhere(m_db->additionalCharges(), documentColumn().equals(documentId));
    for (const auto& m : charges)
        insert(m, documentId);
}
