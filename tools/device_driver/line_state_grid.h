#pragma once

// A document editor's line grid over a line state with no widgets over it, as the driver's editor
// commands hand it to the editor's state holder (what the phone section and the desktop adapter
// do for their widgets), the state's lines as the holder takes them, and a row as the driver prints it.

#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "utils/amounts/amount_text.h"

#include <nlohmann/json.hpp>

#include <iterator>

namespace line_state_grid {

// The state's lines as the editor's rowsChanged takes them, moved over (as the editor's own faces
// hand them).
inline QList<DocumentLine> editorLines(std::vector<DocumentLine>&& lines)
{
    return QList<DocumentLine>(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

// Row `i` of the state as the driver prints it: the row's texts, and its figures with two decimals.
inline nlohmann::ordered_json rowTexts(const OrderItemTableState& state, int i)
{
    using Json = nlohmann::ordered_json;
    const GridRow& r = state.row(i);
    const LineMoney money = state.arithmetic(i).figures(r.line);
    const auto orNull = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); };
    Json j;
    j["itemId"] = orNull(r.selectedItem ? std::optional<QString>(r.selectedItem->item.item.id) : std::nullopt);
    j["itemName"] = r.itemName.toStdString();
    j["qty"] = r.line.qty.toStdString();
    j["unitId"] = orNull(r.meta.unit);
    j["price"] = r.line.price.toStdString();
    j["discPct"] = r.line.discPct.toStdString();
    j["discAmt"] = r.line.discAmt.toStdString();
    j["taxGroupId"] = orNull(r.meta.taxGroup ? r.meta.taxGroup->id : std::nullopt);
    j["taxPct"] = r.line.taxPct.toStdString();
    j["taxAmt"] = r.line.taxAmt.toStdString();
    j["lineSubtotal"] = amounts::fixed2(money.subTotal.rupees()).toStdString();
    j["taxableAmt"] = amounts::fixed2(money.taxable.rupees()).toStdString();
    j["lineTotal"] = amounts::fixed2(money.total.rupees()).toStdString();
    return j;
}

// The sale editor's questions (`Grid` or a grid that asks more) answered by the state; it holds
// no typed names to create.
template <typename Grid = SaleEditorGrid>
class StateGrid : public Grid {
public:
    explicit StateGrid(OrderItemTableState& state) : m_state(state) {}

    std::vector<NewItemRequest> getNewItemsToCreate() const override { return {}; }
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override { return m_state.getSelectedBatches(); }
    QCoro::Task<QStringList> validateBatchQuantities() override
    {
        QCoro::Task<QStringList> checking = m_state.validateBatchQuantities();
        QStringList problems = co_await std::move(checking);
        co_return problems;
    }
    QStringList rowsTakingNoBatch() const override { return m_state.rowsTakingNoBatch(); }
    // The answer the description gives to "Pick batches" or "Save without" (default: pick them).
    void answerSaveWithoutBatches(bool without) { m_saveWithoutBatches = without; }
    QCoro::Task<bool> saveWithoutBatches(QStringList) override { co_return m_saveWithoutBatches; }
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override { m_state.setPersistedBatchesForRow(row, batches); }
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override { m_state.updateItemSelection(row, candidate); }
    void updateItemQuantity(int row, const QString& quantity) override { m_state.updateItemQuantity(row, quantity); }
    void addNewRow() override { m_state.addNewRow(); }
    void clearRows() override {}
    void setInterState(bool interState, bool reevaluateLoaded) override { m_state.setInterState(interState, reevaluateLoaded); }

protected:
    OrderItemTableState& m_state;
    bool m_saveWithoutBatches = false;
};

} // namespace line_state_grid
