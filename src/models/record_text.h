#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

struct SaleModel;
struct SaleItemModel;
struct SaleItemBatchModel;
struct PurchaseModel;
struct PurchaseItemModel;
struct PurchaseItemBatchModel;
struct StockTransactionModel;
struct TransactionModel;
struct TransactionPaymentModel;
struct AccountTransactionModel;
struct PartyModel;
struct BatchModel;
struct ItemModel;
struct ItemWholesalePriceModel;
struct WarehousesItemsModel;
struct UnitConversationModel;

// A record's server JSON written straight as compact text at the end of `out`, without the members
// keyed `without`: byte for byte json_text::compact of the record's toJson() with those members
// erased, without building the JSON first (for the large bodies the outbox queues). Each returns
// how deep the record's text nests (json_text::depth).
namespace record_text {

using Without = std::initializer_list<std::string_view>;

int append(std::string& out, const SaleModel& record, Without without = {});
int append(std::string& out, const SaleItemModel& record, Without without = {});
int append(std::string& out, const SaleItemBatchModel& record, Without without = {});
int append(std::string& out, const PurchaseModel& record, Without without = {});
int append(std::string& out, const PurchaseItemModel& record, Without without = {});
int append(std::string& out, const PurchaseItemBatchModel& record, Without without = {});
int append(std::string& out, const StockTransactionModel& record, Without without = {});
int append(std::string& out, const TransactionModel& record, Without without = {});
int append(std::string& out, const TransactionPaymentModel& record, Without without = {});
int append(std::string& out, const AccountTransactionModel& record, Without without = {});
int append(std::string& out, const PartyModel& record, Without without = {});
int append(std::string& out, const BatchModel& record, Without without = {});
int append(std::string& out, const ItemModel& record, Without without = {});
int append(std::string& out, const ItemWholesalePriceModel& record, Without without = {});
int append(std::string& out, const WarehousesItemsModel& record, Without without = {});
int append(std::string& out, const UnitConversationModel& record, Without without = {});

} // namespace record_text
