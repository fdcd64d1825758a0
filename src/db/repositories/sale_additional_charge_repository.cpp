#include "db/repositories/sale_additional_charge_repository.h"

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

SaleAdditionalChargeRepository::SaleAdditionalChargeRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

AdditionalChargeModel SaleAdditionalChargeRepository::map(const AdditionalCharge& r)
{
    AdditionalChargeModel m;
    m.id = r.id;
    m.saleId = r.saleId;
    m.name = r.name;
    m.amount = r.amount;
    m.isTaxable = r.isTaxable;
    m.taxRate = r.taxRate;
    m.taxAmount = r.taxAmount;
    m.taxGroupId = r.taxGroupId;
    return m;
}

std::vector<AdditionalChargeModel> SaleAdditionalChargeRepository::getBySaleId(const QString& saleId)
{
    auto& ac = m_db->additionalCharges();
    std::vector<AdditionalChargeModel> out;
    for (const auto& r : m_db->select(ac).where(ac.saleId().equals(saleId) && ac.deletedAt().isNull()).get())
        out.push_back(map(r));
    return out;
}

void SaleAdditionalChargeRepository::insert(const AdditionalChargeModel& model, const QString& saleId)
{
    AdditionalChargesCompanion c;
    c.id = model.id;
    c.saleId = std::optional<QString>(saleId);
    c.name = model.name;
    c.amount = model.amount;
    c.isTaxable = model.isTaxable;
    c.taxRate = model.taxRate;
    c.taxAmount = taxOf(model);
    c.taxGroupId = model.taxGroupId;
    c.createdAt = now();
    m_db->insert(m_db->additionalCharges(), c);
}

void SaleAdditionalChargeRepository::softDelete(const QString& id)
{
    auto& ac = m_db->additionalCharges();
    AdditionalChargesCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(ac, c, ac.id().equals(id));
}

void SaleAdditionalChargeRepository::saveAllForSale(const QString& saleId, const std::vector<AdditionalChargeModel>& charges)
{
    auto& ac = m_db->additionalCharges();
    std::map<QString, AdditionalCharge> stored;
    std::vector<AdditionalCharge> order;
    for (const auto& r : m_db->select(ac).where(ac.saleId().equals(saleId)).get()) {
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
            insert(m, saleId);
            continue;
        }
        AdditionalChargesCompanion c;
        c.saleId = std::optional<QString>(saleId);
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

void SaleAdditionalChargeRepository::syncFromServer(const QString& saleId, const std::vector<AdditionalChargeModel>& charges)
{
    auto& ac = m_db->additionalCharges();
    m_db->deleteWhere(ac, ac.saleId().equals(saleId));
    for (const auto& m : charges)
        insert(m, saleId);
}
