#include "models/purchase_model.h"
#include "models/record_text.h"

#include "models/document_json.h"
#include "models/gst_split.h"

#include <QHash>

namespace jr = json_rules;
namespace jf = json_fields;

namespace {
const document_json::HeaderNames<PurchaseModel> headerNames{&PurchaseModel::purchaseOrderId, "purchase_order_id",
                                                            &PurchaseModel::purchaseBillId, "purchase_bill_id",
                                                            &PurchaseModel::vendorId, "vendor_id"};

using P = PurchaseModel;
const auto kHeaderFields = jf::table<P>(
    document_json::leadingHeader<P>(headerNames),
    document_json::trailingHeader<P>());

using L = PurchaseItemModel;
const auto kLineFields = jf::table<L>(
    document_json::leadingLine<L>(&L::purchaseId, "purchase_id"),
    document_json::lineDates<L>(),
    jf::field("is_synced", &L::isSynced, jf::boolean));

using B = PurchaseItemBatchModel;
const auto kBatchFields = jf::table<B>(
    jf::field("id", &B::id, jf::anyText),
    jf::field("purchase_item_id", &B::purchaseItemId, jf::anyText),
    jf::field("purchase_id", &B::purchaseId, jf::anyText),
    document_json::batchCopy<B>(),
    jf::field("batch_manufacturing_date", &B::batchManufacturingDate, jf::lenientDate),
    jf::field("batch_expiry_date", &B::batchExpiryDate, jf::lenientDate),
    jf::field("batch_notes", &B::batchNotes, jf::optText),
    jf::field("item_name", &B::itemName, jf::anyText),
    jf::field("item_code", &B::itemCode, jf::optText),
    jf::field("item_unit", &B::itemUnit, jf::optText),
    document_json::batchDates<B>());
} // namespace

PurchaseModel PurchaseModel::fromJson(const OrderedJson& j) { return kHeaderFields.read(j); }

OrderedJson PurchaseModel::toJson() const { return kHeaderFields.write(*this); }

PurchaseModel PurchaseModel::copyWith(const Patch& p) const
{
    return document_json::patchedHeader(*this, p);
}

PurchaseItemModel PurchaseItemModel::fromJson(const OrderedJson& j) { return kLineFields.read(j); }

OrderedJson PurchaseItemModel::toJson() const { return kLineFields.write(*this); }

PurchaseItemModel PurchaseItemModel::copyWith(const Patch& p) const
{
    PurchaseItemModel m = document_json::patchedLine(*this, p, &PurchaseItemModel::purchaseId,
                                                     &PurchaseItemModel::Patch::purchaseId);
    applyPatch(m.isSynced, p.isSynced);
    return m;
}

namespace {

std::vector<std::pair<gst_split::Part, double>> groupParts(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group)
{
    QHash<QString, const TaxRateModel*> byId;
    for (const TaxRateModel& rate : allTaxRates) {
        if (rate.id) byId.insert(*rate.id, &rate);
    }
    std::vector<std::pair<gst_split::Part, double>> parts;
    for (const QString& rateId : group.taxRates) {
        const TaxRateModel* rate = byId.value(rateId, nullptr);
        if (rate) parts.emplace_back(gst_split::partOfRateType(rate->type), rate->rate);
    }
    return parts;
}

QString splitText(const std::vector<gst_split::Share>& shares)
{
    OrderedJson split = OrderedJson::object();
    for (const gst_split::Share& share : shares)
        split[gst_split::keyOf(share.part)] = OrderedJson{{"rate", share.rate}, {"amount", share.amount}};
    return QString::fromStdString(split.dump());
}

} // namespace

QString PurchaseItemModel::buildTaxRateJson(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group,
                                            double lineTax)
{
    if (group.taxRates.isEmpty() || group.rate == 0.0) return QStringLiteral("{}");
    return splitText(gst_split::split(lineTax, group.rate, groupParts(allTaxRates, group)));
}

QString PurchaseItemModel::taxRateJsonOfLine(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group,
                                             const StoredDocumentLine& line)
{
    using amounts::Money;
    if (group.taxRates.isEmpty() || group.rate == 0.0) return QStringLiteral("{}");
    const auto parts = groupParts(allTaxRates, group);
    const Money tax = Money::roundedFrom(line.totalTax);
    // The price's own way first, then the other (a total typed over a price without tax).
    const bool inside = line.priceTaxType.value_or(2) == 1;
    for (const bool taxInside : {inside, !inside}) {
        const Money base = Money::roundedFrom(taxInside ? line.totalAmount : line.taxableAmount);
        const auto shares = gst_split::parts(base, taxInside, group.rate, parts);
        if (!shares.empty() && gst_split::sumOf(shares) == tax)
            return splitText(shares);
    }
    return splitText(gst_split::split(line.totalTax, group.rate, parts));
}

PurchaseItemBatchModel PurchaseItemBatchModel::fromJson(const OrderedJson& j) { return kBatchFields.read(j); }

OrderedJson PurchaseItemBatchModel::toJson() const { return kBatchFields.write(*this); }

QString PurchaseItemBatchModel::toString() const
{
    return QStringLiteral(
               "PurchaseItemBatchModel(id: %1, purchaseItemId: %2, purchaseId: %3, batchId: %4, quantity: %5, "
               "batchNumber: %6)")
        .arg(id, purchaseItemId, purchaseId, batchId, jr::realText(quantity), batchNumber);
}

int record_text::append(std::string& out, const PurchaseModel& record, Without without)
{
    return kHeaderFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const PurchaseItemModel& record, Without without)
{
    return kLineFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const PurchaseItemBatchModel& record, Without without)
{
    return kBatchFields.writeText(out, record, without);
}

