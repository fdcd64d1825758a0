#include "db/repositories/sale_item_repository.h"

#include "db/repositories/transaction_repository_support.h"
#include "db/tables/items_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/unit_conversations_table.h"
#include "db/tables/units_table.h"

#include <map>
#include <set>

using namespace txn_support;

namespace {

SaleItemsCompanion rowOf(const SaleItemModel& m)
{
    SaleItemsCompanion c;
    if (m.id)
        c.id = *m.id;
    c.saleId = m.saleId;
    c.productId = m.productId;
    c.quantity = m.quantity;
    c.unitId = m.unitId;
    c.pricePerUnit = m.pricePerUnit;
    c.priceTaxType = m.priceTaxType;
    c.discountPercentage = m.discountPercentage;
    c.subTotal = m.subTotal;
    c.totalDiscount = m.totalDiscount;
    c.taxableAmount = m.taxableAmount;
    c.taxGroupId = m.taxGroupId;
    c.taxRate = m.taxRate;
    c.totalTax = m.totalTax;
    c.additionalCess = m.additionalCess;
    c.totalAmount = m.totalAmount;
    c.taxPercentage = m.taxPercentage;
    c.description = m.description;
    c.groupDate = m.groupDate;
    c.createdAt = m.createdAt;
    c.updatedAt = m.updatedAt;
    c.deletedAt = m.deletedAt;
    return c;
}

}  // namespace

SaleItemRepository::SaleItemRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

SaleItemModel SaleItemRepository::map(const SaleItem& r)
{
    SaleItemModel m;
    m.id = r.id;
    m.saleId = r.saleId;
    m.productId = r.productId;
    m.quantity = r.quantity;
    m.unitId = r.unitId;
    m.pricePerUnit = r.pricePerUnit;
    m.priceTaxType = r.priceTaxType;
    m.discountPercentage = r.discountPercentage;
    m.subTotal = r.subTotal;
    m.totalDiscount = r.totalDiscount;
    m.taxableAmount = r.taxableAmount;
    m.taxGroupId = r.taxGroupId;
    m.taxRate = r.taxRate;
    m.totalTax = r.totalTax;
    m.additionalCess = r.additionalCess;
    m.totalAmount = r.totalAmount;
    m.taxPercentage = r.taxPercentage;
    m.description = r.description;
    m.groupDate = r.groupDate;
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    return m;
}

std::vector<SaleItemModel> SaleItemRepository::getBySaleId(const QString& saleId)
{
    auto& si = m_db->saleItems();
    std::vector<SaleItemModel> out;
    for (const auto& r : m_db->select(si).where(si.saleId().equals(saleId) && si.deletedAt().isNull()).get())
        out.push_back(map(r));
    return out;
}

void SaleItemRepository::insert(const SaleItemModel& model)
{
    m_db->insert(m_db->saleItems(), rowOf(model));
}

void SaleItemRepository::upsert(const SaleItemModel& model)
{
    const QString id = requireId(model.id, "SaleItemModel");
    auto& si = m_db->saleItems();
    SaleItemsCompanion c = rowOf(model);
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(si, c, si.id().equals(id)) == 0)
        insert(model);
}

void SaleItemRepository::softDelete(const QString& id)
{
    auto& si = m_db->saleItems();
    SaleItemsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(si, c, si.id().equals(id));
}

void SaleItemRepository::softDeleteBySaleId(const QString& saleId, const QDateTime& deletedAt)
{
    auto& si = m_db->saleItems();
    SaleItemsCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    m_db->update(si, c, si.saleId().equals(saleId) && si.deletedAt().isNull());
}

std::vector<SaleItemWithName> SaleItemRepository::getBySaleIdWithNames(const QString& saleId)
{
    auto& si = m_db->saleItems();
    auto& it = m_db->items();
    auto& u = m_db->units();
    auto& b = m_db->saleItemBatches();
    auto& uc = m_db->unitConversations();
    const auto rows = m_db->selectJoined(si)
                          .leftJoin(it, it.id().equalsColumn(si.productId()) && it.deletedAt().isNull())
                          .leftJoin(u, u.id().equalsColumn(si.unitId()))
                          .where(si.deletedAt().isNull() && si.saleId().equals(saleId))
                          .get();
    // Picks name their line (sale_item_id); older picks without a line fall back to the item.
    std::map<QString, QStringList> byLine, byItem;
    for (const auto& pick : m_db->select(b).where(b.saleId().equals(saleId) && b.deletedAt().isNull()).get()) {
        if (!pick.saleItemId.isEmpty())
            byLine[pick.saleItemId] << pick.batchNumber;
        byItem[pick.itemId] << pick.batchNumber;
    }
    std::set<QString> conversionIds;
    for (const auto& r : rows)
        if (const auto item = r.readOrNull(it); item && item->unitConversationId)
            conversionIds.insert(*item->unitConversationId);
    std::map<QString, UnitConversation> conversions;
    if (!conversionIds.empty())
        for (const auto& c : m_db->select(uc)
                                 .where(uc.id().isIn(std::vector<QString>(conversionIds.begin(), conversionIds.end())) && uc.deletedAt().isNull())
                                 .get())
            conversions.emplace(c.id, c);
    std::vector<SaleItemWithName> out;
    for (const auto& r : rows) {
        SaleItemWithName w;
        w.saleItem = map(r.read(si));
        const auto item = r.readOrNull(it);
        const auto unit = r.readOrNull(u);
        w.itemName = item ? item->name : QString();
        w.description = w.saleItem.description ? *w.saleItem.description : (item && item->description ? *item->description : QString());
        w.hsnCode = item ? item->hsnCode : std::nullopt;
        w.serialNo = item ? item->serialNo : std::nullopt;
        QStringList itemUnits;
        if (item) {
            if (!item->unitConversationId) {
                if (item->unitId)
                    itemUnits << *item->unitId;
            } else if (const auto found = conversions.find(*item->unitConversationId); found != conversions.end()) {
                itemUnits << found->second.primaryUnitId << found->second.secondaryUnitId;
            }
        }
        if (!w.saleItem.unitId.isEmpty() && itemUnits.contains(w.saleItem.unitId) && unit)
            w.unitShortName = unit->shortName;
        const QString lineId = w.saleItem.id.value_or(QString());
        if (const auto line = byLine.find(lineId); line != byLine.end())
            w.batchNumbers = line->second.join(QStringLiteral(", "));
        else if (const auto picked = byItem.find(w.saleItem.productId); picked != byItem.end() && byLine.empty())
            w.batchNumbers = picked->second.join(QStringLiteral(", "));
        out.push_back(std::move(w));
    }
    return out;
}

bool SaleItemRepository::isItemUsedInSales(const QString& itemId)
{
    auto& si = m_db->saleItems();
    auto& s = m_db->sales();
    return !m_db->selectJoined(si)
                .innerJoin(s, s.id().equalsColumn(si.saleId()))
                .where(si.productId().equals(itemId) && si.deletedAt().isNull() && s.deletedAt().isNull())
                .limit(1)
                .get()
                .empty();
}

void SaleItemRepository::markSynced(const QString& id)
{
    auto& si = m_db->saleItems();
    SaleItemsCompanion c;
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(si, c, si.id().equals(id));
}
