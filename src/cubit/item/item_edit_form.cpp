/*
 * Keeps what an item form has chosen beyond its text fields, such as category, units, tax group,
 * warehouse and date, and turns it with the typed texts into an ItemFormState to save. For an
 * existing item, startTexts fills the fields and loadStored adds stock, batches and wholesale
 * prices; until that succeeds, the form counts its batches as not loaded. state() gathers
 * everything and submit() hands it to the item holder. categories() and warehouses() do more than
 * list choices: they can also change the chosen id.
 */
#include "cubit/item/item_edit_form.h"

#include "cubit/category/category_cubit.h"
#include "cubit/holder_support.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/tables/categories_table.h"
#include "mixins/permission_mixin.h"
#include "services/line_items/tax_group_kinds.h"
#include "session/session_manager.h"
#include "utils/amounts/editable_amount.h"
#include "utils/decimal_text.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <exception>

namespace {

// An unset value becomes empty text, so the field does not show a 0 that nobody entered.
QString amountOrEmpty(const std::optional<double>& v) { return v ? amounts::editableAmount(*v) : QString(); }
QString quantityOrEmpty(const std::optional<double>& v) { return v ? amounts::fmtQty(*v) : QString(); }

using holder_support::errorText;

} // namespace

// Rights are settled for both kinds of form; the rest applies to an existing item only. The stock
// side is not read here but in loadStored, which has to run before an edit can be saved.
ItemEditForm::ItemEditForm(ItemHolders holders, std::optional<ItemWithRelational> existing,
                           std::optional<UnitConversationWithUnit> conversion, QString screen)
    : m_h(std::move(holders))
    , m_existing(std::move(existing))
    , m_screen(std::move(screen))
    , m_asOf(QDateTime::currentDateTime())
{
    m_mayCreateBatch = PermissionMixin::hasRightFor(QStringLiteral("create_batch"));
    m_mayEditBatch = isEdit() && PermissionMixin::hasRightFor(QStringLiteral("edit_batch"));
    // On a new item the batch rows exist only in the form, so removing one needs no right.
    m_mayDeleteBatch = isEdit() ? PermissionMixin::hasRightFor(QStringLiteral("delete_batch")) : true;
    if (!m_existing)
        return;
    const ItemModel& it = m_existing->item;
    m_categoryId = it.categoryId;
    m_itemType = it.itemType.value_or(1);
    m_taxGroupId = it.taxGroupId;
    // The id alone is not enough: without the unit's row there is no name to show, and the unit
    // stays unset. A conversion counts only on top of a primary unit.
    if (it.unitId && m_existing->unit) {
        m_unit.primaryUnitId = it.unitId;
        m_unit.primaryUnitName = m_existing->unit->name;
        if (conversion) {
            m_unit.secondaryUnitId = conversion->unit.id;
            m_unit.secondaryUnitName = conversion->unit.name;
            m_unit.conversionId = conversion->conversation.id;
            m_unit.rate = conversion->conversation.conversationRate;
        }
    }
    // Nothing is saved until the stored batches are in the form: a save replaces them.
    m_batchesLoaded = false;
}

ItemEditForm::Texts ItemEditForm::startTexts() const
{
    // The discount type is set before the early return, so a new item gets a valid choice too,
    // namely "fixed".
    Texts t;
    t.discountType = startsPercent() ? QStringLiteral("percent") : QStringLiteral("fixed");
    if (!m_existing)
        return t;
    const ItemModel& it = m_existing->item;
    t.name = it.name;
    t.code = it.serialNo.value_or(QString());
    t.hsn = it.hsnCode.value_or(QString());
    t.description = it.description.value_or(QString());
    // Amounts reload as money ("118.00"), or with every decimal they have, so showing one never
    // changes it; quantities as counted ("10", "2.5").
    t.salePrice = amounts::editableAmount(it.sellingPrice);
    t.purchasePrice = it.purchasePrice ? amounts::editableAmount(*it.purchasePrice) : QString();
    t.discount = amountOrEmpty(it.discountOnPrice);
    t.lowStock = quantityOrEmpty(it.minStock);
    return t;
}

bool ItemEditForm::startsPercent() const
{
    return m_existing && ItemFormState::storedDiscountType(m_existing->item.discountType.value_or(QString())) == QLatin1String("percent");
}

bool ItemEditForm::applyUnitResult(const QVariantMap& result)
{
    // The rules for units live in ItemFormState, so a temporary one is given m_unit, applies the
    // result and hands the changed unit back. The other fields of the temporary are not used.
    ItemFormState st;
    st.unit = m_unit;
    const bool named = st.applyUnitResult(result);
    m_unit = st.unit;
    return named;
}

QString ItemEditForm::unitSummary() const
{
    ItemFormState st;
    st.unit = m_unit;
    return st.unitSummary();
}

void ItemEditForm::addCategory(const QString& name)
{
    // Remembered so that categories() can select the new entry once the loaded list contains it.
    // It is set before the call, so a list that changes during the call can already be matched.
    m_pendingCategory = name;
    m_h.categories->addCategory(name);
}

// Selects the only warehouse, or the first one marked as default when there are several. With no
// default, or when the read fails, m_warehouseId stays as it is and the user has to choose.
void ItemEditForm::pickStartWarehouse()
{
    try {
        const auto company = SessionManager::getCompanyId().value_or(QString());
        const auto list = m_h.warehouses->companyWarehouses(company);
        if (list.size() == 1)
            m_warehouseId = list.front().id;
        else
            for (const auto& w : list)
                if (w.isDefault) {
                    m_warehouseId = w.id;
                    break;
                }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] %1 fetchWarehouseData error:").arg(m_screen) + errorText(e));
    }
}

void ItemEditForm::requestCategories() { m_h.categories->fetchCategories(); }

void ItemEditForm::requestTaxGroups() { m_h.taxGroups->fetchTaxGroups(); }

void ItemEditForm::requestWarehouses() { m_h.warehouses->getWarehouses(); }

// A service has no batches to show. The delete right counts only for an edit, because it is always
// true on a new item and would show the section to a user without any batch right.
bool ItemEditForm::showsBatches() const
{
    return !isService() && (m_mayCreateBatch || m_mayEditBatch || (isEdit() && m_mayDeleteBatch));
}

// Hides a row only when both warehouses are known and differ. With X chosen, batches of X and
// batches without a warehouse show while those of Y do not; with none chosen, every batch shows.
bool ItemEditForm::showsBatchOf(const std::optional<QString>& rowWarehouse) const
{
    return !rowWarehouse || rowWarehouse->isEmpty() || !m_warehouseId || rowWarehouse == m_warehouseId;
}

// Turns the holder's state into a list status and entries. It is not const because it may also
// select the category added last, so it should run again whenever the holder's state changes.
ItemEditForm::Choices ItemEditForm::categories()
{
    const auto& st = m_h.categories->state();
    if (std::holds_alternative<CategoryInitial>(st))
        return {ListStatus::initial, {}};
    if (std::holds_alternative<CategoryError>(st))
        return {ListStatus::failed, {}};
    const auto* loaded = std::get_if<CategoryLoaded>(&st);
    if (!loaded)
        return {ListStatus::pending, {}};
    Choices out;
    for (const auto& c : loaded->categories)
        if (c.id)
            out.entries.push_back({*c.id, c.name});
    if (m_pendingCategory) {
        // Matched by exact name, as addCategory gives no id back here. If the name is not in the
        // list yet, it stays pending for the next call; once found it is cleared, so a later
        // choice by the user is not overridden.
        for (const auto& c : loaded->categories)
            if (c.id && c.name == *m_pendingCategory) {
                m_categoryId = c.id;
                m_pendingCategory.reset();
                break;
            }
    }
    // The chosen category stays shown while a search hides it.
    if (m_categoryId && std::none_of(out.entries.begin(), out.entries.end(), [&](const Entry& e) { return e.id == *m_categoryId; })) {
        // The name that came with the item saves a read. It fits only while the item's own
        // category is still the chosen one.
        if (m_existing && m_existing->category && m_existing->category->id == m_categoryId)
            out.entries.push_back({*m_categoryId, m_existing->category->name});
        else
            try {
                // Reached when the user picked another category that the list does not contain
                // now. If this read fails, the entry is simply left out and m_categoryId is kept.
                for (const auto& c : m_h.categories->storedCategories(SessionManager::getCompanyId().value_or(QString())))
                    if (c.id == *m_categoryId)
                        out.entries.push_back({c.id, c.name});
            } catch (const std::exception&) {
            }
    }
    return out;
}

// Only the initial state is reported apart; any other state without loaded groups gives no
// entries.
ItemEditForm::Choices ItemEditForm::taxGroups() const
{
    const auto& st = m_h.taxGroups->state();
    if (std::holds_alternative<TaxGroupInitial>(st))
        return {ListStatus::initial, {}};
    Choices out;
    if (const auto* loaded = std::get_if<TaxGroupLoaded>(&st))
        for (const auto& g : loaded->taxGroups)
            if (g.id)
                out.entries.push_back({*g.id, g.name + QStringLiteral(" (") + realText(g.rate) + QStringLiteral("%)")});
    return out;
}

// Returns a position in the list that taxGroups() offers, or -1 when nothing fits or the groups
// are not loaded. Both methods skip groups without an id and keep the order, so the positions
// agree: in A, one without id, B, the index of B is 1. Change that filter in both places.
int ItemEditForm::taxGroupForTypedRate(const QString& text) const
{
    const auto* loaded = std::get_if<TaxGroupLoaded>(&m_h.taxGroups->state());
    if (!loaded)
        return -1;
    std::vector<TaxGroupModel> offered;
    for (const auto& g : loaded->taxGroups)
        if (g.id)
            offered.push_back(g);
    // A failed read is logged and the search goes on with no rates, instead of ending the input
    // with an error.
    std::vector<TaxRateModel> rates;
    try {
        rates = m_h.taxGroups->storedRates();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] tax rates not read: ") + errorText(e));
    }
    // An item's own group is charged within the state (documents to other states take its IGST twin).
    const auto group = TaxGroupKinds(offered, rates).forTypedRate(text, false);
    // The test of group in the loop condition lets an unmatched rate fall through to -1.
    for (size_t i = 0; group && i < offered.size(); ++i)
        if (offered[i].id == group->id)
            return int(i);
    return -1;
}

// Reports the choices and settles m_warehouseId where the choice is clear. The changed flag tells
// the caller that what depends on the warehouse may need a refresh.
ItemEditForm::Warehouses ItemEditForm::warehouses()
{
    const auto& st = m_h.warehouses->state();
    Warehouses out;
    if (std::holds_alternative<WarehouseInitial>(st)) {
        out.status = ListStatus::initial;
        return out;
    }
    if (std::holds_alternative<WarehouseFailure>(st)) {
        out.status = ListStatus::failed;
        return out;
    }
    const auto* loaded = std::get_if<WarehouseLoaded>(&st);
    if (!loaded) {
        out.status = ListStatus::pending;
        return out;
    }
    // A single warehouse leaves nothing to choose, so its name is given as fixed text and no
    // entries are listed.
    if (loaded->warehouses.size() == 1) {
        out.fixedName = loaded->warehouses.front().name;
        // Compared before the assignment below; the other way round it would always be false.
        out.changed = m_warehouseId != loaded->warehouses.front().id;
        m_warehouseId = loaded->warehouses.front().id;
        return out;
    }
    for (const auto& w : loaded->warehouses)
        out.entries.push_back({w.id, w.name});
    // An edit without a known warehouse falls back to the first one. A new item stays unset, so
    // the user makes the choice.
    if (isEdit() && !m_warehouseId && !loaded->warehouses.empty())
        m_warehouseId = loaded->warehouses.front().id;
    out.changed = true;
    return out;
}

// Reads stock and batches in one step and wholesale prices in another, so a failure of the second
// does not block the first. What the form must show is returned; what a save needs later stays in
// m_opening, m_storedWholesale and m_batchesLoaded.
ItemEditForm::Stored ItemEditForm::loadStored()
{
    Stored out;
    if (!m_existing)
        return out;
    const QString itemId = m_existing->item.id;
    try {
        out.batches = m_h.items->storedBatches(itemId);
        m_opening = m_h.items->openingStock(itemId);
        if (m_opening) {
            double inBatches = 0;
            for (const auto& b : out.batches)
                inBatches += b.quantity;
            // The opening movement includes the batches, so the field shows only the remainder: 10
            // with 4 in batches gives 6, and 10 with 14 gives 0, shown as empty. editedOpening in
            // the item holder repeats this formula to see what the user changed, so the two must
            // stay alike.
            const double rest = std::max(0.0, m_opening->stockTransaction.quantity - inBatches);
            out.openingStock = rest == 0 ? QString() : amounts::fmtQty(rest);
            out.pricePerUnit = amounts::editableAmount(m_opening->stockTransaction.pricePerUnit);
            if (m_opening->stockTransaction.transactionDate) {
                m_asOf = *m_opening->stockTransaction.transactionDate;
                out.asOfRead = true;
            }
            // Replaces an earlier choice, so the form opens on the warehouse that holds the
            // opening stock, or on none if that row is not found.
            m_warehouseId = m_opening->warehouse ? std::optional<QString>(m_opening->warehouse->id) : std::nullopt;
        }
        out.stockRead = true;
        // Set last, after both reads have passed, so a partial read never counts as loaded.
        m_batchesLoaded = true;
    } catch (const std::exception& e) {
        // The form stays unsavable: a save now would delete the batches it could not read.
        m_opening.reset();
        out.batches.clear();
        m_batchesFailed = true;
        loggerDavuveZaz().error(QStringLiteral("[Item] Edit%1 _fetchStockAndBatches error:").arg(m_screen) + errorText(e));
    }
    try {
        m_storedWholesale = m_h.items->wholesalePrices(itemId);
    } catch (const std::exception& e) {
        // With no stored rows known, updateItem finds none to remove.
        m_storedWholesale.clear();
        loggerDavuveZaz().error(QStringLiteral("[Item] Edit%1 _fetchWholesalePrices error:").arg(m_screen) + errorText(e));
    }
    out.wholesale = m_storedWholesale;
    return out;
}

// Takes a snapshot and changes nothing in the form, so it can be called as often as needed, for
// instance to check the input before submit.
ItemFormState ItemEditForm::state(const Texts& typed, std::vector<ItemFormWholesaleInput> wholesale, std::vector<ItemFormBatchInput> batches) const
{
    ItemFormState st;
    st.edit = isEdit();
    st.itemType = m_itemType;
    st.name = typed.name;
    st.code = typed.code;
    st.hsn = typed.hsn;
    st.description = typed.description;
    st.salePrice = typed.salePrice;
    st.purchasePrice = typed.purchasePrice;
    st.discount = typed.discount;
    st.discountType = typed.discountType;
    st.openingStock = typed.openingStock;
    st.lowStock = typed.lowStock;
    st.pricePerUnit = typed.pricePerUnit;
    st.asOf = m_asOf;
    st.unit = m_unit;
    st.categoryId = m_categoryId;
    st.taxGroupId = m_taxGroupId;
    st.warehouseId = m_warehouseId;
    st.wholesale = std::move(wholesale);
    st.batches = std::move(batches);
    // Goes along so that an empty batch list can be told from one that was never read.
    st.batchesLoaded = m_batchesLoaded;
    return st;
}

QString ItemEditForm::saveRight() const { return isEdit() ? QStringLiteral("edit_item") : QStringLiteral("add_item"); }

// The returned task is not awaited; the outcome arrives as ItemSaved or ItemSaveError from the
// item holder. An edit also passes the stored wholesale rows and opening stock, against which
// updateItem compares the form.
void ItemEditForm::submit(const ItemFormState& state)
{
    if (isEdit())
        m_h.items->updateItem(m_existing->item.id, state.build(), m_storedWholesale, m_opening);
    else
        m_h.items->saveItem(state.build());
}
