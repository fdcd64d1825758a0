#include "models/stock_transaction_model.h"
#include "models/record_text.h"

namespace jr = json_rules;

namespace {

// A transfer's conflict counts only as the boolean true.
bool readTransferConflict(const OrderedJson& j, const char* key)
{
    const auto conflict = j.find(key);
    return conflict != j.end() && conflict->is_boolean() && conflict->get<bool>();
}

}  // namespace

#include "models/records/stock_transaction_model_json.inc"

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

int record_text::append(std::string& out, const StockTransactionModel& record, Without without)
{
    return kStockTransactionModelFields.writeText(out, record, without);
}

