#include "models/stock_transaction_model.h"

#include "models/json_fields.h"

namespace jr = json_rules;
namespace jf = json_fields;

namespace {

using Move = StockTransactionModel;
const auto kStockTransactionFields = jf::table<Move>(
    jf::field("id", &Move::id, jf::requiredText),
    jf::field("warehouse_id", &Move::warehouseId, jf::requiredText),
    jf::field("item_id", &Move::itemId, jf::requiredText),
    jf::field("quantity", &Move::quantity, jf::requiredReal),
    jf::field("type", &Move::type, jf::requiredText),
    jf::field("stock_value", &Move::stockValue, jf::requiredReal),
    jf::field("price_per_unit", &Move::pricePerUnit, jf::requiredReal),
    jf::field("transaction_type", &Move::transactionType, jf::requiredText),
    jf::field("stock_internal_transfer_id", &Move::stockInternalTransferId, jf::optText),
    jf::field("is_synced", &Move::isSynced, jf::flag),
    jf::field("unit_id", &Move::unitId, jf::optText),
    jf::field("unit_conversation_id", &Move::unitConversationId, jf::optText),
    jf::field("purchase_id", &Move::purchaseId, jf::optText),
    jf::field("sale_id", &Move::saleId, jf::optText),
    jf::field("batch_id", &Move::batchId, jf::optText),
    jf::field("transaction_date", &Move::transactionDate, jf::optDate),
    jf::field("created_at", &Move::createdAt, jf::requiredDate),
    jf::field("updated_at", &Move::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Move::deletedAt, jf::optDate));

// A transfer's conflict counts only as the boolean true.
bool readTransferConflict(const OrderedJson& j, const char* key)
{
    const auto conflict = j.find(key);
    return conflict != j.end() && conflict->is_boolean() && conflict->get<bool>();
}

using Transfer = StockInternalTransferModel;
const auto kTransferFields = jf::table<Transfer>(
    jf::field("id", &Transfer::id, jf::requiredText),
    jf::field("from_warehouse_id", &Transfer::fromWarehouseId, jf::requiredText),
    jf::field("to_warehouse_id", &Transfer::toWarehouseId, jf::requiredText),
    jf::field("created_by", &Transfer::createdBy, jf::requiredText),
    jf::field("remark", &Transfer::remark, jf::optText),
    jf::field("transfer_date", &Transfer::transferDate, jf::requiredDate),
    jf::field("total_quantity", &Transfer::totalQuantity, jf::optReal),
    jf::field("total_items", &Transfer::totalItems, jf::optInteger),
    jf::field("is_synced", &Transfer::isSynced, jf::flag),
    jf::field("version", &Transfer::version, jf::version),
    jf::field("has_conflict", &Transfer::hasConflict, readTransferConflict),
    jf::field("created_at", &Transfer::createdAt, jf::requiredDate),
    jf::field("updated_at", &Transfer::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Transfer::deletedAt, jf::optDate));

using TransferLine = StockInternalTransferItemModel;
const auto kStockInternalTransferItemFields = jf::table<TransferLine>(
    jf::field("id", &TransferLine::id, jf::requiredText),
    jf::field("stock_internal_transfer_id", &TransferLine::stockInternalTransferId, jf::requiredText),
    jf::field("item_id", &TransferLine::itemId, jf::requiredText),
    jf::field("quantity", &TransferLine::quantity, jf::requiredReal),
    jf::field("remark", &TransferLine::remark, jf::optText),
    jf::field("unit", &TransferLine::unit, jf::optText),
    jf::field("is_synced", &TransferLine::isSynced, jf::flag),
    jf::field("created_at", &TransferLine::createdAt, jf::requiredDate),
    jf::field("updated_at", &TransferLine::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &TransferLine::deletedAt, jf::optDate));

}  // namespace

StockTransactionModel StockTransactionModel::fromJson(const OrderedJson& j) { return kStockTransactionFields.read(j); }

OrderedJson StockTransactionModel::toJson() const { return kStockTransactionFields.write(*this); }

StockTransactionModel StockTransactionModel::copyWith(const Patch& p) const
{
    StockTransactionModel m = *this;
    applyPatch(m.batchId, p.batchId);
    applyStampPatch(m, p);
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
    return kTransferFields.read(j);
}

OrderedJson StockInternalTransferModel::toJson() const { return kTransferFields.write(*this); }

StockInternalTransferModel StockInternalTransferModel::copyWith(const Patch& p) const
{
    StockInternalTransferModel m = *this;
    applyStampPatch(m, p);
    m.isSynced = true;
    return m;
}

StockInternalTransferItemModel StockInternalTransferItemModel::fromJson(const OrderedJson& j)
{
    return kStockInternalTransferItemFields.read(j);
}

OrderedJson StockInternalTransferItemModel::toJson() const { return kStockInternalTransferItemFields.write(*this); }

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
