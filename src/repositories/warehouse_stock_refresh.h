#pragma once

#include "models/warehouse_model.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class AppDatabase;

// The stock rows of several items of one warehouse (a document's lines) made to follow their
// movements, as WarehousesItemsRepository::refreshFromMovements does for one: one read of the
// movements' kept sums (warehouse_stock_sums), one of the rows, an update of each row that
// changed and one insert of those missing.
// Returns the rows as they now stand, by item (none for an item without a live row).
std::map<QString, std::optional<WarehousesItemsModel>> refreshWarehouseStock(AppDatabase& database, const QStringList& itemIds,
                                                                            const QString& warehouseId);
