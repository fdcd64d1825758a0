#include "db/repositories/sale_item_repository.h"

#include "db/bulk_insert.h"
#include "db/repositories/document_columns.h"
#include "db/repositories/transaction_repository_support.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"

#include <map>

using namespace txn_support;

namespace {

SaleItemsCompanion rowOf(const SaleItemModel& m)
{
    SaleItemsCompanion c;
    document_columns::writeSharedLine(c, m);
    c.saleId = m.saleId;
    c.groupDate = m.groupDate;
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
    document_columns::readSharedLine(m, r);
    m.saleId = r.saleId;
    m.groupDate = r.groupDate;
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

void SaleItemRepository::insertAll(const std::vector<SaleItemModel>& models)
{
    std::vector<SaleItemsCompanion> rows;
    rows.reserve(models.size());
    for (const auto& m : models)
        rows.push_back(rowOf(m));
    db::insertRows(*m_db, m_db->saleItems(), rows);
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
    const auto conversions = document_columns::conversionsOf(*m_db, rows, it);
    std::vector<SaleItemWithName> out;
    for (const auto& r : rows) {
        SaleItemWithName w;
        w.saleItem = map(r.read(si));
        document_columns::nameLine(w, w.saleItem, r.readOrNull(it), r.readOrNull(u), conversions);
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
