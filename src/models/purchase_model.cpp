#include "models/purchase_model.h"

#include "models/gst_split.h"

#include <QHash>

namespace jr = json_rules;

PurchaseModel PurchaseModel::fromJson(const OrderedJson& j)
{
    PurchaseModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.type = jr::integer(j, "type", 1);
    m.purchaseOrderId = jr::optText(j, "purchase_order_id");
    m.purchaseBillId = jr::optText(j, "purchase_bill_id");
    m.orderNo = jr::optText(j, "order_no");
    m.orderDate = jr::dateTimeOrNow(j, "order_date");
    m.referenceNo = jr::optText(j, "reference_no");
    m.referenceDate = jr::optDateTime(j, "reference_date");
    m.vendorId = jr::text(j, "vendor_id");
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
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PurchaseModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["type"] = type;
    j["purchase_order_id"] = jr::textValue(purchaseOrderId);
    j["purchase_bill_id"] = jr::textValue(purchaseBillId);
    j["order_no"] = jr::textValue(orderNo);
    j["order_date"] = jr::dateTimeValue(orderDate);
    j["reference_no"] = jr::textValue(referenceNo);
    j["reference_date"] = jr::dateTimeValue(referenceDate);
    j["vendor_id"] = vendorId.toStdString();
    j["warehouse_id"] = warehouseId.toStdString();
    j["due_date"] = jr::dateTimeValue(dueDate);
    j["total_amount"] = totalAmount;
    j["total_tax"] = totalTax;
    j["total_discount"] = totalDiscount;
    j["total_amount_with_tax"] = totalAmountWithTax;
    j["advance_amount"] = advanceAmount;
    j["balance_amount"] = balanceAmount;
    j["description"] = jr::textValue(description);
    j["reference_notes"] = jr::textValue(referenceNotes);
    j["terms_and_conditions"] = jr::textValue(termsAndConditions);
    j["financial_year_id"] = financialYearId.toStdString();
    j["prefix_id"] = jr::textValue(prefixId);
    j["attachment"] = jr::textValue(attachment);
    j["state_of_supply"] = jr::textValue(stateOfSupply);
    j["status"] = status;
    j["price_tax_type"] = priceTaxType;
    j["created_by"] = createdBy.toStdString();
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PurchaseModel PurchaseModel::copyWith(const Patch& p) const
{
    PurchaseModel m = *this;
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

PurchaseItemModel PurchaseItemModel::fromJson(const OrderedJson& j)
{
    PurchaseItemModel m;
    m.id = jr::optText(j, "id");
    m.purchaseId = jr::text(j, "purchase_id");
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
    m.createdAt = jr::dateTimeOrNow(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::boolean(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PurchaseItemModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["purchase_id"] = purchaseId.toStdString();
    j["product_id"] = productId.toStdString();
    j["quantity"] = quantity;
    j["unit_id"] = unitId.toStdString();
    j["price_per_unit"] = pricePerUnit;
    j["price_tax_type"] = jr::integerValue(priceTaxType);
    j["discount_percentage"] = discountPercentage;
    j["sub_total"] = subTotal;
    j["total_discount"] = totalDiscount;
    j["taxable_amount"] = taxableAmount;
    j["tax_group_id"] = jr::textValue(taxGroupId);
    j["tax_rate"] = jr::textValue(taxRate);
    j["total_tax"] = totalTax;
    j["additional_cess"] = jr::realValue(additionalCess);
    j["total_amount"] = totalAmount;
    j["tax_percentage"] = taxPercentage;
    j["description"] = jr::textValue(description);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

PurchaseItemModel PurchaseItemModel::copyWith(const Patch& p) const
{
    PurchaseItemModel m = *this;
    applyPatch(m.id, p.id);
    applyPatch(m.purchaseId, p.purchaseId);
    applyPatch(m.taxRate, p.taxRate);
    applyPatch(m.taxPercentage, p.taxPercentage);
    applyPatch(m.createdAt, p.createdAt);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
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
    m.batchId = jr::anyText(j, "batch_id");
    m.itemId = jr::anyText(j, "item_id");
    m.quantity = jr::lenientReal(j, "quantity").value_or(0.0);
    m.unitPrice = jr::lenientReal(j, "unit_price").value_or(0.0);
    m.totalAmount = jr::lenientReal(j, "total_amount").value_or(0.0);
    m.batchNumber = jr::anyText(j, "batch_number");
    m.batchMrp = jr::lenientReal(j, "batch_mrp");
    m.batchCostPrice = jr::lenientReal(j, "batch_cost_price");
    m.batchSellingPrice = jr::lenientReal(j, "batch_selling_price");
    m.batchManufacturingDate = jr::lenientDateTime(j, "batch_manufacturing_date");
    m.batchExpiryDate = jr::lenientDateTime(j, "batch_expiry_date");
    m.batchNotes = jr::optText(j, "batch_notes");
    m.itemName = jr::anyText(j, "item_name");
    m.itemCode = jr::optText(j, "item_code");
    m.itemUnit = jr::optText(j, "item_unit");
    m.createdAt = jr::lenientDateTime(j, "created_at").value_or(QDateTime::currentDateTime());
    m.updatedAt = jr::lenientDateTime(j, "updated_at").value_or(QDateTime::currentDateTime());
    m.deletedAt = jr::lenientDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PurchaseItemBatchModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["purchase_item_id"] = purchaseItemId.toStdString();
    j["purchase_id"] = purchaseId.toStdString();
    j["batch_id"] = batchId.toStdString();
    j["item_id"] = itemId.toStdString();
    j["quantity"] = quantity;
    j["unit_price"] = unitPrice;
    j["total_amount"] = totalAmount;
    j["batch_number"] = batchNumber.toStdString();
    j["batch_mrp"] = jr::realValue(batchMrp);
    j["batch_cost_price"] = jr::realValue(batchCostPrice);
    j["batch_selling_price"] = jr::realValue(batchSellingPrice);
    j["batch_manufacturing_date"] = jr::dateTimeValue(batchManufacturingDate);
    j["batch_expiry_date"] = jr::dateTimeValue(batchExpiryDate);
    j["batch_notes"] = jr::textValue(batchNotes);
    j["item_name"] = itemName.toStdString();
    j["item_code"] = jr::textValue(itemCode);
    j["item_unit"] = jr::textValue(itemUnit);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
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
