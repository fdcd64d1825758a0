/*
 * Moves one side's document lines between models and the database. Writes build a companion with
 * rowOf and reads go back through map, so a new column has to be covered in both directions. In
 * both, the shared columns are copied first and the Side's own rule runs second, so the Side has
 * the last word on a column both touch. namedLinesOf adds item, unit and batch names to the mapped
 * lines.
 */
#pragma once

// The members of DocumentItemRepository, included only by the side whose repository instantiates
// them (after its Side is defined).

#include "db/bulk_insert.h"
#include "repositories/document_columns.h"
#include "repositories/document_item_repository.h"
#include "repositories/transaction_repository_support.h"

#include <map>

// A document's batch picks, by the line they name and by their item.
struct DocumentLinePicks {
    // byLine is looked up with a line's id, byItem with its product id.
    std::map<QString, QStringList> byLine, byItem;
};

namespace document_items {

template <class Side, class Model>
typename Side::Table::Companion rowOf(const Model& m)
{
    typename Side::Table::Companion c;
    document_columns::copyColumns(c, m);
    Side::writeOwn(c, m);
    return c;
}

} // namespace document_items

template <class Model, class Named, class Side>
template <class Row>
Model DocumentItemRepository<Model, Named, Side>::map(const Row& r)
{
    Model m;
    document_columns::copyColumns(m, r);
    Side::readOwn(m, r);
    return m;
}

template <class Model, class Named, class Side>
std::vector<Model> DocumentItemRepository<Model, Named, Side>::linesOf(const QString& documentId)
{
    auto& si = Side::lines(*m_db);
    std::vector<Model> out;
    for (const auto& r : m_db->select(si).where(Side::documentId(si).equals(documentId) && si.deletedAt().isNull()).get())
        out.push_back(map(r));
    return out;
}

template <class Model, class Named, class Side>
void DocumentItemRepository<Model, Named, Side>::insert(const Model& model)
{
    m_db->insert(Side::lines(*m_db), document_items::rowOf<Side>(model));
}

template <class Model, class Named, class Side>
void DocumentItemRepository<Model, Named, Side>::insertAll(const std::vector<Model>& models)
{
    std::vector<typename Side::Table::Companion> rows;
    rows.reserve(models.size());
    for (const auto& m : models)
        rows.push_back(document_items::rowOf<Side>(m));
    db::insertRows(*m_db, Side::lines(*m_db), rows);
}

template <class Model, class Named, class Side>
void DocumentItemRepository<Model, Named, Side>::upsert(const Model& model)
{
    const QString id = txn_support::requireId(model.id, Side::kModelName);
    auto& si = Side::lines(*m_db);
    auto c = document_items::rowOf<Side>(model);
    // Clears the id and creation time that rowOf copied, so the stored row keeps its own. The
    // update time is set after the copy for the same reason: the model's value must not win.
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(txn_support::now());
    // No row matched the id. insert builds its row afresh from the model, so the new row does
    // carry the model's id and creation time that were cleared in c.
    if (m_db->update(si, c, si.id().equals(id)) == 0)
        insert(model);
}

template <class Model, class Named, class Side>
void DocumentItemRepository<Model, Named, Side>::softDelete(const QString& id)
{
    auto& si = Side::lines(*m_db);
    typename Side::Table::Companion c;
    c.deletedAt = std::optional<QDateTime>(txn_support::now());
    c.updatedAt = std::optional<QDateTime>(txn_support::now());
    // Matches by id alone, so deleting a line again moves its deletion time forward.
    m_db->update(si, c, si.id().equals(id));
}

template <class Model, class Named, class Side>
void DocumentItemRepository<Model, Named, Side>::softDeleteLinesOf(const QString& documentId, const QDateTime& deletedAt)
{
    auto& si = Side::lines(*m_db);
    typename Side::Table::Companion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = std::optional<QDateTime>(deletedAt);
    // Only live lines are stamped: a line deleted earlier keeps its own deletion time. All lines
    // stamped here share the caller's one time.
    m_db->update(si, c, Side::documentId(si).equals(documentId) && si.deletedAt().isNull());
}

template <class Model, class Named, class Side>
std::vector<Named> DocumentItemRepository<Model, Named, Side>::namedLinesOf(const QString& documentId)
{
    auto& si = Side::lines(*m_db);
    auto& it = m_db->items();
    auto& u = m_db->units();
    // The item's deleted check belongs in the join, not in the where: there it would drop the line
    // itself, while here the line stays and only its item reads as null.
    const auto rows = m_db->selectJoined(si)
                          .leftJoin(it, it.id().equalsColumn(si.productId()) && it.deletedAt().isNull())
                          .leftJoin(u, u.id().equalsColumn(si.unitId()))
                          .where(si.deletedAt().isNull() && Side::documentId(si).equals(documentId))
                          .get();
    const DocumentLinePicks picks = Side::batchPicks(*m_db, documentId);
    const auto conversions = document_columns::conversionsOf(*m_db, rows, it);
    std::vector<Named> out;
    for (const auto& r : rows) {
        Named w;
        // A reference into w, so the assignment below fills the named line in place before
        // nameLine reads it.
        Model& line = Side::lineOf(w);
        line = map(r.read(si));
        document_columns::nameLine(w, line, r.readOrNull(it), r.readOrNull(u), conversions);
        const QString lineId = line.id.value_or(QString());
        // Picks that name the line win. The picks by item serve only a document where no pick
        // names a line. With two lines of one item and a pick naming the first, the second stays
        // without batches; with no pick naming a line, both show all the item's batches.
        if (const auto picked = picks.byLine.find(lineId); picked != picks.byLine.end())
            w.batchNumbers = picked->second.join(QStringLiteral(", "));
        else if (const auto ofItem = picks.byItem.find(line.productId);
                 ofItem != picks.byItem.end() && picks.byLine.empty())
            w.batchNumbers = ofItem->second.join(QStringLiteral(", "));
        out.push_back(std::move(w));
    }
    return out;
}

template <class Model, class Named, class Side>
bool DocumentItemRepository<Model, Named, Side>::isItemUsed(const QString& itemId)
{
    auto& si = Side::lines(*m_db);
    auto& s = Side::documents(*m_db);
    // One matching row settles the answer, hence the limit. The inner join leaves out a line whose
    // document does not exist.
    return !m_db->selectJoined(si)
                .innerJoin(s, s.id().equalsColumn(Side::documentId(si)))
                .where(si.productId().equals(itemId) && si.deletedAt().isNull() && s.deletedAt().isNull())
                .limit(1)
                .get()
                .empty();
}
