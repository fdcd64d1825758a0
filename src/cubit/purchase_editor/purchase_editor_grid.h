#pragma once

#include "cubit/sale_editor/sale_editor_grid.h"

#include <optional>

// What the purchase editor asks of its line grid beyond the sale editor's questions: the batches
// drafted on bill rows, and loaded rows handed over together with the batch each arrived in.
class PurchaseEditorGrid : public SaleEditorGrid {
public:
    // One entry per row: the row's drafted batch with its item id set, or none.
    virtual std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const = 0;
    // Shows the loaded rows; `createdBatches` (one per row, may be shorter) become the rows'
    // drafted batches.
    virtual void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                                const std::vector<std::optional<BatchModel>>& createdBatches) = 0;
};
