#pragma once

#include <memory>

class AccountRepository;
class AccountTransactionRepository;
class AppDatabase;
class BatchRepository;
class ChequeRepository;
class ItemRepository;
class PartyRepository;
class PurchaseAdditionalChargeRepository;
class PurchaseItemBatchRepository;
class PurchaseItemRepository;
class PurchaseRepository;
class SaleAdditionalChargeRepository;
class SaleItemBatchRepository;
class SaleItemRepository;
class SaleRepository;
class StockTransactionRepository;
class TransactionPaymentRepository;
class TransactionRepository;
class UnitConversationRepository;
class WarehousesItemsRepository;

// The stores a sale or purchase write goes through: the header and its lines, the stock side
// (movements, per-warehouse stock, batches and their picks) and the money side (the ledger
// transaction, its payment lines, account entries, cheques and the party). The document services
// (stock, ledger, the copy of a pulled document, the resend of a moved one) are built on them;
// the composition root and the state holders fill them.
struct DocumentStores {
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ItemRepository> items;
    std::shared_ptr<UnitConversationRepository> conversions;
    std::shared_ptr<StockTransactionRepository> movements;
    std::shared_ptr<WarehousesItemsRepository> warehouseStock;
    std::shared_ptr<BatchRepository> batches;
    std::shared_ptr<SaleRepository> sales;
    std::shared_ptr<SaleItemRepository> saleLines;
    std::shared_ptr<SaleItemBatchRepository> salePicks;
    std::shared_ptr<SaleAdditionalChargeRepository> saleCharges;
    std::shared_ptr<PurchaseRepository> purchases;
    std::shared_ptr<PurchaseItemRepository> purchaseLines;
    std::shared_ptr<PurchaseItemBatchRepository> purchaseRows;
    std::shared_ptr<PurchaseAdditionalChargeRepository> purchaseCharges;
    std::shared_ptr<TransactionRepository> transactions;
    std::shared_ptr<TransactionPaymentRepository> payments;
    std::shared_ptr<AccountRepository> accounts;
    std::shared_ptr<AccountTransactionRepository> accountEntries;
    std::shared_ptr<ChequeRepository> cheques;
    std::shared_ptr<PartyRepository> parties;
};
