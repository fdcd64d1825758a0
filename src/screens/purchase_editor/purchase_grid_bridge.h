#pragma once

#include "cubit/purchase_editor/purchase_editor_grid.h"

class LineGridAdapter;

// The purchase editor's view of the line grid the screen shows: the shared adapter's questions,
// and the batches drafted on bill rows read from the grid's own state.
class PurchaseGridBridge : public PurchaseEditorGrid {
public:
    explicit PurchaseGridBridge(LineGridAdapter& adapter)
        : m_adapter(adapter)
    {
    }

    QList<QVariantMap> getNewItemsToCreate() const override;
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override;
    QCoro::Task<QStringList> validateBatchQuantities() override;
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override;
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override;
    void updateItemQuantity(int row, const QString& quantity) override;
    void addNewRow() override;
    void clearRows() override;
    void setInterState(bool interState, bool reevaluateLoaded) override;
    std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const override;
    void setInitialRows(const QList<QVariantMap>& rows, const std::vector<QString>& itemIds,
                        const std::vector<std::optional<BatchModel>>& createdBatches) override;

private:
    LineGridAdapter& m_adapter;
};
