#pragma once

#include "models/item_model.h"
#include "sheet_designs/report/document_sheet_designs.h"

#include <memory>

class PartyRepository;
class PurchaseRepository;
class SaleRepository;
class StockTransactionRepository;
class WarehousesItemsRepository;

// What an item's stock workbook shows, read from the database: the item's prices, its total
// stock over every warehouse, the stock value (the 20 latest movements valuing the stock), and
// its 500 latest movements, each with the party of the bill behind it (none for adjustments,
// transfers and opening stock, or when the bill or the party is gone). Throws when the stock or
// the movements cannot be read; a failed party lookup only leaves that movement's party empty.
namespace reports {

constexpr int kItemStockMovements = 500;

class ItemStockWorkbookReader {
public:
    // The stores the workbook is read from.
    struct Stores {
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<SaleRepository> sales;
        std::shared_ptr<PurchaseRepository> purchases;
        std::shared_ptr<PartyRepository> parties;
    };

    explicit ItemStockWorkbookReader(Stores stores);

    report_sheets::ItemStockWorkbook read(const ItemWithRelational& item, int movements = kItemStockMovements) const;

private:
    const Stores m_stores;
};

} // namespace reports
