#pragma once

#include "widgets/document_editor/line_state_grid.h"

class LineGridAdapter;

// The purchase editor's view of the desktop line grid the screen shows: the grid's line state
// answers, and an emptied grid is the adapter's fresh table.
class PurchaseGridBridge : public PurchaseLineStateGrid {
public:
    explicit PurchaseGridBridge(LineGridAdapter& adapter)
        : m_adapter(adapter)
    {
    }

    void clearRows() override;
    void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                        const std::vector<std::optional<BatchModel>>& createdBatches) override;

protected:
    OrderItemTableState* lineState() const override;
    QWidget* questionContext() const override;

private:
    LineGridAdapter& m_adapter;
};
