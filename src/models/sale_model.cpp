#include "models/sale_model.h"

#include "models/document_json.h"

namespace jr = json_rules;
namespace jf = json_fields;

namespace {
const document_json::HeaderNames<SaleModel> headerNames{&SaleModel::saleOrderId, "sale_order_id",
                                                        &SaleModel::saleBillId, "sale_bill_id",
                                                        &SaleModel::customerId, "customer_id"};

using S = SaleModel;
const auto kHeaderFields = jf::table<S>(
    document_json::leadingHeader<S>(headerNames),
    jf::field("advance_payment_note", &S::advancePaymentNote, jf::optText),
    document_json::trailingHeader<S>(),
    jf::field("is_pos_entry", &S::isPosEntry, jf::boolean),
    jf::field("terminal_id", &S::terminalId, jf::optText));
} // namespace

SaleModel SaleModel::fromJson(const OrderedJson& j) { return kHeaderFields.read(j); }

OrderedJson SaleModel::toJson() const { return kHeaderFields.write(*this); }

SaleModel SaleModel::copyWith(const Patch& p) const
{
    return document_json::patchedHeader(*this, p);
}

SaleItemModel SaleItemModel::fromJson(const OrderedJson& j)
{
    SaleItemModel m;
    document_json::readLeadingLine(j, m, &SaleItemModel::saleId, "sale_id");
    m.groupDate = jr::optText(j, "group_date");
    document_json::readLineDates(j, m);
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson SaleItemModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    document_json::writeLeadingLine(j, *this, &SaleItemModel::saleId, "sale_id");
    j["group_date"] = jr::textValue(groupDate);
    document_json::writeLineDates(j, *this);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

SaleItemModel SaleItemModel::copyWith(const Patch& p) const
{
    return document_json::patchedLine(*this, p, &SaleItemModel::saleId, &SaleItemModel::Patch::saleId);
}

SaleItemBatchModel SaleItemBatchModel::fromJson(const OrderedJson& j)
{
    SaleItemBatchModel m;
    m.saleItemId = jr::isAbsent(j, "id") ? jr::anyText(j, "sale_item_id") : jr::anyText(j, "id");
    m.saleId = jr::anyText(j, "sale_id");
    document_json::readBatchCopy(j, m);
    m.batchExpiryDate = jr::lenientDateTime(j, "batch_expiry_date");
    m.itemName = jr::anyText(j, "item_name");
    m.itemCode = jr::optText(j, "item_code");
    m.itemUnit = jr::anyText(j, "item_unit");
    document_json::readBatchDates(j, m);
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson SaleItemBatchModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = saleItemId.toStdString();
    j["sale_id"] = saleId.toStdString();
    document_json::writeBatchCopy(j, *this);
    j["batch_expiry_date"] = jr::dateTimeValue(batchExpiryDate);
    j["item_name"] = itemName.toStdString();
    j["item_code"] = jr::textValue(itemCode);
    j["item_unit"] = itemUnit.toStdString();
    document_json::writeLineDates(j, *this);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

QString SaleItemBatchModel::toString() const
{
    return QStringLiteral("SaleItemBatchModel(saleItemId: %1, saleId: %2, batchId: %3, quantity: %4, batchNumber: %5)")
        .arg(saleItemId, saleId, batchId, jr::realText(quantity), batchNumber);
}
