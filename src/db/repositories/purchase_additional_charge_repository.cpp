#include "db/repositories/purchase_additional_charge_repository.h"

#include "db/repositories/transaction_repository_support.h"
#include "db/tables/additional_charges_table.h"

#include <map>
#include <set>

using namespace txn_support;

namespace {

double taxOf(const AdditionalChargeModel& m)
{
    return m.isTaxable ? m.amount * m.taxRate / 100.0 : 0.0;
}

}  // namespace

PurchaseAdditionalChargeRepository::PurchaseAdditionalChargeRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

AdditionalChargeModel PurchaseAdditionalChargeRepository::map(const AdditionalCharge& r)
{
    AdditionalChargeModel m;
    m.id = r.id;
    m.purchaseId = r.purchaseId;
    m.name = r.name;
    m.amount = r.amount;
    m.isTaxable = r.isTaxable;
    m.taxRate = r.taxRate;
    m.taxAmount = r.taxAmount;
    m.taxGroupId = r.taxGroupId;
    return m;
}

std::vector<AdditionalChargeModel> PurchaseAdditionalChargeRepository::getByPurchaseId(const QString& purchaseId)
{
    auto& ac = m_db->additionalCharges();
    std::vector<AdditionalChargeModel> out;
    for (const auto& r : m_db->select(ac).where(ac.purchaseId().equals(purchaseId) && ac.deletedAt().isNull()).get())
        out.push_back(map(r));
    return out;
}

void PurchaseAdditionalChargeRepository::insert(const AdditionalChargeModel& model, const QString& purchaseId)
{
    AdditionalChargesCompanion c;
    c.id = model.id;
    c.purchaseId = std::optional<QString>(purchaseId);
    c.name = model.name;
    c.amount = model.amount;
    c.isTaxable = model.isTaxable;
    c.taxRate = model.taxRate;
    c.taxAmount = taxOf(model);
    c.taxGroupId = model.taxGroupId;
    c.createdAt = now();
    m_db->insert(m_db->additionalCharges(), c);
}

void PurchaseAdditionalChargeRepository::softDelete(const QString& id)
{
    auto& ac = m_db->additionalCharges();
    AdditionalChargesCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(ac, c, ac.id().equals(id));
}

void PurchaseAdditionalChargeRepository::saveAllForPurchase(const QString& purchaseId, const std::vector<AdditionalChargeModel>& charges)
{
    auto& ac = m_db->additionalCharges();
    std::map<QString, AdditionalCharge> stored;
    std::vector<AdditionalCharge> order;
    for (const auto& r : m_db->select(ac).where(ac.purchaseId().equals(purchaseId)).get()) {
        stored.emplace(r.id, r);
        order.push_back(r);
    }
    std::set<QString> given;
    for (const auto& m : charges)
        given.insert(m.id);
    for (const auto& r : order)
        if (!r.deletedAt && !given.count(r.id))
            softDelete(r.id);
    for (const auto& m : charges) {
        if (!stored.count(m.id)) {
            insert(m, purchaseId);
            continue;
        }
        AdditionalChargesCompanion c;
        c.purchaseId = std::optional<QString>(purchaseId);
        c.name = m.name;
        c.amount = m.amount;
        c.isTaxable = m.isTaxable;
        c.taxRate = m.taxRate;
        c.taxGroupId = m.taxGroupId;
        c.taxAmount = taxOf(m);
        c.updatedAt = std::optional<QDateTime>(now());
        c.deletedAt = std::optional<QDateTime>();
        m_db->update(ac, c, ac.id().equals(m.id));
    }
}

void PurchaseAdditionalChargeRepository::syncFromServer(const QString& purchaseId, const std::vector<AdditionalChargeModel>& charges)
{
    auto& ac = m_db->additionalCharges();
    m_db->deleteWhere(ac, ac.purchaseId().equals(purchaseId));
    for (const auto& m : charges)
        insert(m, purchaseId);
}
