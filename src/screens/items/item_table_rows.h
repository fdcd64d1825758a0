#pragma once

#include "cubit/item/item_cubit.h"
#include "models/item_model.h"
#include "screens/items/items_support.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QTableWidget;

// What a state of the item holder gives a list: its loaded rows and total count, or that it is still
// loading or failed before any row arrived, or that it is no list state at all.
struct ItemListView {
    enum Kind { notAList, loading, failed, shown } kind = notAList;
    const std::vector<ItemWithRelational>* rows = nullptr;
    int total = 0;
};
ItemListView itemListView(const ItemState& state);

// The cells and row actions of an item row: name (and description), category, unit tags, live
// stock, minimum stock, prices and the action buttons (detail, edit, adjust stock, delete), each
// button behind its right and each action checking the right again when it runs.
class ItemTableDataSource {
public:
    enum Column { Name, Category, Units, Stock, MinStock, PurchasePrice, SellingPrice, Actions, ColumnCount };

    // The eight cell widgets of the item's row; the Stock cell shows the given warehouse, all when none.
    static std::vector<QWidget*> buildCellsForItem(QWidget* context, const ItemHolders& holders, const ItemWithRelational& item,
                                                   const std::optional<QString>& warehouseId, bool conflictBadge = false);
    static QStringList headers();
    // Puts a row's cells into row `tableRow` of `table`, each in a holder with room at its sides.
    static void placeCells(QTableWidget* table, int tableRow, const std::vector<QWidget*>& cells);
    static QWidget* unitTag(const QString& text, const QColor& color);

    static void showItemDetail(QWidget* context, const ItemHolders& holders, const ItemWithRelational& item);
    static QCoro::Task<void> editItem(QWidget* context, ItemHolders holders, ItemWithRelational item,
                                      std::optional<UnitConversationWithUnit> conversion);
    static void adjustStock(QWidget* context, const ItemHolders& holders, const ItemModel& item);
    static QCoro::Task<void> deleteItem(QWidget* context, ItemHolders holders, ItemWithRelational item);
};

// The live stock of a product in one warehouse or in all (red below the minimum stock).
class ItemStockCell : public QWidget {
    Q_OBJECT
public:
    ItemStockCell(const QString& itemId, std::optional<QString> warehouseId, std::optional<double> minStock, QWidget* parent = nullptr);
    ~ItemStockCell() override;
    double value() const { return m_value; }
    QLabel* label() const { return m_label; }

private:
    void show(double value);
    QLabel* m_label;
    double m_value = 0;
    std::optional<double> m_min;
    std::unique_ptr<struct ItemStockWatch> m_watch;
};
