// The keyboard walk through the line grid: the tab order of the rows' cells, the cell that takes
// the focus after a pick or a dialog, and the row under the mouse.
#include "widgets/line_items/order_item_table.h"

#include "widgets/line_items/grid_pick_cell.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

void OrderItemTable::updateTabOrder()
{
    QWidget* previous = nullptr;
    for (GridRowWidget* w : m_rows) {
        for (QWidget* f : w->focusChain()) {
            if (previous)
                QWidget::setTabOrder(previous, f);
            previous = f;
        }
    }
    if (previous && m_addRow)
        QWidget::setTabOrder(previous, m_addRow);
}

std::vector<QWidget*> OrderItemTable::focusChain() const
{
    std::vector<QWidget*> out;
    for (GridRowWidget* w : m_rows) {
        const auto cells = w->focusChain();
        out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
}

void OrderItemTable::focusItemCell(int row, bool selectAll)
{
    GridRowWidget* w = rowWidget(row);
    if (!w || !w->itemCell())
        return;
    w->itemCell()->lineEdit()->setFocus(Qt::TabFocusReason);
    if (selectAll)
        w->itemCell()->lineEdit()->selectAll();
}

void OrderItemTable::focusQtyCell(int row, bool selectAll)
{
    GridRowWidget* w = rowWidget(row);
    if (!w || !w->qtyCell())
        return;
    w->qtyCell()->edit()->setFocus(Qt::TabFocusReason);
    if (selectAll)
        w->qtyCell()->edit()->selectAll();
}

void OrderItemTable::focusPriceCell(int row)
{
    if (GridRowWidget* w = rowWidget(row); w && w->priceCell())
        w->priceCell()->edit()->setFocus(Qt::TabFocusReason);
}

void OrderItemTable::focusCellAfterPrice(int row)
{
    GridRowWidget* w = rowWidget(row);
    if (!w)
        return;
    if (w->discPctCell() && m_state->discountsEnabled(row))
        w->discPctCell()->edit()->setFocus(Qt::TabFocusReason);
    else
        focusTaxCell(row);
}

void OrderItemTable::focusTaxCell(int row)
{
    GridRowWidget* w = rowWidget(row);
    if (w && w->taxCell())
        w->taxCell()->lineEdit()->setFocus(Qt::TabFocusReason);
    else if (w && w->totalCell())
        w->totalCell()->edit()->setFocus(Qt::TabFocusReason);
}

void OrderItemTable::returnFocusAfterDialog(QWidget* focused, int row)
{
    // The editor's window is active again and a field of it has the focus, so that its keys
    // (Ctrl+S among them) work at once: the field that had it, else the row's quantity.
    if (QWidget* win = window(); win && !win->isActiveWindow())
        win->activateWindow();
    QWidget* target = focused && focused->isVisible() && window()->isAncestorOf(focused) ? focused : nullptr;
    if (!target)
        if (GridRowWidget* w = rowWidget(row); w && w->qtyCell())
            target = w->qtyCell()->edit();
    if (target && QApplication::focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

void OrderItemTable::setHoveredRow(std::optional<int> row)
{
    if (m_hovered == row)
        return;
    if (GridRowWidget* w = m_hovered ? rowWidget(*m_hovered) : nullptr)
        w->setHovered(false);
    m_hovered = row;
    if (GridRowWidget* w = m_hovered ? rowWidget(*m_hovered) : nullptr)
        w->setHovered(true);
}
