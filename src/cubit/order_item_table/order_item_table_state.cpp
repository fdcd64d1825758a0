/*
 * Holds the rows of the document line grid and turns edits into consistent figures. An edit writes
 * its text into the row, has the dependent figures recalculated, then goes through touch, which
 * refreshes the shown total and signals the row, and notifyChange, which hands the rebuilt lines
 * to the owner's callback. Items and tax groups arrive asynchronously, so rows may exist before
 * the data they refer to and are matched later. The batch lists run parallel to the rows by index,
 * and inserting or removing a row has to shift them too.
 */
#include "cubit/order_item_table/order_item_table_state.h"

#include "cubit/item/item_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "utils/amounts/amount_text.h"

#include <QDate>
#include <QDebug>
#include <QTimer>

#include <map>
#include <set>

using amounts::fixed2;
using amounts::fmtQty;
using amounts::parseAmount;
using amounts::shortestReal;

namespace {

// The rates stored from one unit to another, read through `conversions` (none without it).
OrderItemTableState::ConversionLookup storedConversions(std::shared_ptr<UnitConversationRepository> conversions)
{
    // The empty function is what unitFactor tests for before it looks anything up.
    if (!conversions)
        return {};
    // The lambda holds its own shared pointer, so the repository lives as long as the lookup does.
    return [conversions](const QString& primary, const QString& secondary) {
        std::vector<double> rates;
        for (const auto& c : conversions->getConversationsForUnits(primary, secondary))
            rates.push_back(c.conversationRate);
        return rates;
    };
}

// The component rates that tell an IGST group from a CGST + SGST one.
std::vector<TaxRateModel> lookUpTaxRates(const std::shared_ptr<TaxRateRepository>& taxRates)
{
    if (!taxRates)
        return {};
    // A failed read counts as no rates. This runs inside a slot, and Qt does not support
    // exceptions leaving one.
    try {
        return taxRates->getAll();
    } catch (const std::exception& e) {
        qDebug().noquote() << "[OrderItemTable] tax rates could not be read:" << e.what();
        return {};
    }
}

} // namespace

// The parts are moved into members, so the body must use the members, not the parts. Nothing is
// fetched here; start() does that once the connection is in place.
OrderItemTableState::OrderItemTableState(OrderItemTableParams params, Parts parts, QObject* parent)
    : QObject(parent)
    , m_params(std::move(params))
    , m_itemCubit(std::move(parts.items))
    , m_taxGroupCubit(std::move(parts.taxGroups))
    , m_taxRates(std::move(parts.taxRates))
    , m_batches(std::move(parts.batches))
    , m_lookup(storedConversions(std::move(parts.conversions)))
{
    // Every list the holder publishes reaches the grid: the first fetch and the groups a later
    // pull brings (the tax pick list shows them without reopening the document).
    if (m_taxGroupCubit)
        connect(m_taxGroupCubit.get(), &CubitBase::changed, this, [this] {
            // Other states, such as one without a loaded list, leave the groups known so far in
            // place.
            const auto* loaded = std::get_if<TaxGroupLoaded>(&m_taxGroupCubit->state());
            // The same list published again is ignored, which spares the rows a needless reset.
            if (!loaded || (m_taxGroups && *m_taxGroups == loaded->taxGroups))
                return;
            // Stored before the rows are matched, since matchTaxGroup reads this list.
            m_taxGroups = loaded->taxGroups;
            m_kinds = TaxGroupKinds(*m_taxGroups, lookUpTaxRates(m_taxRates));
            // Loaded lines whose tax groups arrived after them get their groups now.
            matchTaxGroupsOfLoadedRows();
            // Rows given their item's group before the groups were known follow the place of supply now.
            const bool changed = followPlaceOfSupply(std::nullopt);
            emit taxGroupsChanged();
            // The new list is announced in any case, but the rows are reset and the change
            // reported only if following the place of supply altered one.
            if (changed) {
                emit rowsReset();
                notifyChange();
            }
        });
    // The grid starts with one undated row, and canRemoveRow refuses to take the last one away.
    m_rows.push_back(makeRow(false));
}

OrderItemTableState::~OrderItemTableState()
{
    if (m_taxGroupCubit)
        m_taxGroupCubit->close();
}

// Neither task is awaited, so they may finish in either order. Groups come in through the
// constructor's connection and items through choicesChanged.
void OrderItemTableState::start()
{
    fetchTaxGroups();
    loadItems();
}

QString OrderItemTableState::todayKey()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

GridRow OrderItemTableState::makeRow(bool withDate) const
{
    GridRow r;
    if (withDate)
        r.meta.groupDate = todayKey();
    return r;
}

// ---------------------------------------------------------------- notification

void OrderItemTableState::refreshShownTotal(GridRow& r) const
{
    // A typed total, and the text while the user is typing it, are never overwritten.
    if (r.line.manualTotal || r.totalFocused)
        return;
    // The row index is worked out from the address, so r must be an element of m_rows; a copy
    // would give a meaningless index.
    const double t = arithmetic(int(&r - m_rows.data())).rowTotal(r.line);
    r.line.total = t > 0 ? fixed2(t) : QString();
}

// Refreshes the total before the signal, so that whoever redraws the row on rowUpdated reads the
// new one. It does not report a change to the owner; callers add notifyChange where the line's
// data changed.
void OrderItemTableState::touch(int row)
{
    if (!validRow(row))
        return;
    refreshShownTotal(m_rows[size_t(row)]);
    emit rowUpdated(row);
}

void OrderItemTableState::notifyChange()
{
    // An operation of many steps, such as applyBatchPicks, sets this flag to report once at the
    // end instead of after each step.
    if (m_suppressNotify)
        return;
    if (m_onChanged)
        m_onChanged(buildRowData());
}

// Parses a text only when it differs from the one read last for this row and field. The lines are
// rebuilt on each reported change, while an edit usually alters a few texts, so most figures come
// from the stored values.
double OrderItemTableState::figureOf(ReadFigures& known, int field, const QString& text)
{
    QString& kept = known.texts[size_t(field)];
    // A text never read yet is kept as a null text with 0, what an empty text reads as.
    if (kept != text) {
        kept = text;
        known.values[size_t(field)] = parseAmount(text);
        // The rounded money is kept beside the number and renewed only with it, so buildRowData
        // must call this before it takes taxAmount.
        if (field == kTaxAmountFigure)
            known.taxAmount = amounts::Money::roundedFrom(known.values[size_t(field)]);
    }
    return known.values[size_t(field)];
}

// Gives one line per row, empty rows included, so that a line's index is its row's index.
std::vector<DocumentLine> OrderItemTableState::buildRowData() const
{
    std::vector<DocumentLine> out;
    out.reserve(m_rows.size());
    // The store only grows and is not shifted when rows are inserted or removed. An entry that now
    // belongs to another row is noticed by its differing text and read again.
    if (m_readFigures.size() < m_rows.size())
        m_readFigures.resize(m_rows.size());
    for (const GridRow& r : m_rows) {
        // out.size() serves as the row index here and for the typed total below, which holds only
        // while each row adds exactly one line. Skipping a row would break both.
        ReadFigures& known = m_readFigures[out.size()];
        DocumentLine l;
        l.id = r.meta.id;
        l.itemId = r.selectedItem ? std::optional<QString>(r.selectedItem->item.item.id) : std::nullopt;
        l.itemName = r.itemName;
        l.itemDeleted = r.meta.itemDeleted;
        l.quantity = figureOf(known, 0, r.line.qty);
        l.unitId = r.meta.unit;
        l.pricePerUnit = figureOf(known, 1, r.line.price);
        l.discountPercentage = figureOf(known, 2, r.line.discPct);
        l.discountAmount = figureOf(known, 3, r.line.discAmt);
        l.taxGroupId = r.meta.taxGroup ? r.meta.taxGroup->id : std::nullopt;
        l.taxPercentage = figureOf(known, 4, r.line.taxPct);
        figureOf(known, kTaxAmountFigure, r.line.taxAmt);
        l.taxAmount = known.taxAmount;
        // The editor works the figures out of the line as the grid does, the typed total included.
        if (r.line.manualTotal)
            l.typedTotal = arithmetic(int(out.size())).figures(r.line).total;
        l.description = r.description;
        l.groupDate = r.meta.groupDate;
        out.push_back(std::move(l));
    }
    return out;
}

// ---------------------------------------------------------------- rows

void OrderItemTableState::addNewRow()
{
    m_rows.push_back(makeRow(m_params.groupByDate));
    emit rowInserted(int(m_rows.size()) - 1);
    // With no choices yet, the load is put off to the event loop. The timer has this object as its
    // context, so it does not fire after the grid is destroyed.
    if (m_itemChoices.empty())
        QTimer::singleShot(0, this, [this] { loadItems(); });
}

// Lengthens the three batch lists to at least upTo entries and does not shorten them. They are
// filled on demand, so they can be shorter than the rows, and readers check the bounds first.
void OrderItemTableState::padBatches(int upTo)
{
    if (int(m_selectedBatches.size()) < upTo)
        m_selectedBatches.resize(size_t(upTo));
    if (int(m_persistedBatches.size()) < upTo)
        m_persistedBatches.resize(size_t(upTo));
    if (int(m_createdBatches.size()) < upTo)
        m_createdBatches.resize(size_t(upTo));
}

void OrderItemTableState::insertEmptyRowAt(int index)
{
    m_rows.insert(m_rows.begin() + index, makeRow(false));
    // An insert position may not lie past the end, so the lists are first padded up to it: with
    // one entry and index 3, they grow to three and the insert makes four. Entries after the index
    // move down together with their rows.
    padBatches(index);
    m_selectedBatches.insert(m_selectedBatches.begin() + index, std::vector<BatchModel>{});
    m_persistedBatches.insert(m_persistedBatches.begin() + index, std::vector<BatchModel>{});
    m_createdBatches.insert(m_createdBatches.begin() + index, std::nullopt);
    emit rowInserted(index);
}

bool OrderItemTableState::canRemoveRow(int row) const
{
    if (!validRow(row) || m_rows.size() < 2)
        return false;
    // The first row goes only when it holds a deleted item, which would otherwise block the save.
    return row != 0 || m_rows[0].meta.itemDeleted;
}

// A batch list that ends before this row has no entry to erase. Where there is one, it must go
// too, or the batches of the rows below would slide onto the wrong lines.
void OrderItemTableState::removeRow(int row)
{
    if (!canRemoveRow(row))
        return;
    m_rows.erase(m_rows.begin() + row);
    if (row < int(m_selectedBatches.size()))
        m_selectedBatches.erase(m_selectedBatches.begin() + row);
    if (row < int(m_persistedBatches.size()))
        m_persistedBatches.erase(m_persistedBatches.begin() + row);
    if (row < int(m_createdBatches.size()))
        m_createdBatches.erase(m_createdBatches.begin() + row);
    emit rowRemoved(row);
    notifyChange();
}

// Sale documents start from the selling price, others from the purchase price, with 0 when the
// item has none.
double OrderItemTableState::basePriceOf(const ItemModel& item) const
{
    return m_params.isSale ? item.sellingPrice : item.purchasePrice.value_or(0.0);
}

// Resets what a newly chosen item determines: description, quantity 1, prices and zero discounts.
// Name, unit and tax are left to the caller, as is the recalculation.
void OrderItemTableState::startLineFrom(GridRow& r, const ItemModel& item) const
{
    r.description = item.description.value_or(QString());
    r.line.qty = QStringLiteral("1");
    const double base = basePriceOf(item);
    r.meta.basePrice = base;
    r.meta.primaryUnitId = item.unitId;
    // The price is set in the item's own unit again.
    r.meta.convRate.reset();
    r.line.price = fixed2(base);
    r.line.discPct = r.line.discAmt = fixed2(0);
}

// Fills the row from the item in code, without the user's item picker. Unlike itemChosen it treats
// the same item as a new one and adds no row at the end, which applyBatchPicks relies on when it
// splits a row.
void OrderItemTableState::updateItemSelection(int row, const ItemChoice& choice)
{
    if (!validRow(row))
        return;
    GridRow& r = m_rows[size_t(row)];
    const ItemModel& item = choice.item.item;
    r.selectedItem = choice;
    r.typedItemName.clear();
    r.itemName = item.name;
    startLineFrom(r, item);
    // The zero stands for an item without a tax group; a group found below replaces the
    // percentage.
    r.line.taxPct = r.line.taxAmt = QStringLiteral("0");
    if (item.taxGroupId && !item.taxGroupId->isEmpty()) {
        // The group that came with the choice is preferred, and the loaded list is searched only
        // without it. fillFromChoice looks in the opposite order.
        if (choice.taxGroup) {
            r.meta.taxGroup = choice.taxGroup;
            r.line.taxPct = shortestReal(choice.taxGroup->rate);
        } else if (m_taxGroups) {
            for (const auto& g : *m_taxGroups) {
                if (g.id == item.taxGroupId) {
                    r.meta.taxGroup = g;
                    r.line.taxPct = shortestReal(g.rate);
                    break;
                }
            }
        }
    } else {
        r.meta.taxGroup.reset();
    }
    r.meta.taxChoice = TaxGroupChoice::automatic;
    if (r.meta.taxGroup) {
        // The place of supply may call for another group than the item's, so the percentage is
        // taken again from the result.
        r.meta.taxGroup = groupForSupply(*r.meta.taxGroup);
        r.line.taxPct = shortestReal(r.meta.taxGroup->rate);
    }
    if (item.unitId && !item.unitId->isEmpty()) {
        if (!choice.units.empty()) {
            r.meta.unitOptions = choice.units;
            // The first unit offered is the fallback; the loop then moves to the item's own unit
            // if it is among them. With units A and B and an item kept in B, the row ends on B.
            r.meta.unit = choice.units.front().id;
            for (const auto& u : choice.units)
                if (u.id == item.unitId)
                    r.meta.unit = u.id;
        }
    } else {
        r.meta.unit.reset();
        r.meta.unitOptions.clear();
        r.meta.primaryUnitId.reset();
    }
    // The discount step can be left out because startLineFrom has just set both discounts to zero.
    recalculateTax(row);
    recalculateAmount(row);
    qDebug().noquote() << "[OrderItemTable] row" << row << "item" << item.id << "price" << r.line.price;
    touch(row);
    notifyChange();
}

// Sets the quantity from code and lets a batch created on the row follow it. It neither looks up a
// wholesale price nor changes a picked batch, as qtyEdited does.
void OrderItemTableState::updateItemQuantity(int row, const QString& qty)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].line.qty = qty;
    if (row < int(m_createdBatches.size()) && m_createdBatches[size_t(row)]) {
        const auto q = amounts::readNumber(qty);
        // Zero or text that is not a number leaves the created batch with its last good quantity,
        // though the line shows the new text.
        if (q && *q > 0) {
            BatchModel::Patch p;
            p.quantity = *q;
            m_createdBatches[size_t(row)] = m_createdBatches[size_t(row)]->copyWith(p);
        }
    }
    recalculateTax(row);
    recalculateAmount(row);
    touch(row);
    notifyChange();
}

// Collects the rows where a name was typed and no item chosen. The row index goes along so that
// the created item can be matched to its line.
std::vector<NewItemRequest> OrderItemTableState::getNewItemsToCreate() const
{
    std::vector<NewItemRequest> out;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const GridRow& r = m_rows[size_t(i)];
        if (r.selectedItem)
            continue;
        const QString typed = r.typedItemName.trimmed();
        if (typed.isEmpty())
            continue;
        // Compared without regard to case, and only with the choices loaded at the moment: a typed
        // "bolt" gives no request while "Bolt" is among them.
        bool exists = false;
        for (const auto& c : m_itemChoices)
            exists = exists || c.item.item.name.compare(typed, Qt::CaseInsensitive) == 0;
        if (exists)
            continue;
        out.push_back({i, typed, parseAmount(r.line.price), r.meta.taxGroup ? r.meta.taxGroup->id : std::nullopt});
    }
    return out;
}

// ---------------------------------------------------------------- editing

bool OrderItemTableState::discountsEnabled(int row) const
{
    // An empty price reads as 0, so discounts stay disabled until a price above zero is entered.
    return validRow(row) && parseAmount(m_rows[size_t(row)].line.price) > 0;
}

// Replaces the price when a wholesale price applies to the quantity, otherwise leaves it. The row
// must be valid, and the caller recalculates afterwards, since discount, tax and total depend on
// the price.
void OrderItemTableState::qtyCalculate(int row)
{
    const GridRow& r = m_rows[size_t(row)];
    if (!r.selectedItem)
        return;
    const auto price = LineArithmetic::wholesalePrice(r.selectedItem->wholesalePrices, parseAmount(r.line.qty),
                                                      r.selectedItem->item.item.sellingPrice);
    if (price)
        m_rows[size_t(row)].line.price = fixed2(*price);
}

void OrderItemTableState::qtyEdited(int row, const QString& text)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].line.qty = text;
    // The picked batch is brought in line before the change is reported, so the owner does not see
    // a line and a batch that disagree.
    syncSelectedBatchQuantity(row, text);
    if (m_params.isSale)
        qtyCalculate(row);
    recalculateAfterEdit(row);
}

void OrderItemTableState::priceEdited(int row, const QString& text)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].line.price = text;
    recalculateAfterEdit(row);
}

// The order matters: the discount comes from price and quantity, the tax from the discounted
// value, and the total from both. The total is skipped while figures are being worked back from
// it, since it is the given one then.
void OrderItemTableState::recalculateAfterEdit(int row)
{
    recalculateDiscount(row);
    recalculateTax(row);
    if (!m_isBackCalculating)
        recalculateAmount(row);
    touch(row);
    notifyChange();
}

// Common frame for edits that do their own arithmetic: check the row, change the texts, refresh,
// report. The change function runs at once and only for a valid row, so it may capture locals by
// reference and use the row freely.
void OrderItemTableState::editLine(int row, const std::function<void(LineTexts&)>& change)
{
    if (!validRow(row))
        return;
    change(m_rows[size_t(row)].line);
    touch(row);
    notifyChange();
}

void OrderItemTableState::discPctEdited(int row, const QString& text) { discountEdited(row, text, true); }

void OrderItemTableState::discAmtEdited(int row, const QString& text) { discountEdited(row, text, false); }

void OrderItemTableState::discountEdited(int row, const QString& text, bool percent)
{
    using Step = void (LineArithmetic::*)(LineTexts&, double) const;
    // The step is chosen by two questions, whether the total was typed and whether the percentage
    // or the amount was edited. With a typed total, a new percentage goes to
    // recalculateQtyFromDiscountPct; without one, to discountPctTyped.
    editLine(row, [&](LineTexts& l) {
        (percent ? l.discPct : l.discAmt) = text;
        // A typed total stays: the quantity follows the discount instead of the total.
        const Step step = l.manualTotal ? (percent ? &LineArithmetic::recalculateQtyFromDiscountPct : &LineArithmetic::recalculateQtyFromDiscountAmt)
                                        : (percent ? &LineArithmetic::discountPctTyped : &LineArithmetic::discountAmtTyped);
        (arithmetic(row).*step)(l, parseAmount(text));
    });
}

void OrderItemTableState::totalEdited(int row, const QString& text)
{
    editLine(row, [&](LineTexts& l) {
        // The text has to be stored first, because recalculateFromAmount is given only the line
        // and no separate total.
        l.total = text;
        arithmetic(row).recalculateFromAmount(l);
    });
}

void OrderItemTableState::descriptionEdited(int row, const QString& text)
{
    if (!validRow(row))
        return;
    // Longer text is cut to 250 characters. No figure depends on the description, so the change is
    // reported without refreshing the row.
    m_rows[size_t(row)].description = text.left(250);
    notifyChange();
}

void OrderItemTableState::setTotalFocused(int row, bool focused)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].totalFocused = focused;
    // On leaving the field the total is written again from the figures, unless it was typed. While
    // the field has focus refreshShownTotal leaves its text alone, so the typing is not disturbed.
    if (!focused)
        touch(row);
}

// Looks for a rate stored from the primary unit to the chosen one, then for the reverse and
// inverts it: if only the reverse is stored, as 4, the factor is 0.25. A zero rate, no stored rate
// or a failed lookup gives 1, which leaves prices unconverted and avoids a division by zero.
double OrderItemTableState::unitFactor(const QString& primary, const QString& unit) const
{
    if (unit == primary)
        return 1.0;
    if (!m_lookup)
        return 1.0;
    try {
        const auto forward = m_lookup(primary, unit);
        if (!forward.empty())
            return forward.front() == 0 ? 1.0 : forward.front();
        const auto backward = m_lookup(unit, primary);
        if (!backward.empty())
            return backward.front() == 0 ? 1.0 : 1.0 / backward.front();
    } catch (const std::exception& e) {
        qDebug().noquote() << "[OrderItemTable] unit conversion lookup failed:" << e.what();
    }
    return 1.0;
}

void OrderItemTableState::unitChosen(int row, const std::optional<QString>& unitId)
{
    if (!validRow(row))
        return;
    GridRow& r = m_rows[size_t(row)];
    r.meta.unit = unitId;
    if (unitId && !unitId->isEmpty() && r.meta.basePrice && r.meta.primaryUnitId) {
        const double f = unitFactor(*r.meta.primaryUnitId, *unitId);
        // Read before convRate is overwritten, because changeUnit needs both the old and the new
        // factor.
        const double previous = r.meta.convRate.value_or(1.0);
        arithmetic(row).changeUnit(r.line, *r.meta.basePrice, previous, f);
        r.meta.convRate = f;
    }
    touch(row);
    notifyChange();
}

// With the same item chosen again, the quantity, price, discounts and unit the user set are kept
// and only the unit list is refreshed. Another item starts the line afresh. The caller
// recalculates.
void OrderItemTableState::fillFromChoice(int row, const ItemChoice& c, bool same)
{
    GridRow& r = m_rows[size_t(row)];
    const ItemModel& item = c.item.item;
    r.selectedItem = c;
    r.typedItemName.clear();
    r.itemName = item.name;
    if (same) {
        if (!c.units.empty())
            r.meta.unitOptions = c.units;
    } else {
        startLineFrom(r, item);
        // The item's own discount applies to sales only. It overwrites one of the zeros
        // startLineFrom set, so it has to come after that call, and itemChosen then recalculates
        // with it.
        if (m_params.isSale && item.discountOnPrice) {
            if (item.discountType == QStringLiteral("percent"))
                r.line.discPct = fixed2(*item.discountOnPrice);
            else if (item.discountType == QStringLiteral("fixed"))
                r.line.discAmt = fixed2(*item.discountOnPrice);
        }
        if (!c.units.empty()) {
            r.meta.unitOptions = c.units;
            r.meta.unit = c.units.front().id;
        } else {
            r.meta.unitOptions.clear();
            r.meta.unit.reset();
        }
    }
    if (item.taxGroupId && !item.taxGroupId->isEmpty()) {
        std::optional<TaxGroupModel> found;
        if (m_taxGroups)
            for (const auto& g : *m_taxGroups)
                if (g.id == item.taxGroupId) {
                    found = g;
                    break;
                }
        // The group sent with the choice is used only if the loaded list lacks the item's group
        // and the ids agree.
        if (!found && c.taxGroup && c.taxGroup->id == item.taxGroupId)
            found = c.taxGroup;
        if (found) {
            r.meta.taxGroup = groupForSupply(*found);
            r.meta.taxChoice = TaxGroupChoice::automatic;
            r.line.taxPct = shortestReal(r.meta.taxGroup->rate);
        }
    }
}

void OrderItemTableState::itemChosen(int row, const std::optional<ItemChoice>& choice)
{
    if (!validRow(row) || !choice)
        return;
    const GridRow& before = m_rows[size_t(row)];
    // Must be worked out before fillFromChoice, because before refers to the row itself and would
    // then already hold the new item.
    const bool same = before.selectedItem && before.selectedItem->item.item.id == choice->item.item.id;
    qDebug().noquote() << "Selected item:" << choice->item.item.taxGroupId.value_or(QString());
    fillFromChoice(row, *choice, same);
    if (!same) {
        recalculateDiscount(row);
        recalculateTax(row);
        recalculateAmount(row);
    } else {
        recalculateTax(row);
    }
    touch(row);
    // Choosing an item in the last row adds an empty one, so there is a line to go on with. It
    // comes after the row's own work, since appending can move the rows in memory.
    if (row == int(m_rows.size()) - 1)
        addNewRow();
    notifyChange();
}

// Keeps the text as the name of a possible new item and searches for it. Nothing is reported, as
// buildRowData does not use typedItemName. The trimmed temporary may be passed because loadItems
// copies it before it first suspends, and a newer search wins over an older one still running.
void OrderItemTableState::itemTextTyped(int row, const QString& text)
{
    if (!validRow(row))
        return;
    m_rows[size_t(row)].typedItemName = text;
    loadItems(text.trimmed());
}
