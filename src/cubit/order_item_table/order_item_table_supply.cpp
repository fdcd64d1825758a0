// The tax group of a row: the one the user picks or names by its rate, and the kind the place of
// supply needs (IGST to another state, CGST + SGST within it) for the rows whose group came from
// their item.
#include "cubit/order_item_table/order_item_table_state.h"

#include "utils/amounts/amount_text.h"

using amounts::shortestReal;

bool OrderItemTableState::taxGroupChosen(int row, const std::optional<TaxGroupModel>& group)
{
    if (!validRow(row))
        return false;
    GridRow& r = m_rows[size_t(row)];
    r.meta.taxGroup = group;
    r.meta.taxChoice = TaxGroupChoice::user;
    r.line.taxPct = group ? shortestReal(group->rate) : QString();
    if (r.line.manualTotal)
        arithmetic(row).recalculateFromAmount(r.line);
    else
        recalculateTax(row);
    touch(row);
    notifyChange();
    if (row == int(m_rows.size()) - 1)
        addNewRow();
    return row + 1 < int(m_rows.size());
}

std::optional<bool> OrderItemTableState::taxRateTyped(int row, const QString& text)
{
    if (!validRow(row))
        return std::nullopt;
    const auto group = m_kinds.forTypedRate(text, m_params.interState);
    if (!group)
        return std::nullopt;
    const bool next = taxGroupChosen(row, group);
    // The user gave the rate; the kind is the place of supply's and follows it.
    m_rows[size_t(row)].meta.taxChoice = TaxGroupChoice::automatic;
    return next;
}

bool OrderItemTableState::rowIsInterState(int row) const
{
    if (!validRow(row))
        return m_params.interState;
    const auto& group = m_rows[size_t(row)].meta.taxGroup;
    const TaxGroupKinds::Kind kind = group ? m_kinds.kindOf(*group) : TaxGroupKinds::Kind::unknown;
    if (kind == TaxGroupKinds::Kind::unknown)
        return m_params.interState;
    return kind == TaxGroupKinds::Kind::interState;
}

bool OrderItemTableState::followPlaceOfSupply(std::optional<TaxGroupKinds::Kind> loadedKind)
{
    bool changed = false;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        GridRow& r = m_rows[size_t(i)];
        if (!r.meta.taxGroup || r.meta.taxChoice == TaxGroupChoice::user)
            continue;
        if (r.meta.taxChoice == TaxGroupChoice::loaded) {
            if (!loadedKind)
                continue;
            // A stored line whose group was the one the old place of supply needed follows from now
            // on; one of the other kind was chosen by hand and stays.
            const TaxGroupKinds::Kind kind = m_kinds.kindOf(*r.meta.taxGroup);
            if (kind == TaxGroupKinds::Kind::unknown)
                continue;
            r.meta.taxChoice = kind == *loadedKind ? TaxGroupChoice::automatic : TaxGroupChoice::user;
            if (r.meta.taxChoice == TaxGroupChoice::user)
                continue;
        }
        const TaxGroupModel next = groupForSupply(*r.meta.taxGroup);
        if (next.id == r.meta.taxGroup->id)
            continue;
        r.meta.taxGroup = next;
        r.line.taxPct = shortestReal(next.rate);
        if (r.line.manualTotal)
            arithmetic(i).recalculateFromAmount(r.line);
        else
            recalculateTax(i);
        refreshShownTotal(r);
        changed = true;
    }
    return changed;
}

void OrderItemTableState::setInterState(bool interState, bool reevaluateLoaded)
{
    if (interState == m_params.interState)
        return;
    const TaxGroupKinds::Kind before = TaxGroupKinds::kindFor(m_params.interState);
    m_params.interState = interState;
    const bool changed = followPlaceOfSupply(reevaluateLoaded ? std::optional<TaxGroupKinds::Kind>(before) : std::nullopt);
    // The CGST/SGST and IGST cells of every row may read differently now.
    emit rowsReset();
    if (changed)
        notifyChange();
}
