#pragma once

#include "cubit/stock_transaction/item_stock_figures.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "screens/items/items_support.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;

// A figure card of the item detail: title over value, with an accent bar.
class ItemSummaryCard : public QWidget {
    Q_OBJECT
public:
    ItemSummaryCard(const QString& title, const QString& value, std::optional<QColor> valueColor = std::nullopt, QWidget* parent = nullptr);
    void setValue(const QString& value, std::optional<QColor> color = std::nullopt);
    QLabel* valueLabel() const { return m_value; }

private:
    QLabel* m_value;
};

// The desktop item detail panel: code, stock in hand and its value, and the item's latest stock
// movements (a click on a stock adjustment opens it for change or deletion).
class ItemDetailScreenDesktop : public QWidget {
    Q_OBJECT
public:
    ItemDetailScreenDesktop(ItemWithRelational item, ItemHolders holders, QWidget* parent = nullptr);
    ~ItemDetailScreenDesktop() override;

    double availableQuantity() const { return m_figures.available; }
    double stockValue() const { return m_figures.value; }
    void reload();

private:
    void render();
    void renderPage();
    void refreshFigures();
    void rowAction(int row);

    ItemWithRelational m_item;
    ItemHolders m_h;
    ItemStockFigures m_figures;
    int m_page = 0;
    ItemSummaryCard* m_inStock;
    ItemSummaryCard* m_valueCard;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
};
