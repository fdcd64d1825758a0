#pragma once

#include "cubit/stock_transaction/item_stock_figures.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "screens/items/items_support.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class ItemSummaryCard;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class CircularProgressIndicator;

// The phone item detail, a full page: item code, prices, stock in hand and its value, and the
// item's stock movements, newest first, 20 at a time: scrolling near the end loads the next page.
// A tap on a movement runs the row action of the desktop detail; the XLSX button exports the
// item's stock information and hands the file on to share.
class ItemDetailScreenMobile : public QWidget {
    Q_OBJECT
public:
    ItemDetailScreenMobile(ItemWithRelational item, ItemHolders holders, QWidget* parent = nullptr);
    ~ItemDetailScreenMobile() override;

    // Pushes the page over `context`; completes once the page has left the stack.
    static QCoro::Task<void> open(QWidget* context, ItemWithRelational item, ItemHolders holders);

    double availableQuantity() const { return m_figures.available; }
    double stockValue() const { return m_figures.value; }
    int shownRows() const { return m_rowsShown; }
    ItemSummaryCard* inStockCard() const { return m_inStock; }
    QScrollArea* list() const { return m_scroll; }
    // The warehouse a movement's line names: for a transfer, the other warehouse of the transfer.
    static QString warehouseName(const StockTransactionModel& movement);
    void reload();
    void loadMoreIfNearEnd();
    void rowAction(int row);

private:
    void render();
    void refreshFigures();
    QCoro::Task<void> exportXlsx();

    ItemWithRelational m_item;
    ItemHolders m_h;
    ItemStockFigures m_figures;
    int m_rowsShown = 0;
    ItemSummaryCard* m_inStock;
    ItemSummaryCard* m_valueCard;
    QStackedWidget* m_body;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    QWidget* m_more;
};
