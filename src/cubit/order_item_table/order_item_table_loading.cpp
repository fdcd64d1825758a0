// Loading the grid: the items and tax groups to choose from, the lines of a stored document, and
// the warehouse, price-tax type and batch options it works under.
#include "cubit/order_item_table/order_item_table_state.h"

#include "cubit/item/item_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "utils/amounts/amount_text.h"
#include "utils/amounts/editable_amount.h"
#include "utils/decimal_text.h"

#include <QDebug>

#include <set>

using amounts::editableAmount;
using amounts::fixed2;
using amounts::fmtQty;
using amounts::parseAmount;
using amounts::shortestReal;

QCoro::Task<void> OrderItemTableState::fetchTaxGroups()
{
    if (!m_taxGroupCubit)
        co_return;
    // The holder's TaxGroupLoaded reaches the grid through the connection made in the constructor.
    TaxGroupCubit* cubit = m_taxGroupCubit.get();
    co_await cubit->fetchTaxGroups();
}

QCoro::Task<void> OrderItemTableState::loadItems(const QString& searchArg)
{
    // Copied before the first suspension: the caller's text may be gone afterwards.
    const QString search = searchArg;
    if (!m_params.warehouse || !m_itemCubit)
        co_return;
    QPointer<OrderItemTableState> self(this);
    std::shared_ptr<ItemCubit> cubit = m_itemCubit;
    const QString warehouseId = m_params.warehouse->id;
    const int generation = ++m_loadGeneration;
    // Arguments are named locals: temporaries inside a co_await expression are not safe with this compiler.
    std::vector<ItemChoice> own;
    const std::vector<QString> ownIds = m_initialItemIds;
    const int ownCount = int(ownIds.size());
    if (search.isEmpty() && ownCount > 0)
        own = co_await cubit->fetchItemsForOrderItemTable(ownCount, warehouseId, ownIds, 0);
    if (!self)
        co_return;
    std::optional<QString> searchText;
    if (!search.isEmpty())
        searchText = search;
    const std::vector<QString> noIds;
    std::vector<ItemChoice> page = co_await cubit->fetchItemsForOrderItemTable(20, warehouseId, noIds, 0, searchText);
    // A later load (another search) wins over this one.
    if (!self || generation != m_loadGeneration)
        co_return;
    std::set<QString> ids;
    for (const auto& c : page)
        ids.insert(c.item.item.id);
    for (auto& c : own)
        if (!ids.count(c.item.item.id))
            page.push_back(std::move(c));
    m_itemChoices = std::move(page);
    matchItemsWithChoices();
    emit choicesChanged();
}

void OrderItemTableState::attachChoice(GridRow& r, const ItemChoice& choice) const
{
    r.selectedItem = choice;
    r.meta.unitOptions = choice.units;
    r.meta.basePrice = basePriceOf(choice.item.item);
    r.meta.primaryUnitId = choice.item.item.unitId;
    if (r.meta.unit) {
        bool offered = false;
        for (const auto& u : r.meta.unitOptions)
            offered = offered || u.id == r.meta.unit;
        if (!offered)
            r.meta.unit.reset();
    }
}

void OrderItemTableState::matchItemsWithChoices()
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        GridRow& r = m_rows[size_t(i)];
        if (!r.meta.itemId || r.selectedItem)
            continue;
        for (const auto& c : m_itemChoices) {
            if (c.item.item.id == *r.meta.itemId) {
                attachChoice(r, c);
                emit rowUpdated(i);
                break;
            }
        }
    }
}

void OrderItemTableState::matchTaxGroup(GridRow& r, const QString& taxGroupId) const
{
    if (!m_taxGroups)
        return;
    for (const auto& g : *m_taxGroups) {
        if (g.id == taxGroupId) {
            r.meta.taxGroup = g;
            return;
        }
    }
}

void OrderItemTableState::matchTaxGroupsOfLoadedRows()
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        GridRow& r = m_rows[size_t(i)];
        const auto& id = r.meta.savedTaxGroupId;
        if (r.meta.taxGroup || !id || id->isEmpty())
            continue;
        matchTaxGroup(r, *id);
        if (r.meta.taxGroup)
            emit rowUpdated(i);
    }
}

void OrderItemTableState::setInitialItems(const std::vector<DocumentLine>& lines, std::vector<QString> itemIds,
                                          std::vector<std::optional<BatchModel>> createdBatches)
{
    if (lines.empty())
        return;
    m_initialItemIds = std::move(itemIds);
    const bool previous = m_suppressNotify;
    m_suppressNotify = true;
    const size_t n = lines.size();
    while (m_rows.size() < n + 1)
        m_rows.push_back(makeRow(false));
    for (size_t i = 0; i < n; ++i) {
        const DocumentLine& line = lines[i];
        GridRow& r = m_rows[i];
        // Stored figures read as typed ones: quantities as counted, amounts as money (a stored
        // line has no typed total).
        r.line.qty = fmtQty(line.quantity);
        r.line.price = editableAmount(line.pricePerUnit);
        r.line.discPct = editableAmount(line.discountPercentage);
        r.line.discAmt = editableAmount(line.discountAmount);
        r.line.taxPct = shortestDecimalText(line.taxPercentage);
        r.line.taxAmt = editableAmount(line.taxAmount.rupees());
        r.itemName = line.itemName;
        r.description = line.description;
        r.meta.savedTaxGroupId = line.taxGroupId;
        r.meta.id = line.id;
        r.meta.itemId = line.itemId;
        r.meta.itemDeleted = line.itemDeleted;
        r.meta.groupDate = line.groupDate;
        if (line.unitId)
            r.meta.unit = line.unitId;
        if (r.meta.itemId)
            r.selectedItem.reset();
        else
            r.typedItemName = r.itemName; // the name of an item still to be created
        if (i < createdBatches.size() && createdBatches[i]) {
            padBatches(int(i) + 1);
            m_createdBatches[i] = createdBatches[i];
        }
        r.meta.taxChoice = TaxGroupChoice::loaded;
        if (line.taxGroupId && !line.taxGroupId->isEmpty())
            matchTaxGroup(r, *line.taxGroupId);
        // A loaded line shows its total as a typed one would.
        refreshShownTotal(r);
    }
    GridRow& extra = m_rows[n];
    extra.line = LineTexts{};
    m_suppressNotify = previous;
    // Rows whose items have loaded already are matched now; the others when the choices arrive.
    matchItemsWithChoices();
    emit rowsReset();
    if (!m_itemChoices.empty() || !m_initialItemIds.empty())
        loadItems();
}

void OrderItemTableState::setWarehouse(std::optional<WarehouseModel> warehouse)
{
    const std::optional<QString> before = m_params.warehouse ? std::optional<QString>(m_params.warehouse->id) : std::nullopt;
    const std::optional<QString> after = warehouse ? std::optional<QString>(warehouse->id) : std::nullopt;
    m_params.warehouse = std::move(warehouse);
    if (before != after) {
        m_keepsBatches.clear();
        loadItems();
    }
}

void OrderItemTableState::setPriceTaxType(int priceTaxType)
{
    if (priceTaxType == m_params.priceTaxType)
        return;
    m_params.priceTaxType = priceTaxType;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        recalculateDiscount(i);
        recalculateTax(i);
        refreshShownTotal(m_rows[size_t(i)]);
    }
    emit rowsReset();
    notifyChange();
}

void OrderItemTableState::setBatchOptions(bool enableSelection, bool canCreate, bool canEdit)
{
    m_params.enableBatchSelection = enableSelection;
    m_params.canCreateBatch = canCreate;
    m_params.canEditBatch = canEdit;
    emit rowsReset();
}
