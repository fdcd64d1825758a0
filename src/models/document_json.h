#pragma once

#include "models/json_fields.h"
#include "models/json_rules.h"
#include "models/server_record.h"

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
                      jf::field("type", &M::type, jf::storedCode<DocumentType, 1>),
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
                                     jf::field("status", &M::status, jf::storedCode<DocumentStatus, 1>),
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
    applyStampPatch(m, p);
    return m;
}

// A line: id .. description, with its document's id under the side's own key.
template <class M>
auto leadingLine(QString M::*documentId, const char* documentKey)
{
    namespace jf = json_fields;
    return std::tuple{jf::field("id", &M::id, jf::optText),
                      jf::field(documentKey, documentId, jf::text),
                      jf::field("product_id", &M::productId, jf::text),
                      jf::field("quantity", &M::quantity, jf::real),
                      jf::field("unit_id", &M::unitId, jf::text),
                      jf::field("price_per_unit", &M::pricePerUnit, jf::real),
                      jf::field("price_tax_type", &M::priceTaxType, jf::optInteger),
                      jf::field("discount_percentage", &M::discountPercentage, jf::real),
                      jf::field("sub_total", &M::subTotal, jf::real),
                      jf::field("total_discount", &M::totalDiscount, jf::real),
                      jf::field("taxable_amount", &M::taxableAmount, jf::real),
                      jf::field("tax_group_id", &M::taxGroupId, jf::optText),
                      jf::field("tax_rate", &M::taxRate, jf::optAnyText),
                      jf::field("total_tax", &M::totalTax, jf::real),
                      jf::field("additional_cess", &M::additionalCess, jf::optReal),
                      jf::field("total_amount", &M::totalAmount, jf::real),
                      jf::field("tax_percentage", &M::taxPercentage, jf::real),
                      jf::field("description", &M::description, jf::optText)};
}

// created_at .. deleted_at of a line (a missing created_at is now).
template <class M>
auto lineDates()
{
    namespace jf = json_fields;
    return std::tuple{jf::field("created_at", &M::createdAt, jf::dateOrNow), jf::field("updated_at", &M::updatedAt, jf::optDate),
                      jf::field("deleted_at", &M::deletedAt, jf::optDate)};
}

template <class M>
M patchedLine(M m, const typename M::Patch& p, QString M::*documentId,
              std::optional<QString> M::Patch::*documentIdPatch)
{
    applyPatch(m.id, p.id);
    applyPatch(m.*documentId, p.*documentIdPatch);
    applyPatch(m.taxRate, p.taxRate);
    applyPatch(m.taxPercentage, p.taxPercentage);
    applyStampPatch(m, p);
    return m;
}

// A batch pick's copy of the batch: batch_id .. batch_selling_price (lenient: an unusable number is
// 0, or none where the field is optional).
template <class M>
auto batchCopy()
{
    namespace jf = json_fields;
    return std::tuple{jf::field("batch_id", &M::batchId, jf::anyText),
                      jf::field("item_id", &M::itemId, jf::anyText),
                      jf::field("quantity", &M::quantity, jf::amount),
                      jf::field("unit_price", &M::unitPrice, jf::amount),
                      jf::field("total_amount", &M::totalAmount, jf::amount),
                      jf::field("batch_number", &M::batchNumber, jf::anyText),
                      jf::field("batch_mrp", &M::batchMrp, jf::lenientReal),
                      jf::field("batch_cost_price", &M::batchCostPrice, jf::lenientReal),
                      jf::field("batch_selling_price", &M::batchSellingPrice, jf::lenientReal)};
}

// created_at .. deleted_at of a batch pick; a missing or unusable date of creation or change is now.
template <class M>
auto batchDates()
{
    namespace jf = json_fields;
    return std::tuple{jf::field("created_at", &M::createdAt, jf::lenientDateOrNow),
                      jf::field("updated_at", &M::updatedAt, jf::lenientDateOrNow),
                      jf::field("deleted_at", &M::deletedAt, jf::lenientDate)};
}

} // namespace document_json
