#include "models/sale_model.h"
#include "models/record_text.h"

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

using L = SaleItemModel;
const auto kLineFields = jf::table<L>(
    document_json::leadingLine<L>(&L::saleId, "sale_id"),
    jf::field("group_date", &L::groupDate, jf::optText),
    document_json::lineDates<L>());

// The id of the pick's line: id, or sale_item_id in a body without id.
QString saleItemIdOf(const OrderedJson& j, const char*)
{
    return jr::isAbsent(j, "id") ? jr::anyText(j, "sale_item_id") : jr::anyText(j, "id");
}

using B = SaleItemBatchModel;
const auto kBatchFields = jf::table<B>(
    jf::field("id", &B::saleItemId, saleItemIdOf),
    jf::field("sale_id", &B::saleId, jf::anyText),
    document_json::batchCopy<B>(),
    jf::field("batch_expiry_date", &B::batchExpiryDate, jf::lenientDate),
    jf::field("item_name", &B::itemName, jf::anyText),
    jf::field("item_code", &B::itemCode, jf::optText),
    jf::field("item_unit", &B::itemUnit, jf::anyText),
    document_json::batchDates<B>());
} // namespace

SaleModel SaleModel::fromJson(const OrderedJson& j) { return kHeaderFields.read(j); }

OrderedJson SaleModel::toJson() const { return kHeaderFields.write(*this); }

SaleModel SaleModel::copyWith(const Patch& p) const
{
    return document_json::patchedHeader(*this, p);
}

SaleItemModel SaleItemModel::fromJson(const OrderedJson& j) { return kLineFields.read(j); }

OrderedJson SaleItemModel::toJson() const { return kLineFields.write(*this); }

SaleItemModel SaleItemModel::copyWith(const Patch& p) const
{
    return document_json::patchedLine(*this, p, &SaleItemModel::saleId, &SaleItemModel::Patch::saleId);
}

SaleItemBatchModel SaleItemBatchModel::fromJson(const OrderedJson& j) { return kBatchFields.read(j); }

OrderedJson SaleItemBatchModel::toJson() const { return kBatchFields.write(*this); }

QString SaleItemBatchModel::toString() const
{
    return QStringLiteral("SaleItemBatchModel(saleItemId: %1, saleId: %2, batchId: %3, quantity: %4, batchNumber: %5)")
        .arg(saleItemId, saleId, batchId, jr::realText(quantity), batchNumber);
}

int record_text::append(std::string& out, const SaleModel& record, Without without)
{
    return kHeaderFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const SaleItemModel& record, Without without)
{
    return kLineFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const SaleItemBatchModel& record, Without without)
{
    return kBatchFields.writeText(out, record, without);
}

