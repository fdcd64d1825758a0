/*
 * One card of the phone editor's item list, showing and editing a single row of the shared
 * OrderItemTableState. User input goes from a control to the state under the card's current index,
 * and refresh() brings the row's values back into the controls. The card keeps no amounts of its
 * own, just the unit and tax ids it last listed. Removing a row, adding an item and choosing a
 * batch go out through the Actions callbacks. The row must exist for refresh() to show anything,
 * and setIndex() must follow when the row's position changes.
 */
#include "screens/purchase_editor/mobile/purchase_order_item_card.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "widgets/common/captioned_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the square remove button, the number fields and the batch button, so that they are
// equally easy to touch.
constexpr int kItemCardTouch = 48;

// A caption above its control, both taking the column's width; the caption's look is the cards'.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("cardCaption"));
    return fieldUnderCaption(label, control, parent);
}

void setIfDifferent(QLineEdit* field, const QString& text)
{
    // setText moves the cursor to the end and drops the selection and undo history, so a field
    // that already shows the text is left alone. This matters when a refresh follows the user's
    // own keystroke.
    if (field && field->text() != text)
        field->setText(text);
}

QString rateText(double rate)
{
    // One decimal is always shown: 5 gives "5.0" and 12.5 gives "12.5".
    return QString::number(rate, 'f', 1);
}

} // namespace

QString PurchaseOrderItemCard::styleSheetFor()
{
    // The selectors match the object names set in this file, so renaming a control there loses its
    // look here. The colours fill %1 to %5 in order: border, grey text, dark text, error red,
    // light blue.
    return QStringLiteral("QFrame#purchaseItemCard{background:white;border:1px solid %1;border-radius:8px;}"
                          "QFrame#purchaseItemCard QLineEdit{min-height:40px;border:1px solid %1;border-radius:6px;padding:0 8px;background:white;}"
                          "QFrame#purchaseItemCard QLineEdit:read-only{background:#F6F8FA;}"
                          "QLabel#cardCaption{color:%2;font-size:12px;border:none;}"
                          "QLabel#cardNumber,QLabel#cardTotalLabel{font-weight:600;border:none;color:%3;}"
                          "QToolButton#cardRemove{color:%4;border:none;font-size:18px;}"
                          "QLabel#cardDeleted{color:#F57C00;border:none;}"
                          "QLabel#cardBatchText{border:none;color:%3;}"
                          "QFrame#cardTotalBox{background:%5;border:none;border-radius:6px;}")
        .arg(AppColors::border.name(), AppColors::textGrey.name(), AppColors::textDark.name(), AppColors::errorRed.name(),
             AppColors::lightBlue.name());
}

// Builds the controls once, then fills them from the state. The handlers read m_index when they
// run instead of capturing `index`, so a card that has moved still edits its own row. The text
// fields report through textEdited, which setText does not emit, so values written by refresh()
// are not sent back to the state as edits.
PurchaseOrderItemCard::PurchaseOrderItemCard(OrderItemTableState* state, int index, Actions actions, QWidget* parent)
    : QFrame(parent)
    , m_state(state)
    , m_index(index)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("purchaseItemCard"));
    // The look comes from the section's style sheet (parsed once for all cards).

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 8, 12, 12);
    col->setSpacing(10);

    auto* head = new QHBoxLayout;
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("cardNumber"));
    head->addWidget(m_number);
    head->addStretch(1);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("cardRemove"));
    m_remove->setText(QStringLiteral("🗑"));
    m_remove->setFixedSize(kItemCardTouch, kItemCardTouch);
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_actions.remove)
            m_actions.remove(m_index);
    });
    head->addWidget(m_remove);
    col->addLayout(head);

    // The item: searched among the warehouse's items; a name that is no item yet is kept and
    // created at save.
    CustomSearchableDropdownMobile<QString>::Options io;
    // The picker holds ids only, so names are looked up in the state each time one is needed. An
    // id found nowhere gives an empty label.
    io.itemLabel = [this](const QString& id) {
        if (m_state)
            for (const auto& c : m_state->itemChoices())
                if (c.item.item.id == id)
                    return c.item.item.name;
        // The row's own item stays named when a search left it out of the choices.
        if (m_state && m_index < m_state->rowCount()) {
            const auto& sel = m_state->row(m_index).selectedItem;
            if (sel && sel->item.item.id == id)
                return sel->item.item.name;
        }
        return QString();
    };
    io.onChanged = [this](std::optional<QString> id) {
        // A cleared selection is not passed on from here; typed text reaches the state through
        // onSearchChanged instead.
        if (!m_state || !id)
            return;
        for (const auto& c : m_state->itemChoices())
            if (c.item.item.id == *id) {
                // Return at once, so the loop does not go on over the choices after the state has
                // been told to change.
                m_state->itemChosen(m_index, c);
                return;
            }
    };
    io.config.labelText = loc("phPurSelectItem");
    io.config.hintText = loc("phPurSearchItems");
    // Searching is left to the state: typed text goes to itemTextTyped, and the choices it then
    // holds come back through refreshChoices(). Filtering here as well could hide results that do
    // not contain the typed text.
    io.config.filterLocally = false;
    io.config.allowNewItem = true;
    io.config.focusNextOnSelect = false;
    // Without an addItem action the picker gets neither the label nor the handler for adding an
    // item.
    if (m_actions.addItem) {
        io.config.addNewText = loc("phPurAddNewItem");
        io.config.onAddNew = [this] {
            if (m_actions.addItem)
                m_actions.addItem(m_index);
        };
    }
    io.config.onSearchChanged = [this](const QString& text) {
        if (m_state)
            m_state->itemTextTyped(m_index, text);
    };
    m_item = new CustomSearchableDropdownMobile<QString>(io, this);
    m_item->setObjectName(QStringLiteral("cardItemPicker"));
    col->addWidget(m_item);
    m_deleted = new QLabel(loc("phPurItemDeleted"), this);
    m_deleted->setWordWrap(true);
    m_deleted->setObjectName(QStringLiteral("cardDeleted"));
    col->addWidget(m_deleted);

    m_batchRow = new QWidget(this);
    auto* batch = new QHBoxLayout(m_batchRow);
    batch->setContentsMargins(0, 0, 0, 0);
    m_batchText = new QLabel(m_batchRow);
    m_batchText->setObjectName(QStringLiteral("cardBatchText"));
    m_batchText->setWordWrap(true);
    batch->addWidget(m_batchText, 1);
    m_batchButton = new QPushButton(m_batchRow);
    m_batchButton->setObjectName(QStringLiteral("cardBatchButton"));
    m_batchButton->setMinimumHeight(kItemCardTouch);
    connect(m_batchButton, &QPushButton::clicked, this, [this] {
        if (m_actions.batch)
            m_actions.batch(m_index);
    });
    batch->addWidget(m_batchButton);
    col->addWidget(m_batchRow);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(8);
    m_qty = numberField(QStringLiteral("cardQty"));
    connect(m_qty, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_state)
            m_state->qtyEdited(m_index, t);
    });
    row1->addWidget(captioned(loc("phPurQuantity"), m_qty, this), 1);
    CustomSearchableDropdownMobile<QString>::Options uo;
    uo.itemLabel = [this](const QString& id) {
        // Units belong to the row's item, so names are looked up in this row's options and not in
        // a common list.
        if (m_state && m_index < m_state->rowCount())
            for (const auto& u : m_state->row(m_index).meta.unitOptions)
                if (u.id == std::optional<QString>(id))
                    return u.name;
        return QString();
    };
    uo.onChanged = [this](std::optional<QString> id) {
        if (m_state)
            m_state->unitChosen(m_index, id);
    };
    uo.config.labelText = loc("phPurUnit");
    uo.config.hintText = loc("phPurSelectUnit");
    m_unit = new CustomSearchableDropdownMobile<QString>(uo, this);
    m_unit->setObjectName(QStringLiteral("cardUnitPicker"));
    // The picker carries its own label, so it is also the box that refresh() hides when the row
    // has no units.
    m_unitBox = m_unit;
    row1->addWidget(m_unit, 1);
    m_price = numberField(QStringLiteral("cardPrice"));
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_state)
            m_state->priceEdited(m_index, t);
    });
    row1->addWidget(captioned(loc("phPurPriceUnit"), m_price, this), 1);
    col->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(8);
    m_discPct = numberField(QStringLiteral("cardDiscPct"));
    connect(m_discPct, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_state)
            m_state->discPctEdited(m_index, t);
    });
    row2->addWidget(captioned(loc("phPurDiscount") + QStringLiteral(" %"), m_discPct, this), 1);
    m_discAmt = numberField(QStringLiteral("cardDiscAmt"));
    connect(m_discAmt, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_state)
            m_state->discAmtEdited(m_index, t);
    });
    row2->addWidget(captioned(loc("phPurDiscount") + QLatin1Char(' ') + loc("phPurAmount"), m_discAmt, this), 1);
    col->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    row3->setSpacing(8);
    CustomSearchableDropdownMobile<QString>::Options to;
    to.itemLabel = [this](const QString& id) {
        // taxGroups() can be null, so it is tested before each use. A group called "Tax A" with
        // rate 5 reads "Tax A (5.0%)".
        if (m_state && m_state->taxGroups())
            for (const auto& g : *m_state->taxGroups())
                if (g.id.value_or(QString()) == id)
                    return g.name + QStringLiteral(" (") + rateText(g.rate) + QStringLiteral("%)");
        return QString();
    };
    to.onChanged = [this](std::optional<QString> id) {
        if (!m_state)
            return;
        // Stays empty when the picker is cleared, and the state is then told that the row has no
        // tax group.
        std::optional<TaxGroupModel> group;
        if (id && m_state->taxGroups())
            for (const auto& g : *m_state->taxGroups())
                if (g.id.value_or(QString()) == *id)
                    group = g;
        m_state->taxGroupChosen(m_index, group);
    };
    to.config.labelText = loc("phPurTaxGroup");
    to.config.hintText = loc("phPurSelectTaxGroup");
    m_tax = new CustomSearchableDropdownMobile<QString>(to, this);
    m_tax->setObjectName(QStringLiteral("cardTaxPicker"));
    row3->addWidget(m_tax, 3);
    // Read-only: the tax amount is shown from the row and has no edit handler.
    m_taxAmt = numberField(QStringLiteral("cardTaxAmt"), false);
    row3->addWidget(captioned(loc("phPurTaxAmount"), m_taxAmt, this), 2);
    col->addLayout(row3);

    auto* totalBox = new QFrame(this);
    totalBox->setObjectName(QStringLiteral("cardTotalBox"));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(10, 6, 10, 6);
    auto* totalLabel = new QLabel(loc("phPurTotalAmount") + QLatin1Char(':'), totalBox);
    totalLabel->setObjectName(QStringLiteral("cardTotalLabel"));
    totalRow->addWidget(totalLabel);
    m_total = numberField(QStringLiteral("cardTotal"));
    // eventFilter() sees the focus changes of this field only because of this call.
    m_total->installEventFilter(this);
    connect(m_total, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_state)
            m_state->totalEdited(m_index, t);
    });
    totalRow->addWidget(m_total, 1);
    col->addWidget(totalBox);

    // The lists are filled before the last refresh(), which can select only ids that the pickers
    // already hold.
    setIndex(index);
    refreshChoices();
    refreshTaxGroups();
    refresh();
}

QLineEdit* PurchaseOrderItemCard::numberField(const QString& name, bool editable)
{
    // A zero minimum width lets three controls share a narrow row. The input hint only suggests a
    // keyboard and checks nothing, so the state receives the text just as typed.
    auto* f = new QLineEdit(this);
    f->setObjectName(name);
    f->setMinimumHeight(kItemCardTouch);
    f->setMinimumWidth(0);
    f->setReadOnly(!editable);
    f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return f;
}

// Call this when rows before the card are added or removed, or its handlers will edit another row.
// The index counts from 0 and the label from 1, so index 2 shows "#3".
void PurchaseOrderItemCard::setIndex(int index)
{
    m_index = index;
    m_number->setText(QStringLiteral("#%1").arg(index + 1));
}

bool PurchaseOrderItemCard::eventFilter(QObject* watched, QEvent* event)
{
    // A total being typed is not rewritten under the cursor.
    if (watched == m_total && m_state && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_state->setTotalFocused(m_index, event->type() == QEvent::FocusIn);
    return QFrame::eventFilter(watched, event);
}

// Rebuilds the picker's ids from the state's choices and adds the row's own item if a search has
// dropped it. With choices A and B and selected item C, the picker holds A, B, C, so C can still
// be shown as selected.
void PurchaseOrderItemCard::refreshChoices()
{
    if (!m_state)
        return;
    std::vector<QString> ids;
    for (const auto& c : m_state->itemChoices())
        ids.push_back(c.item.item.id);
    if (m_index < m_state->rowCount()) {
        const auto& sel = m_state->row(m_index).selectedItem;
        if (sel && std::find(ids.begin(), ids.end(), sel->item.item.id) == ids.end())
            ids.push_back(sel->item.item.id);
    }
    // An unchanged list is not set again, which spares the picker a needless rebuild.
    if (ids != m_item->items())
        m_item->setItems(std::move(ids));
}

void PurchaseOrderItemCard::refreshTaxGroups()
{
    if (!m_state)
        return;
    std::vector<QString> ids;
    if (m_state->taxGroups())
        for (const auto& g : *m_state->taxGroups())
            ids.push_back(g.id.value_or(QString()));
    // m_shownTaxIds is stored before the ids are moved into the picker, as refresh() checks the
    // row's group against it.
    if (ids != m_shownTaxIds) {
        m_shownTaxIds = ids;
        m_tax->setItems(std::move(ids));
    }
    // Runs even when the ids are unchanged, so the row's group is selected again after a new list.
    refresh();
}

// Writes the row's present values into the controls. It can be called at any time: without a
// state, or with an index past the last row, it does nothing.
void PurchaseOrderItemCard::refresh()
{
    if (!m_state || m_index >= m_state->rowCount())
        return;
    const GridRow& r = m_state->row(m_index);
    // The last remaining row cannot be removed, whatever canRemoveRow says.
    m_remove->setVisible(m_state->rowCount() > 1 && m_state->canRemoveRow(m_index));
    // Items are searched within a warehouse, so the picker stays disabled until one is chosen.
    m_item->setEnabled(m_state->params().warehouse.has_value());
    const bool deleted = r.meta.itemDeleted;
    if (r.selectedItem) {
        // The selected item may be newer than the picker's list, and its id has to be there before
        // it is selected.
        if (std::find(m_item->items().begin(), m_item->items().end(), r.selectedItem->item.item.id) == m_item->items().end())
            refreshChoices();
        m_item->setSelectedItem(r.selectedItem->item.item.id);
    } else {
        m_item->setSelectedItem(std::nullopt);
        // With no selected item the text comes from the row: a deleted item "Rice" shows "Rice
        // (Deleted)", while a name not yet matched shows as typed. A focused field keeps what the
        // user is typing.
        const QString shown = deleted ? r.itemName + QStringLiteral(" (Deleted)") : r.typedItemName;
        if (m_item->lineEdit()->text() != shown && !m_item->lineEdit()->hasFocus())
            m_item->lineEdit()->setText(shown);
    }
    m_deleted->setVisible(deleted);
    setIfDifferent(m_qty, r.line.qty);
    // Amounts read as money, but never under the user's fingers.
    setIfDifferent(m_price, m_price->hasFocus() ? r.line.price : amounts::shownAmount(r.line.price));
    // The state decides for each row whether discounts apply; when they do not, the values stay
    // visible but cannot be edited.
    const bool discounts = m_state->discountsEnabled(m_index);
    setIfDifferent(m_discPct, r.line.discPct);
    setIfDifferent(m_discAmt, r.line.discAmt);
    m_discPct->setEnabled(discounts);
    m_discAmt->setEnabled(discounts);
    setIfDifferent(m_taxAmt, m_taxAmt->hasFocus() ? r.line.taxAmt : amounts::shownAmount(r.line.taxAmt));
    // The total can be typed as well as calculated, so a new figure is written only once the user
    // has left the field.
    if (!r.totalFocused)
        setIfDifferent(m_total, r.line.total);

    std::vector<QString> unitIds;
    for (const auto& u : r.meta.unitOptions)
        unitIds.push_back(u.id.value_or(QString()));
    // The list is compared with the last one shown, so the unit picker is refilled only when the
    // options change, for instance with another item.
    if (unitIds != m_shownUnitIds) {
        m_shownUnitIds = unitIds;
        m_unit->setItems(unitIds);
    }
    m_unitBox->setVisible(!unitIds.empty());
    std::optional<QString> unit = r.meta.unit;
    // A row without a unit shows its first option; this is display only, and the state is not
    // told. With options "kg" and "box", no unit shows "kg", while a unit outside the list shows
    // no selection.
    if (!unit && !unitIds.empty())
        unit = unitIds.front();
    m_unit->setSelectedItem(unit && std::find(unitIds.begin(), unitIds.end(), *unit) != unitIds.end() ? unit : std::nullopt);

    std::optional<QString> group;
    // A group missing from the listed ids leaves the picker without a selection, though the row
    // keeps its group.
    if (r.meta.taxGroup && r.meta.taxGroup->id && std::find(m_shownTaxIds.begin(), m_shownTaxIds.end(), *r.meta.taxGroup->id) != m_shownTaxIds.end())
        group = r.meta.taxGroup->id;
    m_tax->setSelectedItem(group);
    refreshBatchRow();
}

// Relies on the checks in refresh(), its caller, for a state and a valid index. The row has two
// uses: picking from existing batches, or drafting one batch for a purchase. Picking wins when
// both are allowed, and with neither the row is hidden.
void PurchaseOrderItemCard::refreshBatchRow()
{
    const OrderItemTableParams& p = m_state->params();
    const bool picking = p.enableBatchSelection;
    const bool drafting = !picking && !p.isSale && (p.canCreateBatch || p.canEditBatch);
    m_batchRow->setVisible(picking || drafting);
    if (!picking && !drafting)
        return;
    const bool hasItem = m_state->hasItem(m_index);
    if (picking) {
        QStringList numbers;
        for (const auto& b : m_state->selectedBatchesOf(m_index))
            numbers << b.batchNumber;
        // Batches numbered A1 and A2 read "Batch: A1, A2". With none picked, the text tells
        // whether a batch or first an item is still to be chosen.
        m_batchText->setText(!numbers.isEmpty() ? QStringLiteral("Batch: ") + numbers.join(QStringLiteral(", "))
                                                : loc(hasItem ? "phPurNoBatchSelected" : "phPurSelectItemForPick"));
        m_batchButton->setText(numbers.isEmpty() ? QStringLiteral("Select batch") : QStringLiteral("Change batch"));
        m_batchButton->setEnabled(hasItem);
        return;
    }
    // A row has at most one draft, and its presence switches the text, the button's label and the
    // right that is needed.
    const auto draft = m_state->createdBatchOf(m_index);
    m_batchText->setText(draft ? QStringLiteral("Batch: ") + draft->batchNumber : loc(hasItem ? "phPurNoBatchYet" : "phPurSelectItemForBatch"));
    m_batchButton->setText(draft ? QStringLiteral("Edit batch") : QStringLiteral("Add batch"));
    // A draft is changed only with the right to edit batches, made only with the right to create.
    m_batchButton->setEnabled(hasItem && (draft ? p.canEditBatch : p.canCreateBatch));
}
