#include "models/stock_transaction_model.h"

namespace jr = json_rules;

StockTransactionModel StockTransactionModel::fromJson(const OrderedJson& j)
{
    StockTransactionModel m;
    m.id = jr::requiredText(j, "id");
    m.warehouseId = jr::requiredText(j, "warehouse_id");
    m.itemId = jr::requiredText(j, "item_id");
    m.quantity = jr::requiredReal(j, "quantity");
    m.type = jr::requiredText(j, "type");
    m.stockValue = jr::requiredReal(j, "stock_value");
    m.pricePerUnit = jr::requiredReal(j, "price_per_unit");
    m.transactionType = jr::requiredText(j, "transaction_type");
    m.stockInternalTransferId = jr::optText(j, "stock_internal_transfer_id");
    m.isSynced = jr::flag(j, "is_synced");
    m.unitId = jr::optText(j, "unit_id");
    m.unitConversationId = jr::optText(j, "unit_conversation_id");
    m.purchaseId = jr::optText(j, "purchase_id");
    m.saleId = jr::optText(j, "sale_id");
    m.batchId = jr::optText(j, "batch_id");
    m.transactionDate = jr::optDateTime(j, "transaction_date");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson StockTransactionModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["warehouse_id"] = warehouseId.toStdString();
    j["item_id"] = itemId.toStdString();
    j["quantity"] = quantity;
    j["type"] = type.toStdString();
    j["stock_value"] = stockValue;
    j["price_per_unit"] = pricePerUnit;
    j["transaction_type"] = transactionType.toStdString();
    j["stock_internal_transfer_id"] = jr::textValue(stockInternalTransferId);
    j["is_synced"] = isSynced;
    j["unit_id"] = jr::textValue(unitId);
    j["unit_conversation_id"] = jr::textValue(unitConversationId);
    j["purchase_id"] = jr::textValue(purchaseId);
    j["sale_id"] = jr::textValue(saleId);
    j["batch_id"] = jr::textValue(batchId);
    j["transaction_date"] = jr::dateTimeValue(transactionDate);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

StockTransactionModel StockTransactionModel::copyWith(const Patch& p) const
{
    StockTransactionModel m = *this;
    applyPatch(m.batchId, p.batchId);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.itemId, p.itemId);
    applyPatch(m.pricePerUnit, p.pricePerUnit);
    applyPatch(m.purchaseId, p.purchaseId);
    applyPatch(m.quantity, p.quantity);
    applyPatch(m.saleId, p.saleId);
    applyPatch(m.stockValue, p.stockValue);
    applyPatch(m.transactionDate, p.transactionDate);
    applyPatch(m.transactionType, p.transactionType);
    applyPatch(m.type, p.type);
    applyPatch(m.unitId, p.unitId);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.warehouseId, p.warehouseId);
    m.unitConversationId = p.unitConversationId;
    return m;
}

QString StockTransactionModel::displayType() const
{
    if (transactionType == QLatin1String("transfer_in") || transactionType == QLatin1String("transfer_out") ||
        transactionType == QLatin1String("stock_adjustment")) {
        if (type == QLatin1String("in")) return QStringLiteral("Stock In");
        if (type == QLatin1String("out")) return QStringLiteral("Stock Out");
        return QStringLiteral("Unknown");
    }
    static const std::pair<const char*, const char*> names[] = {
        {"purchase", "Purchase"},         {"purchase_order", "Purchase Order"}, {"purchase_return", "Purchase Return"},
        {"sale", "Sale"},                 {"sale_return", "Sale Return"},       {"sale_order", "Sale Order"},
        {"transfer", "Transfer"},         {"opening_stock", "Opening Stock"},
    };
    for (const auto& [code, name] : names) {
        if (transactionType == QLatin1String(code)) return QString::fromLatin1(name);
    }
    return QStringLiteral("Unknown");
}

StockInternalTransferModel StockInternalTransferModel::fromJson(const OrderedJson& j)
{
    StockInternalTransferModel m;
    m.id = jr::requiredText(j, "id");
    m.fromWarehouseId = jr::requiredText(j, "from_warehouse_id");
    m.toWarehouseId = jr::requiredText(j, "to_warehouse_id");
    m.createdBy = jr::requiredText(j, "created_by");
    m.remark = jr::optText(j, "remark");
    m.transferDate = jr::requiredDateTime(j, "transfer_date");
    m.totalQuantity = jr::optReal(j, "total_quantity");
    m.totalItems = jr::optInteger(j, "total_items");
    m.isSynced = jr::flag(j, "is_synced");
    m.version = jr::truncatedInteger(j, "version", 1);
    const auto conflict = j.find("has_conflict");
    m.hasConflict = conflict != j.end() && conflict->is_boolean() && conflict->get<bool>();
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson StockInternalTransferModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["from_warehouse_id"] = fromWarehouseId.toStdString();
    j["to_warehouse_id"] = toWarehouseId.toStdString();
    j["created_by"] = createdBy.toStdString();
    j["remark"] = jr::textValue(remark);
    j["transfer_date"] = jr::dateTimeValue(transferDate);
    j["total_quantity"] = jr::realValue(totalQuantity);
    j["total_items"] = jr::integerValue(totalItems);
    j["is_synced"] = isSynced;
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

StockInternalTransferModel StockInternalTransferModel::copyWith(const Patch& p) const
{
    StockInternalTransferModel m = *this;
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
    m.isSynced = true;
    return m;
}

StockInternalTransferItemModel StockInternalTransferItemModel::fromJson(const OrderedJson& j)
{
    StockInternalTransferItemModel m;
    m.id = jr::requiredText(j, "id");
    m.stockInternalTransferId = jr::requiredText(j, "stock_internal_transfer_id");
    m.itemId = jr::requiredText(j, "item_id");
    m.quantity = jr::requiredReal(j, "quantity");
    m.remark = jr::optText(j, "remark");
    m.unit = jr::optText(j, "unit");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson StockInternalTransferItemModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["stock_internal_transfer_id"] = stockInternalTransferId.toStdString();
    j["item_id"] = itemId.toStdString();
    j["quantity"] = quantity;
    j["remark"] = jr::textValue(remark);
    j["unit"] = jr::textValue(unit);
    j["is_synced"] = isSynced;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

OrderedJson TransferItem::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["sku"] = sku.toStdString();
    j["name"] = name.toStdString();
    j["category"] = category.toStdString();
    j["available"] = available;
    j["transfer"] = transfer;
    j["balance"] = balance;
    j["item_id"] = itemId.toStdString();
    j["unit"] = unit.toStdString();
    OrderedJson list = OrderedJson::array();
    for (const BatchModel& batch : batches) list.push_back(batch.toJson());
    j["batches"] = list;
    return j;
}

TransferItem TransferItem::mergedWith(const TransferItem& added) const
{
    TransferItem merged = *this;
    merged.transfer = transfer + added.transfer;
    merged.balance = available - merged.transfer;
    merged.batches.insert(merged.batches.end(), added.batches.begin(), added.batches.end());
    return merged;
}
