// The batches of the grid's rows: picking stored batches, creating one, and checking the picked
// quantities against stock.
#include "cubit/order_item_table/order_item_table_state.h"
#include "models/stored_codes.h"

#include "cubit/item/item_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "models/batch_rule.h"
#include "utils/amounts/amount_text.h"

#include <QDebug>

#include <map>
#include <set>

using amounts::fixed2;
using amounts::fmtQty;
using amounts::parseAmount;
using amounts::shortestReal;

namespace {

// Lives as long as the program, so selectedBatchesOf can return a reference to it for a row
// without an entry.
const std::vector<BatchModel> kNoBatches;

// A batch listed twice counts with both quantities: 2 and 3 under one id give 5.
std::map<QString, double> sumById(const std::vector<BatchModel>& batches)
{
    std::map<QString, double> out;
    for (const auto& b : batches)
        out[b.id] += b.quantity;
    return out;
}

} // namespace

// The batch lists may be shorter than the rows, so a row past their end reads as having no
// batches. The reference is good only until the lists are padded, inserted into or erased from.
const std::vector<BatchModel>& OrderItemTableState::selectedBatchesOf(int row) const
{
    return row >= 0 && row < int(m_selectedBatches.size()) ? m_selectedBatches[size_t(row)] : kNoBatches;
}

std::optional<BatchModel> OrderItemTableState::createdBatchOf(int row) const
{
    return row >= 0 && row < int(m_createdBatches.size()) ? m_createdBatches[size_t(row)] : std::nullopt;
}

bool OrderItemTableState::batchPickMode(int row) const
{
    return m_params.enableBatchSelection && hasItem(row);
}

// Picking wins over creating: with batch selection enabled, a row that has an item is in pick mode
// whatever the create and edit options say.
bool OrderItemTableState::batchCreateMode(int row) const
{
    return !batchPickMode(row) && !m_params.isSale && (m_params.canCreateBatch || m_params.canEditBatch) && hasItem(row);
}

// Tells on which documents the quantities saved with the document are added to the stock read from
// the store: sale bills and return notes that are not sales. The picker and
// validateBatchQuantities both ask here, so that the picker does not offer an amount by one rule
// and the check judge it by another.
bool OrderItemTableState::inflatePersisted() const
{
    return (m_params.isSale && m_params.type == DocumentType::bill) || (!m_params.isSale && m_params.type == DocumentType::returnNote);
}

// The batches go into two lists: the selected ones follow later picks and edits, while the
// persisted ones keep what was saved. The row may not exist yet, in which case the lists are
// padded for it and no signal is sent.
void OrderItemTableState::setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches)
{
    if (row < 0)
        return;
    padBatches(row + 1);
    m_selectedBatches[size_t(row)] = batches;
    m_persistedBatches[size_t(row)] = batches;
    if (validRow(row))
        emit rowUpdated(row);
}

// Only a single picked batch can follow the typed quantity, since with several it is not known
// which one changed. Text that is not a number leaves the batch as it was. The row must not be
// negative; qtyEdited checks that first.
void OrderItemTableState::syncSelectedBatchQuantity(int row, const QString& text)
{
    if (row >= int(m_selectedBatches.size()) || m_selectedBatches[size_t(row)].size() != 1)
        return;
    const auto q = amounts::readNumber(text);
    if (!q)
        return;
    BatchModel::Patch p;
    p.quantity = *q;
    m_selectedBatches[size_t(row)][0] = m_selectedBatches[size_t(row)][0].copyWith(p);
}

QCoro::Task<BatchPickOffer> OrderItemTableState::prepareBatchPick(int row)
{
    BatchPickOffer offer;
    if (!hasItem(row)) {
        offer.error = QStringLiteral("Please select an item first");
        co_return offer;
    }
    if (!m_itemCubit) {
        offer.error = QStringLiteral("No batches available for this item");
        co_return offer;
    }
    // The grid may be destroyed while the batches are read, so what the read needs is copied into
    // locals, and the local cubit pointer keeps the holder alive.
    QPointer<OrderItemTableState> self(this);
    const QString itemId = m_rows[size_t(row)].selectedItem->item.item.id;
    const std::optional<QString> warehouseId = m_params.warehouse ? std::optional<QString>(m_params.warehouse->id) : std::nullopt;
    std::shared_ptr<ItemCubit> cubit = m_itemCubit;
    const std::vector<BatchModel> stored = co_await cubit->getBatchesForItem(itemId, warehouseId);
    // self is tested first because validRow reads members of the grid, which may be gone.
    if (!self || !validRow(row)) {
        offer.error = QStringLiteral("No batches available for this item");
        co_return offer;
    }
    if (stored.empty()) {
        offer.error = QStringLiteral("No batches available for this item");
        co_return offer;
    }
    std::map<QString, double> saved;
    if (inflatePersisted() && row < int(m_persistedBatches.size()))
        saved = sumById(m_persistedBatches[size_t(row)]);
    // Ids of the batches that other rows with the same item have picked; this row's own picks stay
    // on offer.
    std::set<QString> taken;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (i == row || !m_rows[size_t(i)].selectedItem || m_rows[size_t(i)].selectedItem->item.item.id != itemId)
            continue;
        for (const auto& b : selectedBatchesOf(i))
            taken.insert(b.id);
    }
    for (const auto& b : stored) {
        if (b.quantity > 0 && taken.count(b.id))
            continue;
        BatchModel::Patch p;
        // The saved quantity is put back for display: 5 in stock and 3 saved on this row are
        // offered as 8.
        p.quantity = b.quantity + (saved.count(b.id) ? saved[b.id] : 0.0);
        offer.available.push_back(b.copyWith(p));
    }
    qDebug().noquote() << "[OrderItemTable] Batch picker: dbBatches=" << stored.size() << " consumedByOtherRows=" << taken.size()
                       << " availableBatches=" << offer.available.size();
    if (offer.available.empty()) {
        offer.error = QStringLiteral("All batches for this item are already selected on other rows");
        co_return offer;
    }
    if (row < int(m_selectedBatches.size()))
        offer.preselected = m_selectedBatches[size_t(row)];
    offer.allowExceedAvailable = allowExceedAvailable();
    co_return offer;
}

// Makes the batch the row's only selection and fills the line from it. The row must be valid, and
// the caller reports the change, as only the row's own signal is sent here.
void OrderItemTableState::applyBatchToRow(int row, const BatchModel& batch)
{
    padBatches(row + 1);
    m_selectedBatches[size_t(row)] = {batch};
    GridRow& r = m_rows[size_t(row)];
    r.line.qty = fmtQty(batch.quantity);
    // The base price is set along with the shown price, because unitChosen works out a later unit
    // change from the base price.
    if (useBatchSalePrice() && batch.sellingPrice && *batch.sellingPrice > 0) {
        r.meta.basePrice = *batch.sellingPrice;
        r.line.price = fixed2(*batch.sellingPrice);
    }
    // Runs after the batch's price is set, so a wholesale price that applies to the new quantity
    // replaces it.
    if (m_params.isSale)
        qtyCalculate(row);
    recalculateDiscount(row);
    recalculateTax(row);
    if (!m_isBackCalculating)
        recalculateAmount(row);
    touch(row);
}

// The first pick fills the row itself and each further one gets a new row below it: three picks on
// row 2 end up on rows 2, 3 and 4.
std::optional<QString> OrderItemTableState::applyBatchPicks(int row, const std::vector<BatchModel>& picks)
{
    if (!validRow(row) || picks.empty())
        return std::nullopt;
    // A copy, because inserting rows below can move the rows in memory and leave a reference
    // dangling.
    const std::optional<ItemChoice> item = m_rows[size_t(row)].selectedItem;
    // The former value is put back afterwards instead of false, so a caller that already holds
    // notifications back keeps doing so. Row signals are still sent; only the change callback
    // waits, and it then runs once for the whole split.
    const bool previous = m_suppressNotify;
    m_suppressNotify = true;
    applyBatchToRow(row, picks.front());
    for (size_t k = 1; k < picks.size(); ++k) {
        const int at = row + int(k);
        insertEmptyRowAt(at);
        // Selecting the item sets quantity 1 and the item's own price, so the batch has to be
        // applied after it.
        if (item)
            updateItemSelection(at, *item);
        applyBatchToRow(at, picks[k]);
    }
    m_suppressNotify = previous;
    notifyChange();
    if (picks.size() == 1)
        return QStringLiteral("Selected 1 batch for this item");
    return QStringLiteral("Split into %1 rows by batch").arg(picks.size());
}

// Stores the batch for the row and takes over its quantity and cost price where they are above
// zero. With neither, the line keeps its figures and no change is reported, though the row is
// still redrawn.
void OrderItemTableState::applyCreatedBatch(int row, const BatchModel& batch)
{
    if (!validRow(row))
        return;
    padBatches(row + 1);
    m_createdBatches[size_t(row)] = batch;
    GridRow& r = m_rows[size_t(row)];
    bool changed = false;
    if (batch.quantity > 0) {
        r.line.qty = fmtQty(batch.quantity);
        changed = true;
    }
    if (batch.costPrice && *batch.costPrice > 0) {
        r.meta.basePrice = *batch.costPrice;
        r.line.price = fixed2(*batch.costPrice);
        changed = true;
    }
    if (changed) {
        recalculateDiscount(row);
        recalculateTax(row);
        if (!m_isBackCalculating)
            recalculateAmount(row);
    }
    touch(row);
    if (changed)
        notifyChange();
}

// A compact list without gaps: rows lacking a batch or an item id are skipped. The item id is
// taken from the row's present item, whatever the batch carried before.
std::vector<CreatedBatch> OrderItemTableState::getCreatedBatches() const
{
    std::vector<CreatedBatch> out;
    for (int i = 0; i < int(m_rows.size()) && i < int(m_createdBatches.size()); ++i) {
        const auto& b = m_createdBatches[size_t(i)];
        const auto& item = m_rows[size_t(i)].selectedItem;
        if (!b || !item || item->item.item.id.isEmpty())
            continue;
        BatchModel::Patch p;
        p.itemId = item->item.item.id;
        out.push_back({b->copyWith(p), item->item.item.id});
    }
    return out;
}

// One entry per row, so an index here is a row index. Unlike getCreatedBatches it keeps a batch
// whose row has no item id yet, with the batch's own itemId unchanged.
std::vector<std::optional<BatchModel>> OrderItemTableState::getCreatedBatchPerRow() const
{
    std::vector<std::optional<BatchModel>> out;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        std::optional<BatchModel> b = createdBatchOf(i);
        const auto& item = m_rows[size_t(i)].selectedItem;
        if (b && item && !item->item.item.id.isEmpty()) {
            BatchModel::Patch p;
            p.itemId = item->item.item.id;
            b = b->copyWith(p);
        }
        out.push_back(b);
    }
    return out;
}

// Gathers the picks per item from the rows, then reads each item's batches once and collects a
// message for each shortfall. An empty list means nothing was found short or no check applies.
QCoro::Task<QStringList> OrderItemTableState::validateBatchQuantities()
{
    QStringList messages;
    if (allowExceedAvailable() || !m_itemCubit)
        co_return messages;
    // After the first co_await no member is used any more, only these locals, so the grid may go
    // away during the reads. Keep it so, or guard the members as prepareBatchPick does.
    std::shared_ptr<ItemCubit> cubit = m_itemCubit;
    const std::optional<QString> warehouseId = m_params.warehouse ? std::optional<QString>(m_params.warehouse->id) : std::nullopt;
    // Copied up front: the rows may change while the batches are read. Every quantity goes into
    // the item's base unit by the row's unit, as the save's write counts it.
    struct ItemCheck {
        std::vector<batch_rule::Pick> picks;
        std::map<QString, double> givenBack; // base units the stored document gives back first
    };
    // The map sorts by id; this list keeps the items in row order, and the messages follow it.
    std::vector<QString> order;
    std::map<QString, ItemCheck> checks;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const auto& picks = selectedBatchesOf(i);
        const auto& item = m_rows[size_t(i)].selectedItem;
        if (picks.empty() || !item || item->item.item.id.isEmpty())
            continue;
        const QString itemId = item->item.item.id;
        if (!checks.count(itemId))
            order.push_back(itemId);
        ItemCheck& c = checks[itemId];
        // A row whose unit was not changed has no rate and counts as already being in the base
        // unit.
        const double rate = m_rows[size_t(i)].meta.convRate.value_or(1.0);
        const QString name = item->item.item.name.isEmpty() ? QStringLiteral("Item") : item->item.item.name;
        for (const auto& b : picks)
            c.picks.push_back({b.id, batch_rule::toBase(b.quantity, rate), b.batchNumber, name, rate > 0 ? rate : 1.0});
        if (inflatePersisted() && i < int(m_persistedBatches.size()))
            for (const auto& [id, q] : sumById(m_persistedBatches[size_t(i)]))
                c.givenBack[id] += batch_rule::toBase(q, rate);
    }
    for (const QString& itemId : order) {
        const ItemCheck& c = checks[itemId];
        const std::vector<BatchModel> stored = co_await cubit->getBatchesForItem(itemId, warehouseId);
        // What can be used is the stock plus what the document gives back: 10 stored and 4 given
        // back make 14.
        std::map<QString, double> held = c.givenBack;
        for (const auto& b : stored)
            held[b.id] += b.quantity;
        // In the unit of the row that picks the batch, as the save's write would refuse it.
        for (const WriteRefusal& refusal : batch_rule::shortfalls(c.picks, held))
            messages << refusal.text();
    }
    co_return messages;
}
