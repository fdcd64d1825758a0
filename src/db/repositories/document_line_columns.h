#pragma once

#include "db/app_database.h"
#include "db/tables/items_table.h"
#include "db/tables/unit_conversations_table.h"
#include "db/tables/units_table.h"

#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

// What the lines of sale and purchase documents share: the columns a line model and its row have in
// common, and the item names a printed document needs. Each side adds its document's id column and
// its own columns.
namespace document_line_columns {

template <class Companion, class Line>
void writeShared(Companion& c, const Line& m)
{
    if (m.id)
        c.id = *m.id;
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
}

template <class Line, class Row>
void readShared(Line& m, const Row& r)
{
    m.id = r.id;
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
}

// The unit conversions of the items on the joined line rows, by id (one query, none without any).
template <class JoinedRows>
std::map<QString, UnitConversation> conversionsOf(AppDatabase& db, const JoinedRows& rows, const ItemsTable& it)
{
    std::set<QString> ids;
    for (const auto& r : rows)
        if (const auto item = r.readOrNull(it); item && item->unitConversationId)
            ids.insert(*item->unitConversationId);
    std::map<QString, UnitConversation> conversions;
    if (ids.empty())
        return conversions;
    auto& uc = db.unitConversations();
    for (const auto& c :
         db.select(uc).where(uc.id().isIn(std::vector<QString>(ids.begin(), ids.end())) && uc.deletedAt().isNull()).get())
        conversions.emplace(c.id, c);
    return conversions;
}

// The item's name, HSN and serial number on a named line; its description, else the item's; the
// unit's short name only when the line's unit is one of the item's units.
template <class Named, class Line>
void nameLine(Named& w, const Line& line, const std::optional<Item>& item, const std::optional<Unit>& unit,
              const std::map<QString, UnitConversation>& conversions)
{
    w.itemName = item ? item->name : QString();
    w.description = line.description ? *line.description : (item && item->description ? *item->description : QString());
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
    if (!line.unitId.isEmpty() && itemUnits.contains(line.unitId) && unit)
        w.unitShortName = unit->shortName;
}

} // namespace document_line_columns
