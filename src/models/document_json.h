#pragma once

#include "models/json_fields.h"
#include "models/json_rules.h"

#include <tuple>

// The server JSON of the fields a sale and a purchase document (and their lines) share, read and
// written once (a header's as runs of fields of its json_fields table). Each side names its own members for the fields that differ only in name (the party,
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
auto leadingHeader(const HeaderNames<M>& n)
{
    namespace jf = json_fields;
    return std::tuple{jf::field("id", &M::id, jf::optText),
                      jf::field("company_id", &M::companyId, jf::text),
                      jf::field("type", &M::type, jf::integer<1>),
                      jf::field(n.orderKey, n.orderId, jf::optText),
                      jf::field(n.billKey, n.billId, jf::optText),
                      jf::field("order_no", &M::orderNo, jf::optText),
                      jf::field("order_date", &M::orderDate, jf::dateOrNow),
                      jf::field("reference_no", &M::referenceNo, jf::optText),
                      jf::field("reference_date", &M::referenceDate, jf::optDate),
                      jf::field(n.partyKey, n.partyId, jf::text),
                      jf::field("warehouse_id", &M::warehouseId, jf::text),
                      jf::field("due_date", &M::dueDate, jf::optDate),
                      jf::field("total_amount", &M::totalAmount, jf::real),
                      jf::field("total_tax", &M::totalTax, jf::real),
                      jf::field("total_discount", &M::totalDiscount, jf::real),
                      jf::field("total_amount_with_tax", &M::totalAmountWithTax, jf::real),
                      jf::field("advance_amount", &M::advanceAmount, jf::real),
                      jf::field("balance_amount", &M::balanceAmount, jf::real),
                      jf::field("description", &M::description, jf::optText),
                      jf::field("reference_notes", &M::referenceNotes, jf::optText)};
}

// terms_and_conditions .. is_synced (a missing created_at is now; is_synced is a JSON boolean).
template <class M>
auto trailingHeader()
{
    namespace jf = json_fields;
    return std::tuple_cat(std::tuple{jf::field("terms_and_conditions", &M::termsAndConditions, jf::optText),
                                     jf::field("financial_year_id", &M::financialYearId, jf::text),
                                     jf::field("prefix_id", &M::prefixId, jf::optText),
                                     jf::field("attachment", &M::attachment, jf::optText),
                                     jf::field("state_of_supply", &M::stateOfSupply, jf::optText),
                                     jf::field("status", &M::status, jf::integer<1>),
                                     jf::field("price_tax_type", &M::priceTaxType, jf::integer<1>),
                                     jf::field("created_by", &M::createdBy, jf::text),
                                     jf::field("created_at", &M::createdAt, jf::dateOrNow),
                                     jf::field("updated_at", &M::updatedAt, jf::optDate),
                                     jf::field("deleted_at", &M::deletedAt, jf::optDate)},
                          jf::versionMarks<M>(), std::tuple{jf::field("is_synced", &M::isSynced, jf::boolean)});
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
