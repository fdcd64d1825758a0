#include "db/repositories/purchase_item_repository.h"

#include "db/bulk_insert.h"
#include "db/repositories/document_columns.h"
#include "db/repositories/transaction_repository_support.h"
#include "db/tables/purchase_item_batches_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/purchases_table.h"

#include <map>

using namespace txn_support;

namespace {

PurchaseItemsCompanion rowOf(const PurchaseItemModel& m)
{
    PurchaseItemsCompanion c;
    document_columns::writeSharedLine(c, m);
    c.purchaseId = m.purchaseId;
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
    document_columns::readSharedLine(m, r);
    m.purchaseId = r.purchaseId;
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

void PurchaseItemRepository::insertAll(const std::vector<PurchaseItemModel>& models)
{
    std::vector<PurchaseItemsCompanion> rows;
    rows.reserve(models.size());
    for (const auto& m : models)
        rows.push_back(rowOf(m));
    db::insertRows(*m_db, m_db->purchaseItems(), rows);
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
    const auto conversions = document_columns::conversionsOf(*m_db, rows, it);
    std::vector<PurchaseItemWithName> out;
    for (const auto& r : rows) {
        PurchaseItemWithName w;
        w.purchaseItem = map(r.read(si));
        document_columns::nameLine(w, w.purchaseItem, r.readOrNull(it), r.readOrNull(u), conversions);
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
