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

// A document's shared columns, model -> row; the id only when the model has one.
template <class Companion, class Document>
void writeSharedHeader(Companion& c, const Document& m)
{
    if (m.id)
        c.id = *m.id;
    c.companyId = m.companyId;
    c.type = m.type;
    c.orderNo = m.orderNo;
    c.orderDate = m.orderDate;
    c.referenceNo = m.referenceNo;
    c.referenceDate = m.referenceDate;
    c.warehouseId = m.warehouseId;
    c.dueDate = m.dueDate;
    c.totalAmount = m.totalAmount;
    c.totalTax = m.totalTax;
    c.totalDiscount = m.totalDiscount;
    c.totalAmountWithTax = m.totalAmountWithTax;
    c.advanceAmount = m.advanceAmount;
    c.balanceAmount = m.balanceAmount;
    c.description = m.description;
    c.referenceNotes = m.referenceNotes;
    c.termsAndConditions = m.termsAndConditions;
    c.financialYearId = m.financialYearId;
    c.prefixId = m.prefixId;
    c.attachment = m.attachment;
    c.stateOfSupply = m.stateOfSupply;
    c.status = m.status;
    c.priceTaxType = m.priceTaxType;
    c.createdBy = m.createdBy;
    c.createdAt = m.createdAt;
    c.updatedAt = m.updatedAt;
    c.deletedAt = m.deletedAt;
    c.version = m.version;
    c.hasConflict = m.hasConflict;
}

template <class Document, class Row>
void readSharedHeader(Document& m, const Row& r)
{
    m.id = r.id;
    m.companyId = r.companyId;
    m.type = r.type;
    m.orderNo = r.orderNo;
    m.orderDate = r.orderDate;
    m.referenceNo = r.referenceNo;
    m.referenceDate = r.referenceDate;
    m.warehouseId = r.warehouseId;
    m.dueDate = r.dueDate;
    m.totalAmount = r.totalAmount;
    m.totalTax = r.totalTax;
    m.totalDiscount = r.totalDiscount;
    m.totalAmountWithTax = r.totalAmountWithTax;
    m.advanceAmount = r.advanceAmount;
    m.balanceAmount = r.balanceAmount;
    m.description = r.description;
    m.referenceNotes = r.referenceNotes;
    m.termsAndConditions = r.termsAndConditions;
    m.financialYearId = r.financialYearId;
    m.prefixId = r.prefixId;
    m.attachment = r.attachment;
    m.stateOfSupply = r.stateOfSupply;
    m.status = r.status;
    m.priceTaxType = r.priceTaxType;
    m.createdBy = r.createdBy;
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    m.version = r.version;
    m.hasConflict = r.hasConflict;
}

// A line's shared columns, model -> row.
template <class Companion, class Line>
void writeSharedLine(Companion& c, const Line& m)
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
void readSharedLine(Line& m, const Row& r)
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

} // namespace document_columns
