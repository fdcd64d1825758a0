#include "db/repositories/purchase_item_repository.h"

#include "db/repositories/transaction_repository_support.h"
#include "db/tables/items_table.h"
#include "db/tables/purchase_item_batches_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/unit_conversations_table.h"
#include "db/tables/units_table.h"

#include <map>
#include <set>

using namespace txn_support;

namespace {

PurchaseItemsCompanion rowOf(const PurchaseItemModel& m)
{
    PurchaseItemsCompanion c;
    if (m.id)
        c.id = *m.id;
    c.purchaseId = m.purchaseId;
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
    c.createdAt = m.createdAt;
    c.updatedAt = m.updatedAt;
    c.deletedAt = m.deletedAt;
    return c;
}

}  // namespace

PurchaseItemRepository::PurchaseItemRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

PurchaseItemModel PurchaseItemRepository::map(const PurchaseItem& r)
{
    PurchaseItemModel m;
    m.id = r.id;
    m.purchaseId = r.purchaseId;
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
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    return m;
}

std::vector<PurchaseItemModel> PurchaseItemRepository::getByPurchaseId(const QString& purchaseId)
{
    auto& si = m_db->purchaseItems();
    std::vector<PurchaseItemModel> out;
    for (const auto& r : m_db->select(si).where(si.purchaseId().equals(purchaseId) && si.deletedAt().isNull()).get())
        out.push_back(map(r));
    return out;
}

void PurchaseItemRepository::insert(const PurchaseItemModel& model)
{
    m_db->insert(m_db->purchaseItems(), rowOf(model));
}

void PurchaseItemRepository::upsert(const PurchaseItemModel& model)
{
    const QString id = requireId(model.id, "PurchaseItemModel");
    auto& si = m_db->purchaseItems();
    PurchaseItemsCompanion c = rowOf(model);
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(si, c, si.id().equals(id)) == 0)
        insert(model);
}

void PurchaseItemRepository::softDelete(const QString& id)
{
    auto& si = m_db->purchaseItems();
    PurchaseItemsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    m_db->update(si, c, si.id().equals(id));
}

void PurchaseItemRepository::softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& deletedAt)
{
    auto& si = m_db->purchaseItems();
    PurchaseItemsCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    m_db->update(si, c, si.purchaseId().equals(purchaseId) && si.deletedAt().isNull());
}

std::vector<PurchaseItemWithName> PurchaseItemRepository::getByPurchaseIdWithNames(const QString& purchaseId)
{
    auto& si = m_db->purchaseItems();
    auto& it = m_db->items();
    auto& u = m_db->units();
    auto& b = m_db->purchaseItemBatches();
    auto& uc = m_db->unitConversations();
    const auto rows = m_db->selectJoined(si)
                          .leftJoin(it, it.id().equalsColumn(si.productId()) && it.deletedAt().isNull())
                          .leftJoin(u, u.id().equalsColumn(si.unitId()))
                          .where(si.deletedAt().isNull() && si.purchaseId().equals(purchaseId))
                          .get();
    // A purchase batch row names its line.
    std::map<QString, QStringList> byLine;
    for (const auto& pick : m_db->select(b).where(b.purchaseId().equals(purchaseId) && b.deletedAt().isNull()).get()) {
        byLine[pick.purchaseItemId] << pick.batchNumber;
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
    std::vector<PurchaseItemWithName> out;
    for (const auto& r : rows) {
        PurchaseItemWithName w;
        w.purchaseItem = map(r.read(si));
        const auto item = r.readOrNull(it);
        const auto unit = r.readOrNull(u);
        w.itemName = item ? item->name : QString();
        w.description = w.purchaseItem.description ? *w.purchaseItem.description : (item && item->description ? *item->description : QString());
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
        if (!w.purchaseItem.unitId.isEmpty() && itemUnits.contains(w.purchaseItem.unitId) && unit)
            w.unitShortName = unit->shortName;
        const QString lineId = w.purchaseItem.id.value_or(QString());
        if (const auto line = byLine.find(lineId); line != byLine.end())
            w.batchNumbers = line->second.join(QStringLiteral(", "));
        out.push_back(std::move(w));
    }
    return out;
}

bool PurchaseItemRepository::isItemUsedInPurchases(const QString& itemId)
{
    auto& si = m_db->purchaseItems();
    auto& s = m_db->purchases();
    return !m_db->selectJoined(si)
                .innerJoin(s, s.id().equalsColumn(si.purchaseId()))
                .where(si.productId().equals(itemId) && si.deletedAt().isNull() && s.deletedAt().isNull())
                .limit(1)
                .get()
                .empty();
}
