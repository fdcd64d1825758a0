#include "composition/document_stores_lookup.h"

#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "composition/service_locator.h"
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
