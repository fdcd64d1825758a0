#pragma once

#include "models/item_model.h"
#include "models/pos/pos_catalogue_row.h"

#include <QStringList>

#include <map>

#include <optional>
#include <stdexcept>
#include <vector>

class AppDatabase;

// A scanned code held by more than one live item of the company; `what()` names them.
class DuplicateBarcodeError : public std::runtime_error {
public:
    DuplicateBarcodeError(QString code, QStringList itemNames);
    const QString& code() const { return m_code; }
    const QStringList& itemNames() const { return m_itemNames; }

private:
    QString m_code;
    QStringList m_itemNames;
};

// The catalogue queries of the point of sale over `items`. Sellable items: the company's live
// items that are not free-typed document lines. A search matches name, code or HSN code as a
// literal substring, case-insensitively (LIKE wildcards typed by the user are escaped). Database
// errors reach the caller.
class ItemRepositoryPosExtension {
public:
    static constexpr int kPageSize = 20;

    explicit ItemRepositoryPosExtension(AppDatabase& database);

    // Up to 20 rows, newest items first, one row per item.
    std::vector<PosCatalogueRow> fetchItemsForPOS(const QString& companyId, int offset, const QString& warehouseId,
                                                  const std::optional<QString>& categoryId = std::nullopt,
                                                  const std::optional<QString>& searchQuery = std::nullopt);
    // COUNT(*) of the sellable items the same filters match.
    int getTotalItemsCountForPOS(const QString& companyId, const std::optional<QString>& categoryId = std::nullopt,
                                 const std::optional<QString>& searchQuery = std::nullopt);
    // The available quantity in the warehouse of each of the items that has a stock row there
    // (the newest row when there are two), as the catalogue rows read it.
    std::map<QString, double> availableQuantities(const QString& warehouseId, const std::vector<QString>& itemIds);
    // The live item whose code equals `code` exactly; none when there is none. Throws
    // DuplicateBarcodeError when two or more items share the code.
    std::optional<ItemModel> getItemByBarcode(const QString& code, const QString& companyId);

private:
    AppDatabase& m_db;
};
