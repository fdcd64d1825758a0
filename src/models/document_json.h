#pragma once

#include "models/json_rules.h"

// The server JSON of the fields a sale and a purchase document (and their lines) share, read and
// written once. Each side names its own members for the fields that differ only in name (the party,
// the order and bill a document came from, a line's document) and adds its own fields between the
// runs, so every body keeps its key order.
namespace document_json {

template <class M>
struct HeaderNames {
    std::optional<QString> M::*orderId;
    const char* orderKey;
    std::optional<QString> M::*billId;
    const char* billKey;
    QString M::*partyId;
    const char* partyKey;
};

// id .. reference_notes.
template <class M>
void readLeadingHeader(const OrderedJson& j, M& m, const HeaderNames<M>& n)
{
    namespace jr = json_rules;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.type = jr::integer(j, "type", 1);
    m.*n.orderId = jr::optText(j, n.orderKey);
    m.*n.billId = jr::optText(j, n.billKey);
    m.orderNo = jr::optText(j, "order_no");
    m.orderDate = jr::dateTimeOrNow(j, "order_date");
    m.referenceNo = jr::optText(j, "reference_no");
    m.referenceDate = jr::optDateTime(j, "reference_date");
    m.*n.partyId = jr::text(j, n.partyKey);
    m.warehouseId = jr::text(j, "warehouse_id");
    m.dueDate = jr::optDateTime(j, "due_date");
    m.totalAmount = jr::real(j, "total_amount");
    m.totalTax = jr::real(j, "total_tax");
    m.totalDiscount = jr::real(j, "total_discount");
    m.totalAmountWithTax = jr::real(j, "total_amount_with_tax");
    m.advanceAmount = jr::real(j, "advance_amount");
    m.balanceAmount = jr::real(j, "balance_amount");
    m.description = jr::optText(j, "description");
    m.referenceNotes = jr::optText(j, "reference_notes");
}

// terms_and_conditions .. is_synced.
template <class M>
void readTrailingHeader(const OrderedJson& j, M& m)
{
    namespace jr = json_rules;
    m.termsAndConditions = jr::optText(j, "terms_and_conditions");
    m.financialYearId = jr::text(j, "financial_year_id");
    m.prefixId = jr::optText(j, "prefix_id");
    m.attachment = jr::optText(j, "attachment");
    m.stateOfSupply = jr::optText(j, "state_of_supply");
    m.status = jr::integer(j, "status", 1);
    m.priceTaxType = jr::integer(j, "price_tax_type", 1);
    m.createdBy = jr::text(j, "created_by");
    m.createdAt = jr::dateTimeOrNow(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::boolean(j, "is_synced");
}

template <class M>
void writeLeadingHeader(OrderedJson& j, const M& m, const HeaderNames<M>& n)
{
    namespace jr = json_rules;
    j["id"] = jr::textValue(m.id);
    j["company_id"] = m.companyId.toStdString();
    j["type"] = m.type;
    j[n.orderKey] = jr::textValue(m.*n.orderId);
    j[n.billKey] = jr::textValue(m.*n.billId);
    j["order_no"] = jr::textValue(m.orderNo);
    j["order_date"] = jr::dateTimeValue(m.orderDate);
    j["reference_no"] = jr::textValue(m.referenceNo);
    j["reference_date"] = jr::dateTimeValue(m.referenceDate);
    j[n.partyKey] = (m.*n.partyId).toStdString();
    j["warehouse_id"] = m.warehouseId.toStdString();
    j["due_date"] = jr::dateTimeValue(m.dueDate);
    j["total_amount"] = m.totalAmount;
    j["total_tax"] = m.totalTax;
    j["total_discount"] = m.totalDiscount;
    j["total_amount_with_tax"] = m.totalAmountWithTax;
    j["advance_amount"] = m.advanceAmount;
    j["balance_amount"] = m.balanceAmount;
    j["description"] = jr::textValue(m.description);
    j["reference_notes"] = jr::textValue(m.referenceNotes);
}

template <class M>
void writeTrailingHeader(OrderedJson& j, const M& m)
{
    namespace jr = json_rules;
    j["terms_and_conditions"] = jr::textValue(m.termsAndConditions);
    j["financial_year_id"] = m.financialYearId.toStdString();
    j["prefix_id"] = jr::textValue(m.prefixId);
    j["attachment"] = jr::textValue(m.attachment);
    j["state_of_supply"] = jr::textValue(m.stateOfSupply);
    j["status"] = m.status;
    j["price_tax_type"] = m.priceTaxType;
    j["created_by"] = m.createdBy.toStdString();
    j["created_at"] = jr::dateTimeValue(m.createdAt);
    j["updated_at"] = jr::dateTimeValue(m.updatedAt);
    j["deleted_at"] = jr::dateTimeValue(m.deletedAt);
    j["version"] = m.version;
    j["has_conflict"] = m.hasConflict;
    j["is_synced"] = m.isSynced;
}

template <class M>
M patchedHeader(M m, const typename M::Patch& p)
{
    applyPatch(m.id, p.id);
    applyPatch(m.companyId, p.companyId);
    applyPatch(m.status, p.status);
    applyPatch(m.createdAt, p.createdAt);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.version, p.version);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isSynced, p.isSynced);
    return m;
}

// A line: id .. description, with its document's id under the side's own key.
template <class M>
void readLeadingLine(const OrderedJson& j, M& m, QString M::*documentId, const char* documentKey)
{
    namespace jr = json_rules;
    m.id = jr::optText(j, "id");
    m.*documentId = jr::text(j, documentKey);
    m.productId = jr::text(j, "product_id");
    m.quantity = jr::real(j, "quantity");
    m.unitId = jr::text(j, "unit_id");
    m.pricePerUnit = jr::real(j, "price_per_unit");
    m.priceTaxType = jr::optInteger(j, "price_tax_type");
    m.discountPercentage = jr::real(j, "discount_percentage");
    m.subTotal = jr::real(j, "sub_total");
    m.totalDiscount = jr::real(j, "total_discount");
    m.taxableAmount = jr::real(j, "taxable_amount");
    m.taxGroupId = jr::optText(j, "tax_group_id");
    m.taxRate = jr::optAnyText(j, "tax_rate");
    m.totalTax = jr::real(j, "total_tax");
    m.additionalCess = jr::optReal(j, "additional_cess");
    m.totalAmount = jr::real(j, "total_amount");
    m.taxPercentage = jr::real(j, "tax_percentage");
    m.description = jr::optText(j, "description");
}

// created_at .. deleted_at of a line.
template <class M>
void readLineDates(const OrderedJson& j, M& m)
{
    namespace jr = json_rules;
    m.createdAt = jr::dateTimeOrNow(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
}

template <class M>
void writeLeadingLine(OrderedJson& j, const M& m, QString M::*documentId, const char* documentKey)
{
    namespace jr = json_rules;
    j["id"] = jr::textValue(m.id);
    j[documentKey] = (m.*documentId).toStdString();
    j["product_id"] = m.productId.toStdString();
    j["quantity"] = m.quantity;
    j["unit_id"] = m.unitId.toStdString();
    j["price_per_unit"] = m.pricePerUnit;
    j["price_tax_type"] = jr::integerValue(m.priceTaxType);
    j["discount_percentage"] = m.discountPercentage;
    j["sub_total"] = m.subTotal;
    j["total_discount"] = m.totalDiscount;
    j["taxable_amount"] = m.taxableAmount;
    j["tax_group_id"] = jr::textValue(m.taxGroupId);
    j["tax_rate"] = jr::textValue(m.taxRate);
    j["total_tax"] = m.totalTax;
    j["additional_cess"] = jr::realValue(m.additionalCess);
    j["total_amount"] = m.totalAmount;
    j["tax_percentage"] = m.taxPercentage;
    j["description"] = jr::textValue(m.description);
}

template <class M>
void writeLineDates(OrderedJson& j, const M& m)
{
    namespace jr = json_rules;
    j["created_at"] = jr::dateTimeValue(m.createdAt);
    j["updated_at"] = jr::dateTimeValue(m.updatedAt);
    j["deleted_at"] = jr::dateTimeValue(m.deletedAt);
}

template <class M>
M patchedLine(M m, const typename M::Patch& p, QString M::*documentId,
              std::optional<QString> M::Patch::*documentIdPatch)
{
    applyPatch(m.id, p.id);
    applyPatch(m.*documentId, p.*documentIdPatch);
    applyPatch(m.taxRate, p.taxRate);
    applyPatch(m.taxPercentage, p.taxPercentage);
    applyPatch(m.createdAt, p.createdAt);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    return m;
}

// A batch pick's copy of the batch: batch_id .. batch_selling_price (lenient: an unusable number is
// 0, or none where the field is optional).
template <class M>
void readBatchCopy(const OrderedJson& j, M& m)
{
    namespace jr = json_rules;
    m.batchId = jr::anyText(j, "batch_id");
    m.itemId = jr::anyText(j, "item_id");
    m.quantity = jr::lenientReal(j, "quantity").value_or(0.0);
    m.unitPrice = jr::lenientReal(j, "unit_price").value_or(0.0);
    m.totalAmount = jr::lenientReal(j, "total_amount").value_or(0.0);
    m.batchNumber = jr::anyText(j, "batch_number");
    m.batchMrp = jr::lenientReal(j, "batch_mrp");
    m.batchCostPrice = jr::lenientReal(j, "batch_cost_price");
    m.batchSellingPrice = jr::lenientReal(j, "batch_selling_price");
}

// created_at .. deleted_at of a batch pick; a missing or unusable date of creation or change is now.
template <class M>
void readBatchDates(const OrderedJson& j, M& m)
{
    namespace jr = json_rules;
    m.createdAt = jr::lenientDateTime(j, "created_at").value_or(QDateTime::currentDateTime());
    m.updatedAt = jr::lenientDateTime(j, "updated_at").value_or(QDateTime::currentDateTime());
    m.deletedAt = jr::lenientDateTime(j, "deleted_at");
}

template <class M>
void writeBatchCopy(OrderedJson& j, const M& m)
{
    namespace jr = json_rules;
    j["batch_id"] = m.batchId.toStdString();
    j["item_id"] = m.itemId.toStdString();
    j["quantity"] = m.quantity;
    j["unit_price"] = m.unitPrice;
    j["total_amount"] = m.totalAmount;
    j["batch_number"] = m.batchNumber.toStdString();
    j["batch_mrp"] = jr::realValue(m.batchMrp);
    j["batch_cost_price"] = jr::realValue(m.batchCostPrice);
    j["batch_selling_price"] = jr::realValue(m.batchSellingPrice);
}

} // namespace document_json
