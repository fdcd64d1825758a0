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

// What sale and purchase documents share in their tables: the columns a document or line model and
// its row have in common, and the item names a printed line needs. Each side adds the columns named
// after it (its party, the order and bill a document came from, a line's document) and its own.
namespace document_columns {

// The id between a model and its row: a model's id (optional until saved) goes into a row only
// when it has one; a row's id always goes into the model.
template <class To, class From>
void copyId(To& to, const From& from)
{
    if constexpr (requires { from.id.has_value(); }) {
        if (from.id)
            to.id = *from.id;
    } else {
        to.id = from.id;
    }
}

// The document columns a model and its row share, copied from one to the other (a model into a
// change set, a row into a model).
template <class To, class From>
void copySharedHeader(To& to, const From& from)
{
    copyId(to, from);
    to.companyId = from.companyId;
    to.type = from.type;
    to.orderNo = from.orderNo;
    to.orderDate = from.orderDate;
    to.referenceNo = from.referenceNo;
    to.referenceDate = from.referenceDate;
    to.warehouseId = from.warehouseId;
    to.dueDate = from.dueDate;
    to.totalAmount = from.totalAmount;
    to.totalTax = from.totalTax;
    to.totalDiscount = from.totalDiscount;
    to.totalAmountWithTax = from.totalAmountWithTax;
    to.advanceAmount = from.advanceAmount;
    to.balanceAmount = from.balanceAmount;
    to.description = from.description;
    to.referenceNotes = from.referenceNotes;
    to.termsAndConditions = from.termsAndConditions;
    to.financialYearId = from.financialYearId;
    to.prefixId = from.prefixId;
    to.attachment = from.attachment;
    to.stateOfSupply = from.stateOfSupply;
    to.status = from.status;
    to.priceTaxType = from.priceTaxType;
    to.createdBy = from.createdBy;
    to.createdAt = from.createdAt;
    to.updatedAt = from.updatedAt;
    to.deletedAt = from.deletedAt;
    to.version = from.version;
    to.hasConflict = from.hasConflict;
}

// The line columns a model and its row share, copied from one to the other (a model into a
// change set, a row into a model).
template <class To, class From>
void copySharedLine(To& to, const From& from)
{
    copyId(to, from);
    to.productId = from.productId;
    to.quantity = from.quantity;
    to.unitId = from.unitId;
    to.pricePerUnit = from.pricePerUnit;
    to.priceTaxType = from.priceTaxType;
    to.discountPercentage = from.discountPercentage;
    to.subTotal = from.subTotal;
    to.totalDiscount = from.totalDiscount;
    to.taxableAmount = from.taxableAmount;
    to.taxGroupId = from.taxGroupId;
    to.taxRate = from.taxRate;
    to.totalTax = from.totalTax;
    to.additionalCess = from.additionalCess;
    to.totalAmount = from.totalAmount;
    to.taxPercentage = from.taxPercentage;
    to.description = from.description;
    to.createdAt = from.createdAt;
    to.updatedAt = from.updatedAt;
    to.deletedAt = from.deletedAt;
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

} // namespace document_columns
