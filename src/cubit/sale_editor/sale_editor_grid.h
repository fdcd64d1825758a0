#pragma once

#include "repositories/item_repository.h"
#include "models/batch_model.h"
#include "models/document_line.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <vector>

// What a document editor asks of its line-item grid. The screen hands the editor's state holder
// an object of this kind that forwards to the grid it shows; tests hand their own. Row indexes
// are grid rows in grid order; an index beyond the rows is ignored.
class SaleEditorGrid {
public:
    virtual ~SaleEditorGrid() = default;

    // One request per row whose item picker holds a typed name that is not an item yet.
    virtual std::vector<NewItemRequest> getNewItemsToCreate() const = 0;
    // The picked batches per row (one list per row; empty when none was picked).
    virtual std::vector<std::vector<BatchModel>> getSelectedBatches() const = 0;
    // Texts of picks that exceed their batch's stock; empty when all is well.
    virtual QCoro::Task<QStringList> validateBatchQuantities() = 0;
    // The item names of rows that take no batch though their item keeps batches; none by default.
    virtual QStringList rowsTakingNoBatch() const { return {}; }
    // Asks the user about such rows ("Pick batches" or "Save without"): true to save them without
    // batches (the item's stock then moves and its batches do not). A grid that cannot ask says no.
    virtual QCoro::Task<bool> saveWithoutBatches(QStringList itemNames)
    {
        (void)itemNames;
        co_return false;
    }
    // Shows `batches` as picked (and already taken by the stored document) on that row.
    virtual void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) = 0;
    // Puts the item into the row (unit, quantity 1, price, tax group) and reports the rows.
    virtual void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) = 0;
    virtual void updateItemQuantity(int row, const QString& quantity) = 0;
    virtual void addNewRow() = 0;
    // Empties the grid for a new document (one blank row).
    virtual void clearRows() = 0;
    // The place of supply: true when it lies in another state than the company (IGST). Rows whose
    // group came from their item follow it; with `reevaluateLoaded` (the user chose another party)
    // stored lines do as well.
    virtual void setInterState(bool interState, bool reevaluateLoaded) = 0;
};
