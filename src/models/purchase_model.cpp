#include "models/purchase_model.h"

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
} // namespace

PurchaseModel PurchaseModel::fromJson(const OrderedJson& j) { return kHeaderFields.read(j); }

OrderedJson PurchaseModel::toJson() const { return kHeaderFields.write(*this); }

PurchaseModel PurchaseModel::copyWith(const Patch& p) const
{
    return document_json::patchedHeader(*this, p);
}

PurchaseItemModel PurchaseItemModel::fromJson(const OrderedJson& j)
{
    PurchaseItemModel m;
    document_json::readLeadingLine(j, m, &PurchaseItemModel::purchaseId, "purchase_id");
    document_json::readLineDates(j, m);
    m.isSynced = jr::boolean(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PurchaseItemModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    document_json::writeLeadingLine(j, *this, &PurchaseItemModel::purchaseId, "purchase_id");
    document_json::writeLineDates(j, *this);
    j["is_synced"] = isSynced;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PurchaseItemModel PurchaseItemModel::copyWith(const Patch& p) const
{
    PurchaseItemModel m = document_json::patchedLine(*this, p, &PurchaseItemModel::purchaseId,
                                                     &PurchaseItemModel::Patch::purchaseId);
    applyPatch(m.isSynced, p.isSynced);
    return m;
}

QString PurchaseItemModel::buildTaxRateJson(const std::vector<TaxRateModel>& allTaxRates, const TaxGroupModel& group,
                                            double lineTax)
{
    if (group.taxRates.isEmpty() || group.rate == 0.0) return QStringLiteral("{}");

    QHash<QString, const TaxRateModel*> byId;
    for (const TaxRateModel& rate : allTaxRates) {
        if (rate.id) byId.insert(*rate.id, &rate);
    }

    std::vector<std::pair<gst_split::Part, double>> parts;
    for (const QString& rateId : group.taxRates) {
        const TaxRateModel* rate = byId.value(rateId, nullptr);
        if (rate) parts.emplace_back(gst_split::partOfRateType(rate->type), rate->rate);
    }
    OrderedJson split = OrderedJson::object();
    for (const gst_split::Share& share : gst_split::split(lineTax, group.rate, parts))
        split[gst_split::keyOf(share.part)] = OrderedJson{{"rate", share.rate}, {"amount", share.amount}};
    return QString::fromStdString(split.dump());
}

PurchaseItemBatchModel PurchaseItemBatchModel::fromJson(const OrderedJson& j)
{
    PurchaseItemBatchModel m;
    m.id = jr::anyText(j, "id");
    m.purchaseItemId = jr::anyText(j, "purchase_item_id");
    m.purchaseId = jr::anyText(j, "purchase_id");
    document_json::readBatchCopy(j, m);
    m.batchManufacturingDate = jr::lenientDateTime(j, "batch_manufacturing_date");
    m.batchExpiryDate = jr::lenientDateTime(j, "batch_expiry_date");
    m.batchNotes = jr::optText(j, "batch_notes");
    m.itemName = jr::anyText(j, "item_name");
    m.itemCode = jr::optText(j, "item_code");
    m.itemUnit = jr::optText(j, "item_unit");
    document_json::readBatchDates(j, m);
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PurchaseItemBatchModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["purchase_item_id"] = purchaseItemId.toStdString();
    j["purchase_id"] = purchaseId.toStdString();
    document_json::writeBatchCopy(j, *this);
    j["batch_manufacturing_date"] = jr::dateTimeValue(batchManufacturingDate);
    j["batch_expiry_date"] = jr::dateTimeValue(batchExpiryDate);
    j["batch_notes"] = jr::textValue(batchNotes);
    j["item_name"] = itemName.toStdString();
    j["item_code"] = jr::textValue(itemCode);
    j["item_unit"] = jr::textValue(itemUnit);
    document_json::writeLineDates(j, *this);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

QString PurchaseItemBatchModel::toString() const
{
    return QStringLiteral(
               "PurchaseItemBatchModel(id: %1, purchaseItemId: %2, purchaseId: %3, batchId: %4, quantity: %5, "
               "batchNumber: %6)")
        .arg(id, purchaseItemId, purchaseId, batchId, jr::realText(quantity), batchNumber);
}
