#pragma once

#include "cubit/order_item_table/order_item_table_state.h"
#include "widgets/line_items/grid_pick_cell.h"

#include <QWidget>

#include <map>

class ItemTableInputField;
class OrderItemTable;
class QLabel;
class QToolButton;

// One row of the line grid: its cells in the shown column order, bound to row `index` of the grid
// state. refresh() pulls the row's texts and maps from the state; the cells' edits go to the state.
class GridRowWidget : public QWidget {
    Q_OBJECT
public:
    GridRowWidget(OrderItemTable* table, int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    void refresh();
    void refreshChoices();
    void refreshTaxGroups();
    void applyWidths();
    void setHovered(bool hovered);

    // Cells, by column (nullptr when the column is not shown).
    GridPickCell* itemCell() const { return m_item; }
    ItemTableInputField* qtyCell() const { return m_qty; }
    GridPickCell* unitCell() const { return m_unit; }
    ItemTableInputField* priceCell() const { return m_price; }
    ItemTableInputField* discPctCell() const { return m_discPct; }
    ItemTableInputField* discAmtCell() const { return m_discAmt; }
    GridPickCell* taxCell() const { return m_tax; }
    ItemTableInputField* taxAmtCell() const { return m_taxAmt; }
    ItemTableInputField* totalCell() const { return m_total; }
    ItemTableInputField* descriptionCell() const { return m_description; }
    QToolButton* deleteButton() const { return m_delete; }
    QLabel* unitPlaceholder() const { return m_unitDash; }
    // The widgets that take part in keyboard traversal, in traversal order.
    std::vector<QWidget*> focusChain() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* makeCell(const QString& key);
    QWidget* makeItemCell();
    QWidget* makeUnitCell();
    QWidget* makeTaxCell();
    ItemTableInputField* makeInput(std::function<void(const QString&)> onEdit);
    void refreshBatchControl();
    QToolButton* batchButton();
    void selectTaxGroup();
    QString readOnlyValue(const QString& key) const;
    OrderItemTableState* state() const;

    OrderItemTable* m_table;
    int m_index;
    std::map<QString, QWidget*> m_cells;
    QLabel* m_number = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_deletedMark = nullptr;
    GridPickCell* m_item = nullptr;
    ItemTableInputField* m_qty = nullptr;
    QWidget* m_unitHost = nullptr;
    QToolButton* m_batch = nullptr;
    GridPickCell* m_unit = nullptr;
    QLabel* m_unitDash = nullptr;
    ItemTableInputField* m_price = nullptr;
    ItemTableInputField* m_mrp = nullptr;
    ItemTableInputField* m_discPct = nullptr;
    ItemTableInputField* m_discAmt = nullptr;
    GridPickCell* m_tax = nullptr;
    ItemTableInputField* m_taxAmt = nullptr;
    ItemTableInputField* m_total = nullptr;
    ItemTableInputField* m_description = nullptr;
    std::map<QString, QLabel*> m_readOnly;
    std::vector<UnitModel> m_shownUnits;
    std::vector<QString> m_itemIds;
    std::vector<TaxGroupModel> m_shownGroups;
    bool m_refreshing = false;
};
