/*
 * Shows one row of the order item state as a card and sends the user's edits back to that state.
 * Edits go straight to OrderItemTableState with the current m_row; removing the row, picking
 * batches and adding an item leave as signals for the owner to handle. The card does no
 * arithmetic: refresh() copies the state's figures into the fields. m_drawing is raised while the
 * card writes to its own widgets, so that pickers and fields do not report those writes as user
 * edits. The pickers hold ids only, and the names are looked up when shown.
 */
#include "widgets/line_items/mobile/line_item_card_mobile.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "utils/amounts/editable_amount.h"
#include "widgets/common/captioned_field.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLineCardTouch = 48;

QString taxGroupLabel(const TaxGroupModel& g)
{
    return g.name + QStringLiteral(" (") + amounts::shortestReal(g.rate) + QStringLiteral("%)");
}

} // namespace

// The card keeps a pointer to the state and a row number, never a reference to the row itself, so
// the row is looked up again at each use. Without `batchRow` no batch widgets are made, and
// refresh() tests m_batchRow before using them.
LineItemCardMobile::LineItemCardMobile(OrderItemTableState* state, int row, Texts texts, bool batchRow, bool canAddItem, QWidget* parent)
    : QFrame(parent)
    , m_state(state)
    , m_row(row)
    , m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("lineItemCard"));
    setStyleSheet(QStringLiteral("QFrame#lineItemCard{background:white;border:1px solid %1;border-radius:10px;}"
                                 "QLineEdit{min-height:46px;padding:0 8px;border:1px solid %1;border-radius:6px;background:white;}"
                                 "QLineEdit:read-only{background:#F6F8FA;}")
                      .arg(AppColors::border.name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 8, 12, 12);
    col->setSpacing(8);

    auto* head = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lineItemCardTitle"));
    m_title->setStyleSheet(QStringLiteral("font-weight:600;font-size:14px;color:%1;").arg(AppColors::textDark.name()));
    head->addWidget(m_title);
    head->addStretch(1);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("lineItemCardDelete"));
    m_delete->setText(QStringLiteral("✕"));
    m_delete->setToolTip(loc("delete"));
    m_delete->setMinimumSize(kLineCardTouch, kLineCardTouch);
    m_delete->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-size:18px;border:none;}").arg(AppColors::errorRed.name()));
    // The row number is read at the click, not captured here, so the signal stays right after
    // setRow() has moved the card. The other handlers do the same.
    connect(m_delete, &QToolButton::clicked, this, [this] { emit removeRequested(m_row); });
    head->addWidget(m_delete);
    col->addLayout(head);

    CustomSearchableDropdownMobile<QString>::Options io;
    io.itemLabel = [this](const QString& id) { return itemLabel(id); };
    // The picker gives an id, while the state wants the whole choice, so it is searched for among
    // the current choices. A cleared pick or an id no longer offered changes nothing. The handler
    // returns right after itemChosen(), so it does not step on through a list that the state may
    // have rebuilt during the call.
    io.onChanged = [this](std::optional<QString> id) {
        if (m_drawing || !m_state || !id)
            return;
        for (const auto& c : m_state->itemChoices()) {
            if (c.item.item.id == *id) {
                m_state->itemChosen(m_row, c);
                return;
            }
        }
    };
    io.config.labelText = m_texts.selectItem;
    io.config.hintText = m_texts.searchItems;
    // The picker does not narrow the list itself: typed text goes to the state through
    // onSearchChanged, and refreshChoices() brings the state's choices back into the picker.
    io.config.filterLocally = false;
    io.config.allowNewItem = true;
    if (canAddItem) {
        io.config.addNewText = m_texts.addNewItem;
        io.config.onAddNew = [this] { emit addItemRequested(m_row); };
    }
    io.config.onSearchChanged = [this](const QString& text) {
        if (!m_drawing && m_state)
            m_state->itemTextTyped(m_row, text);
    };
    m_itemPicker = new CustomSearchableDropdownMobile<QString>(std::move(io), this);
    m_itemPicker->setObjectName(QStringLiteral("lineItemCardItem"));
    col->addWidget(m_itemPicker);

    m_deleted = new QLabel(loc("gridItemDeletedWarning"), this);
    m_deleted->setObjectName(QStringLiteral("lineItemCardDeleted"));
    m_deleted->setWordWrap(true);
    m_deleted->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::accentOrange.name()));
    col->addWidget(m_deleted);

    if (batchRow) {
        m_batchRow = new QWidget(this);
        auto* b = new QHBoxLayout(m_batchRow);
        b->setContentsMargins(0, 0, 0, 0);
        m_batchLabel = new QLabel(m_batchRow);
        m_batchLabel->setObjectName(QStringLiteral("lineItemCardBatches"));
        // Many joined batch numbers get clipped instead of making the card wider than the phone.
        m_batchLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        b->addWidget(m_batchLabel, 1);
        m_batchButton = new QPushButton(m_batchRow);
        m_batchButton->setObjectName(QStringLiteral("lineItemCardPickBatches"));
        m_batchButton->setMinimumHeight(kLineCardTouch);
        connect(m_batchButton, &QPushButton::clicked, this, [this] { emit batchPickRequested(m_row); });
        b->addWidget(m_batchButton);
        col->addWidget(m_batchRow);
    }

    m_qty = numberField(QStringLiteral("lineItemCardQty"));
    m_price = numberField(QStringLiteral("lineItemCardPrice"));
    CustomSearchableDropdownMobile<QString>::Options uo;
    // An id that is not among the row's units is shown as it is. The row is checked first, since
    // the picker can ask for a label after rows have been removed from the state.
    uo.itemLabel = [this](const QString& id) {
        if (m_state && m_row < m_state->rowCount())
            for (const auto& u : m_state->row(m_row).meta.unitOptions)
                if (u.id == id)
                    return u.name;
        return id;
    };
    // Unlike the item picker, a cleared unit is passed on, so the state hears of an empty choice.
    uo.onChanged = [this](std::optional<QString> id) {
        if (!m_drawing && m_state)
            m_state->unitChosen(m_row, id);
    };
    uo.config.hintText = loc("phSaleSelectUnit");
    m_unitPicker = new CustomSearchableDropdownMobile<QString>(std::move(uo), this);
    m_unitPicker->setObjectName(QStringLiteral("lineItemCardUnit"));
    m_unitBox = captionedField(loc("phSaleUnit"), m_unitPicker, this);
    auto* qtyRow = new QHBoxLayout;
    qtyRow->setSpacing(8);
    qtyRow->addWidget(captionedField(loc("phSaleQty"), m_qty, this), 1);
    qtyRow->addWidget(m_unitBox, 1);
    qtyRow->addWidget(captionedField(loc("phSalePriceUnit"), m_price, this), 1);
    col->addLayout(qtyRow);

    m_discPct = numberField(QStringLiteral("lineItemCardDiscPct"));
    m_discAmt = numberField(QStringLiteral("lineItemCardDiscAmt"));
    auto* discountRow = new QHBoxLayout;
    discountRow->setSpacing(8);
    discountRow->addWidget(captionedField(loc("phSaleDiscountPct"), m_discPct, this), 1);
    discountRow->addWidget(captionedField(loc("phSaleDiscountAmount"), m_discAmt, this), 1);
    col->addLayout(discountRow);

    CustomSearchableDropdownMobile<QString>::Options to;
    to.itemLabel = [this](const QString& id) {
        if (m_state && m_state->taxGroups())
            for (const auto& g : *m_state->taxGroups())
                if (g.id && *g.id == id)
                    return taxGroupLabel(g);
        return id;
    };
    // The group is copied out of the list before the state is called. A cleared pick leaves it
    // empty, and so does an id that matches no group; both reach the state as no tax group.
    to.onChanged = [this](std::optional<QString> id) {
        if (m_drawing || !m_state || !m_state->taxGroups())
            return;
        std::optional<TaxGroupModel> group;
        if (id)
            for (const auto& g : *m_state->taxGroups())
                if (g.id && *g.id == *id)
                    group = g;
        m_state->taxGroupChosen(m_row, group);
    };
    to.config.hintText = loc("gridSelectTaxGroup");
    m_taxPicker = new CustomSearchableDropdownMobile<QString>(std::move(to), this);
    m_taxPicker->setObjectName(QStringLiteral("lineItemCardTaxGroup"));
    // Read-only, so setIfIdle() updates it even while it has the focus.
    m_taxAmt = numberField(QStringLiteral("lineItemCardTaxAmt"), true);
    auto* taxRow = new QHBoxLayout;
    taxRow->setSpacing(8);
    // The group's name with its rate ("IGST@18% (18.0%)") takes the wider share, so it reads whole
    // beside the tax figure on a 360 px phone.
    taxRow->addWidget(captionedField(loc("phSaleTaxGroup"), m_taxPicker, this), 3);
    taxRow->addWidget(captionedField(loc("gridTaxAmount"), m_taxAmt, this), 2);
    col->addLayout(taxRow);

    auto* totalBox = new QFrame(this);
    totalBox->setObjectName(QStringLiteral("lineItemCardTotalBox"));
    totalBox->setStyleSheet(QStringLiteral("QFrame#lineItemCardTotalBox{background:%1;border:none;border-radius:8px;}").arg(AppColors::lightBlue.name()));
    auto* t = new QHBoxLayout(totalBox);
    t->setContentsMargins(10, 6, 10, 6);
    auto* totalCaption = new QLabel(loc("phSaleTotalAmountColon"), totalBox);
    totalCaption->setStyleSheet(QStringLiteral("font-weight:600;color:%1;").arg(AppColors::textDark.name()));
    t->addWidget(totalCaption);
    m_total = numberField(QStringLiteral("lineItemCardTotal"));
    m_total->setPlaceholderText(loc("totalAmount"));
    t->addWidget(m_total, 1);
    col->addWidget(totalBox);

    // The four plain number fields differ only in the state method they call, so that method is
    // passed as a member pointer. Total focus is dropped before the edit is sent, so the state no
    // longer treats the total as being typed when it handles the new figure.
    auto forward = [this](QLineEdit* field, void (OrderItemTableState::*edit)(int, const QString&)) {
        connect(field, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            if (m_drawing || !m_state || m_row >= m_state->rowCount())
                return;
            // Typing here means the total field is no longer being typed in.
            if (m_state->row(m_row).totalFocused)
                m_state->setTotalFocused(m_row, false);
            (m_state->*edit)(m_row, text);
        });
    };
    forward(m_qty, &OrderItemTableState::qtyEdited);
    forward(m_price, &OrderItemTableState::priceEdited);
    forward(m_discPct, &OrderItemTableState::discPctEdited);
    forward(m_discAmt, &OrderItemTableState::discAmtEdited);
    // The focus flag is set before the text is sent, so the state already knows during
    // totalEdited() that the total is the field being typed in. The flag goes down again on Return
    // or when the field loses focus.
    connect(m_total, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_drawing || !m_state)
            return;
        // The typed text stays as typed while the user is in the field.
        m_state->setTotalFocused(m_row, true);
        m_state->totalEdited(m_row, text);
    });
    connect(m_total, &QLineEdit::editingFinished, this, [this] {
        if (m_state)
            m_state->setTotalFocused(m_row, false);
    });

    // The pickers get their lists before refresh() selects in them. The state is drawn here once,
    // so the owner need not refresh a new card.
    refreshChoices();
    refreshTaxGroups();
    refresh();
}

LineItemCardMobile::~LineItemCardMobile() = default;

QLineEdit* LineItemCardMobile::numberField(const QString& objectName, bool readOnly)
{
    auto* f = new QLineEdit(this);
    f->setObjectName(objectName);
    f->setReadOnly(readOnly);
    f->setMinimumHeight(kLineCardTouch);
    f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return f;
}

// Handlers read m_row when they run, so a new number is enough to point the whole card at another
// row; refresh() then shows that row's data.
void LineItemCardMobile::setRow(int row)
{
    m_row = row;
    refresh();
}

// Leaves alone an editable field that has the focus, so a redraw caused by typing does not rewrite
// the text under the cursor. Equal text is not set again. A value skipped here is shown by the
// first refresh() after the focus has left.
void LineItemCardMobile::setIfIdle(QLineEdit* field, const QString& text)
{
    if (field->text() == text || (field->hasFocus() && !field->isReadOnly()))
        return;
    field->setText(text);
}

// The row's own item comes first, as it may not be among the current choices. Next come the names
// collected by refreshChoices(), and last the bare id.
QString LineItemCardMobile::itemLabel(const QString& id) const
{
    if (m_state && m_row < m_state->rowCount()) {
        const GridRow& r = m_state->row(m_row);
        if (r.selectedItem && r.selectedItem->item.item.id == id)
            return r.selectedItem->item.item.name;
    }
    const auto it = m_itemNames.find(id);
    return it == m_itemNames.end() ? id : it->second;
}

// Names are added to m_itemNames and not removed, so an item that a later search drops from the
// choices can still be labelled. The picker's list is replaced only when the ids or their order
// differ, which spares an open list a needless reset.
void LineItemCardMobile::refreshChoices()
{
    if (!m_state)
        return;
    m_drawing = true;
    std::vector<QString> ids;
    for (const auto& c : m_state->itemChoices()) {
        ids.push_back(c.item.item.id);
        m_itemNames[c.item.item.id] = c.item.item.name;
    }
    if (ids != m_itemPicker->items())
        m_itemPicker->setItems(std::move(ids));
    m_drawing = false;
}

void LineItemCardMobile::refreshTaxGroups()
{
    if (!m_state)
        return;
    m_drawing = true;
    std::vector<QString> ids;
    // A group without an id cannot be told apart in a picker keyed by id, so it is left out. When
    // the state has no groups at all, the picker's list becomes empty.
    if (m_state->taxGroups())
        for (const auto& g : *m_state->taxGroups())
            if (g.id)
                ids.push_back(*g.id);
    if (ids != m_taxPicker->items())
        m_taxPicker->setItems(std::move(ids));
    // m_drawing is a plain flag and not a counter: it is lowered here, and refresh() raises and
    // lowers it for itself. Calling refresh() inside the guarded part would end the guard too
    // early.
    m_drawing = false;
    refresh();
}

// Redraws the card from the state. A row number outside the state, as can happen between a removal
// and setRow(), leaves the card as it was.
void LineItemCardMobile::refresh()
{
    if (!m_state || m_row < 0 || m_row >= m_state->rowCount())
        return;
    m_drawing = true;
    const GridRow& r = m_state->row(m_row);
    m_title->setText(QStringLiteral("#") + QString::number(m_row + 1));
    // A lone row offers no delete button; with two or more rows the state decides for each.
    m_delete->setVisible(m_state->rowCount() > 1 && m_state->canRemoveRow(m_row));

    const bool hasWarehouse = m_state->params().warehouse.has_value();
    m_itemPicker->setEnabled(hasWarehouse);
    std::optional<QString> item;
    if (r.selectedItem)
        item = r.selectedItem->item.item.id;
    const bool deleted = r.meta.itemDeleted;
    // The selection is set only when it differs, so a redraw does not disturb a picker that is
    // already right.
    if (!(item == m_itemPicker->selectedItem()))
        m_itemPicker->setSelectedItem(item);
    // With no item selected the picker's text is written directly: a deleted item's stored name
    // with a suffix, otherwise the name the user typed, otherwise nothing. While the field has the
    // focus it is left alone, so a search in progress is not overwritten.
    if (!item && !m_itemPicker->lineEdit()->hasFocus()) {
        QString shown;
        if (deleted)
            shown = r.itemName + loc("phSaleDeletedSuffix");
        else if (!r.typedItemName.isEmpty())
            shown = r.typedItemName;
        if (m_itemPicker->lineEdit()->text() != shown)
            m_itemPicker->lineEdit()->setText(shown);
    }
    m_deleted->setVisible(deleted);

    if (m_batchRow) {
        const auto& picked = m_state->selectedBatchesOf(m_row);
        QStringList numbers;
        for (const auto& b : picked)
            numbers << b.batchNumber;
        if (numbers.isEmpty()) {
            m_batchLabel->setText(m_texts.noBatch);
            m_batchLabel->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::textGrey.name()));
        } else {
            m_batchLabel->setText(m_texts.batchPrefix + numbers.join(QStringLiteral(", ")));
            m_batchLabel->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(AppColors::primaryBlue.name()));
        }
        m_batchButton->setText(numbers.isEmpty() ? m_texts.pickBatches : m_texts.changeBatches);
        // Batches belong to an item in a warehouse, so the button needs both.
        m_batchButton->setEnabled(r.selectedItem.has_value() && hasWarehouse);
    }

    std::vector<QString> units;
    for (const auto& u : r.meta.unitOptions)
        if (u.id)
            units.push_back(*u.id);
    // A row whose units all lack an id, or that has none, hides the unit picker together with its
    // caption, and the other two fields share the width.
    m_unitBox->setVisible(!units.empty());
    // The list goes in before the selection, so that the unit selected next is already among the
    // items.
    if (units != m_unitPicker->items())
        m_unitPicker->setItems(units);
    if (!(r.meta.unit == m_unitPicker->selectedItem()))
        m_unitPicker->setSelectedItem(r.meta.unit);

    // A tax group without an id shows as no selection, in line with refreshTaxGroups(), which does
    // not offer it.
    const std::optional<QString> group = r.meta.taxGroup ? r.meta.taxGroup->id : std::nullopt;
    if (!(group == m_taxPicker->selectedItem()))
        m_taxPicker->setSelectedItem(group);

    // Price and tax amount are formatted for display; quantity, discounts and total are shown just
    // as the state holds them.
    setIfIdle(m_qty, r.line.qty);
    setIfIdle(m_price, amounts::shownAmount(r.line.price));
    setIfIdle(m_discPct, r.line.discPct);
    setIfIdle(m_discAmt, r.line.discAmt);
    setIfIdle(m_taxAmt, amounts::shownAmount(r.line.taxAmt));
    setIfIdle(m_total, r.line.total);
    const bool discounts = m_state->discountsEnabled(m_row);
    m_discPct->setEnabled(discounts);
    m_discAmt->setEnabled(discounts);
    // Lowered only after the last write, so that none of the changes above is taken for a user
    // edit.
    m_drawing = false;
}
