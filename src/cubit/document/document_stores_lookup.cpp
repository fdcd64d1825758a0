#include "cubit/document/document_stores_lookup.h"

#include "db/app_database.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/cheque_repository.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/purchase_additional_charge_repository.h"
#include "db/repositories/purchase_item_batch_repository.h"
#include "db/repositories/purchase_item_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/sale_additional_charge_repository.h"
#include "db/repositories/sale_item_batch_repository.h"
#include "db/repositories/sale_item_repository.h"
#include "db/repositories/sale_repository.h"
#include "db/repositories/stock_transaction_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/repositories/unit_conversation_repository.h"
#include "db/repositories/warehouses_items_repository.h"
#include "service_locator.h"
#include "db/sync_queue_repository.h"

DocumentStores documentStoresOf(ServiceLocator& locator)
{
    DocumentStores s;
    s.database = locator.get<AppDatabase>();
    s.items = locator.get<ItemRepository>();
    s.conversions = locator.get<UnitConversationRepository>();
    s.movements = locator.get<StockTransactionRepository>();
    s.warehouseStock = locator.get<WarehousesItemsRepository>();
    s.batches = locator.get<BatchRepository>();
    s.sales = locator.get<SaleRepository>();
    s.saleLines = locator.get<SaleItemRepository>();
    s.salePicks = locator.get<SaleItemBatchRepository>();
    s.saleCharges = locator.get<SaleAdditionalChargeRepository>();
    s.purchases = locator.get<PurchaseRepository>();
    s.purchaseLines = locator.get<PurchaseItemRepository>();
    s.purchaseRows = locator.get<PurchaseItemBatchRepository>();
    s.purchaseCharges = locator.get<PurchaseAdditionalChargeRepository>();
    s.transactions = locator.get<TransactionRepository>();
    s.payments = locator.get<TransactionPaymentRepository>();
    s.accounts = locator.get<AccountRepository>();
    s.accountEntries = locator.get<AccountTransactionRepository>();
    s.cheques = locator.get<ChequeRepository>();
    s.parties = locator.get<PartyRepository>();
    return s;
}

money_handoff::MoneyStores moneyStoresOf(ServiceLocator& locator)
{
    return money_handoff::MoneyStores{locator.get<SyncQueueRepository>(), locator.get<ChequeRepository>(),
                                      locator.get<TransactionRepository>(), locator.get<TransactionPaymentRepository>(),
                                      locator.get<AccountTransactionRepository>()};
}
