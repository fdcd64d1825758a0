#pragma once

#include "cubit/order_item_table/order_item_table_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GridRowWidget;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The keyboard-first line grid of the desktop sale and purchase editors: a grouped header, one
// row per document line (item, quantity, unit, price, discount, tax, total, description and the
// configured read-only columns) and a totals row with "Add Row". It shows the grid state and
// forwards every edit to it; the editor reaches the state through state() and receives the row
// data after every change through setOnChanged. Enter moves item -> quantity -> unit -> price ->
// discount -> tax -> next row; Tab walks the same order.
class OrderItemTable : public QWidget {
    Q_OBJECT
public:
    // Opens the item form for a row; completes with the id of the item created, or none.
    using AddNewItemHandler = std::function<QCoro::Task<std::optional<QString>>()>;

    // `enabledColumnKeys`: the enabled keys of the invoice column configuration, in order.
    explicit OrderItemTable(OrderItemTableParams params, std::vector<QString> enabledColumnKeys = {}, QWidget* parent = nullptr,
                            std::shared_ptr<ItemCubit> itemCubit = {}, std::unique_ptr<TaxGroupCubit> taxGroupCubit = {});
    ~OrderItemTable() override;

    OrderItemTableState* state() const { return m_state.get(); }
    void setOnChanged(OrderItemTableState::RowsChanged onChanged) { m_state->setOnChanged(std::move(onChanged)); }
    // Offers "Add New Item" in the item cells.
    void setAddNewItemHandler(AddNewItemHandler handler);
    const AddNewItemHandler& addNewItemHandler() const { return m_addNewItem; }
    void setColumnKeys(std::vector<QString> enabledColumnKeys);
    const std::vector<QString>& shownKeys() const { return m_keys; }
    double itemWidth() const { return m_itemWidth; }

    int rowWidgetCount() const { return int(m_rows.size()); }
    GridRowWidget* rowWidget(int row) const;
    // The cells that Tab visits, row by row.
    std::vector<QWidget*> focusChain() const;
    QPushButton* addRowButton() const { return m_addRow; }
    // Keyboard focus moves used by the cells.
    void focusItemCell(int row, bool selectAll = false);
    void focusQtyCell(int row, bool selectAll = false);
    void focusPriceCell(int row);
    void focusCellAfterPrice(int row);
    void focusTaxCell(int row);
    // Rows hovered by the pointer show their delete control.
    void setHoveredRow(std::optional<int> row);
    std::optional<int> hoveredRow() const { return m_hovered; }

    QCoro::Task<void> showBatchSelectionDialog(int row);
    QCoro::Task<void> showBatchCreationDialog(int row);
    QCoro::Task<void> handleAddNewItem(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader();
    void rebuildAllRows();
    void relayoutRows();
    void renumberFrom(int row);
    void updateTabOrder();
    void refreshTotals();
    void updateWidths();
    void retranslateUi();
    QWidget* makeTotalsRow();
    void returnFocusAfterDialog(QWidget* focused, int row);

    std::unique_ptr<OrderItemTableState> m_state;
    std::vector<QString> m_enabledKeys;
    std::vector<QString> m_keys;
    double m_itemWidth = 150;
    std::vector<GridRowWidget*> m_rows;
    std::vector<QWidget*> m_dateRows;
    std::optional<int> m_hovered;
    AddNewItemHandler m_addNewItem;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_totals = nullptr;
    QPushButton* m_addRow = nullptr;
    QPushButton* m_addItemToday = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_qtySum = nullptr;
    QLabel* m_discSum = nullptr;
    QLabel* m_taxSum = nullptr;
    QLabel* m_totalSum = nullptr;
    bool m_tabOrderPending = false;
    bool m_heightPending = false;
};
