#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "widgets/document_editor/no_batch_question.h"

#include <QList>
#include <QPointer>

#include <optional>
#include <vector>

// The editor's list of a line grid's lines, and back.
namespace line_rows {

// The lines are moved over (a grid's rows are built for the call).
QList<DocumentLine> toList(std::vector<DocumentLine> lines);
std::vector<DocumentLine> toVector(const QList<DocumentLine>& lines);

} // namespace line_rows

// The editor's questions of its line grid (Grid: the sale or the purchase editor's view) answered
// from the grid's line state, whichever face shows it (the desktop table or the phone cards). A
// face says where its state is, redraws a row whose batches were set from outside, and empties
// itself its own way; without a state the questions find nothing.
template <typename Grid>
class LineStateGrid : public Grid {
public:
    std::vector<NewItemRequest> getNewItemsToCreate() const override
    {
        const OrderItemTableState* state = lineState();
        return state ? state->getNewItemsToCreate() : std::vector<NewItemRequest>{};
    }
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override
    {
        const OrderItemTableState* state = lineState();
        return state ? state->getSelectedBatches() : std::vector<std::vector<BatchModel>>{};
    }
    QCoro::Task<QStringList> validateBatchQuantities() override
    {
        QPointer<OrderItemTableState> state(lineState());
        if (!state)
            co_return QStringList{};
        QCoro::Task<QStringList> checking = state->validateBatchQuantities();
        QStringList problems = co_await std::move(checking);
        co_return problems;
    }
    QStringList rowsTakingNoBatch() const override
    {
        const OrderItemTableState* state = lineState();
        return state ? state->rowsTakingNoBatch() : QStringList{};
    }
    QCoro::Task<bool> saveWithoutBatches(QStringList itemNames) override
    {
        QCoro::Task<bool> asking = no_batch_question::ask(questionContext(), std::move(itemNames));
        const bool without = co_await std::move(asking);
        co_return without;
    }
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override
    {
        if (OrderItemTableState* state = lineState()) {
            state->setPersistedBatchesForRow(row, batches);
            redrawRow(row);
        }
    }
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override
    {
        if (OrderItemTableState* state = lineState())
            state->updateItemSelection(row, candidate);
    }
    void updateItemQuantity(int row, const QString& quantity) override
    {
        if (OrderItemTableState* state = lineState())
            state->updateItemQuantity(row, quantity);
    }
    void addNewRow() override
    {
        if (OrderItemTableState* state = lineState())
            state->addNewRow();
    }
    void setInterState(bool interState, bool reevaluateLoaded) override
    {
        if (OrderItemTableState* state = lineState())
            state->setInterState(interState, reevaluateLoaded);
    }

protected:
    // The state the face shows now (an emptied grid may have a new one), or none.
    virtual OrderItemTableState* lineState() const = 0;
    // A row changed without an edit of its own (its stored batches were set): the face redraws it.
    virtual void redrawRow(int) {}
    // The widget the face's questions are shown over.
    virtual QWidget* questionContext() const = 0;
};

// The purchase editor's line grid over a line state: the batches drafted on bill rows as well.
class PurchaseLineStateGrid : public LineStateGrid<PurchaseEditorGrid> {
public:
    std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const override
    {
        const OrderItemTableState* state = lineState();
        return state ? state->getCreatedBatchPerRow() : std::vector<std::optional<BatchModel>>{};
    }

protected:
    // Hands the loaded rows and their drafted batches to the state; false without one.
    bool loadRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                  const std::vector<std::optional<BatchModel>>& createdBatches)
    {
        OrderItemTableState* state = lineState();
        if (!state)
            return false;
        state->setInitialItems(line_rows::toVector(rows), itemIds, createdBatches);
        return true;
    }
};
