#pragma once

#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"

class ServiceLocator;

// The repositories an item's movements are read and its adjustments written through, from `locator`.
StockTransactionCubit::Stores stockMovementStoresOf(ServiceLocator& locator);
// The repositories a stock transfer is written through, from `locator`.
StockInternalTransferCubit::Stores stockTransferStoresOf(ServiceLocator& locator);
// The repositories the transfer history reads and deletes through, from `locator`.
StockTransactionHistoryCubit::Stores stockHistoryStoresOf(ServiceLocator& locator);

// The item stock reader the item detail screens share, and the stock holders (adjustments, transfers, the transfer history) as factories, each built with
// the repositories it writes through. Needs the master-data and transaction repositories.
void registerStockHolders(ServiceLocator& locator);
