/*
 * Builds the desktop item form and carries its input to the item holder. The input widgets sit
 * mostly in m_f and choices such as unit and warehouse in m_form; state() joins both into one
 * snapshot for the checks and the save. The constructor must build the sections before it listens
 * to the holders, since the render methods work on widgets the sections create. save() only hands
 * the item over; the outcome comes back through onItemState(), which closes the panel or leaves it
 * open with the error.
 */
#include "screens/items/item_form_desktop.h"

#include "cubit/category/category_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_batch_row.h"
#include "utils/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/right_side_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ItemFormDesktop::ItemFormDesktop(ItemHolders holders, std::optional<ItemWithRelational> existing,
                                 std::optional<UnitConversationWithUnit> conversion, std::function<void()> onUpdated, QWidget* parent)
    : QWidget(parent)
    , m_form(std::move(holders), std::move(existing), std::move(conversion), QStringLiteral("ItemScreenDesktop"))
    , m_onUpdated(std::move(onUpdated))
{
    setObjectName(isEdit() ? QStringLiteral("editItemScreenDesktop") : QStringLiteral("addItemScreenDesktop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop initState") : QStringLiteral("[Item] AddItemScreenDesktop initState"));
    // Reset before this form listens to the holders, so the change does not reach
    // renderCategories() while the category field does not exist yet.
    m_form.holders().categories->resetCategoryState();

    auto* col = bareLayout<QVBoxLayout>(this, 0);
    auto* header = new QWidget(this);
    header->setFixedHeight(60);
    header->setObjectName(QStringLiteral("itemFormHeader"));
    header->setStyleSheet(QStringLiteral("#itemFormHeader { border-bottom: 1px solid #E3E8F0; }"));
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(12, 0, 16, 0);
    auto* back = new QToolButton(header);
    back->setObjectName(QStringLiteral("itemFormBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { closeRightSideModal(this); });
    hrow->addWidget(back);
    hrow->addWidget(invTitle(isEdit() ? loc("itemsEditItem") : loc("itemsAddItem"), 14, AppColors::primaryBlue, header), 1);
    auto* saveButton = new QPushButton(loc("save"), header);
    saveButton->setObjectName(QStringLiteral("itemFormSave"));
    saveButton->setIcon(invIcon(InvIcon::download, Qt::white, 18));
    saveButton->setMinimumSize(110, 40);
    saveButton->setCursor(Qt::PointingHandCursor);
    saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; font-weight: bold; }").arg(AppColors::primaryBlue.name()));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    hrow->addWidget(saveButton);
    col->addWidget(header);

    QVBoxLayout* bcol = itemFormBody(this, col, QMargins(24, 16, 24, 24), 16).column;
    // The braces run the four builders from left to right, which is also the order on screen. They
    // set widget pointers that hold no value before, so nothing may render earlier.
    for (QWidget* section : {buildBasic(), buildPricing(), buildStock(), buildBatches()})
        bcol->addWidget(section);
    bcol->addStretch(1);
    listenToItemHolders(this, m_form.holders(), &ItemFormDesktop::renderCategories, &ItemFormDesktop::renderTaxGroups,
                        &ItemFormDesktop::renderWarehouses, &ItemFormDesktop::onItemState);

    // The warehouse chosen at open: the only one, else the default one.
    m_form.pickStartWarehouse();
    if (isEdit()) {
        m_f.fill(m_form);
        // A stored code counts as typed, so onCodeChanged() does not trim what is entered over it
        // later.
        m_typedByHand = true;
        if (m_form.unit().primaryUnitId)
            m_unitButton->setText(loc("itemsEditUnit"));
        // Reading waits until the constructor has returned and the event loop runs; with the form
        // as context, the call is dropped if the form is deleted first.
        QTimer::singleShot(0, this, [this] { loadStored(); });
    }
    showItemUnitSummary(m_form, m_unitSummary);
    renderType();
    renderCategories();
    renderTaxGroups();
    renderWarehouses();
    renderBatchRows();
}

ItemFormDesktop::~ItemFormDesktop()
{
    // A form that goes away during a save takes its overlay along; the QPointer is null if the
    // overlay went first.
    if (m_progress)
        m_progress->closeWith();
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop dispose") : QStringLiteral("[Item] AddItemScreenDesktop dispose"));
}

void ItemFormDesktop::renderBatchRows()
{
    const int shown = m_f.showBatches(m_form, false);
    // Tells no batches at all from none to show here: with three rows and none shown the second
    // text appears, with one shown the label is hidden.
    m_noBatches->setText(m_f.batches.empty() ? loc("itemFormNoBatches") : loc("itemFormNoBatchesHere"));
    m_noBatches->setVisible(shown == 0);
    m_addBatch->setVisible(m_form.mayCreateBatch());
}

void ItemFormDesktop::setItemType(qint64 type)
{
    m_form.setItemType(type);
    renderType();
}

void ItemFormDesktop::renderType() { m_f.showType(m_form); }

// Tells a code entered at once from one typed key by key. Typing passes through lengths up to 12,
// which sets m_typedByHand for the rest of the form's life. Without that flag, 13 characters
// arriving in one go are trimmed: a space, 11 digits and a space become the 11 digits.
void ItemFormDesktop::onCodeChanged(const QString& text)
{
    if (text.size() <= 12) {
        m_typedByHand = true;
    } else if (text.size() == 13 && !m_typedByHand) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && t != text)
            m_f.code->setText(t);
    }
    // Reads the field, not the argument, because the trim above may have replaced the text.
    m_assign->setVisible(m_f.code->text().isEmpty());
}

// Asks for the list while it is still in its initial state; the holder's later change leads back
// here to fill the field. In other states the entries stay as they are.
void ItemFormDesktop::renderCategories()
{
    const auto choices = m_form.categories();
    if (choices.status == ItemEditForm::ListStatus::initial)
        m_form.requestCategories();
    else if (choices.status == ItemEditForm::ListStatus::loaded)
        setIdPickEntries(m_category, choices.entries, m_form.categoryId());
}

void ItemFormDesktop::renderTaxGroups()
{
    showItemTaxGroups(m_form, m_taxGroup);
}

void ItemFormDesktop::renderWarehouses()
{
    if (showItemWarehouses(m_form, m_warehouse, m_warehouseFixed, m_warehouseStatus))
        renderBatchRows();
}

void ItemFormDesktop::selectWarehouse(const QString& id)
{
    m_form.pickWarehouse(id);
    m_warehouse->setSelectedItem(id);
    renderBatchRows();
}

// Fills in what is read from storage for an item being edited. When the stock cannot be read, an
// error is shown and no batch rows appear, but the wholesale prices are still added.
void ItemFormDesktop::loadStored()
{
    const ItemEditForm::Stored stored = m_form.loadStored();
    if (stored.stockRead) {
        if (stored.openingStock) {
            m_f.fillStock(m_form, stored);
            // Set after fillStock(), so the list shows the warehouse that m_form holds from then
            // on.
            m_warehouse->setSelectedItem(m_form.warehouseId());
        }
        for (const auto& b : stored.batches)
            addBatchRow(b);
    } else {
        CommonSnackbar::showError(loc("itemsBatchesNotLoaded"), true);
    }
    for (const auto& w : stored.wholesale)
        addWholesaleRow(amounts::fmtQty(w.minQuantity), amounts::editableAmount(w.price), w.id);
    renderWarehouses();
    renderBatchRows();
    renderType();
}

QString ItemFormDesktop::unitSummary() const { return m_form.unitSummary(); }

void ItemFormDesktop::applyUnitResult(const QVariantMap& r)
{
    m_unitButton->setText(m_form.applyUnitResult(r) ? loc("itemsEditUnit") : loc("itemsSelectUnit"));
    showItemUnitSummary(m_form, m_unitSummary);
}

QCoro::Task<void> ItemFormDesktop::openUnitDialog()
{
    QPointer<ItemFormDesktop> self(this);
    auto task = UnitSelectionScreenDesktop::open(this, m_form.unit(), m_form.holders().units, m_form.holders().conversions);
    const auto result = co_await task;
    // The form can be destroyed while the dialog is open, so no member is touched before this
    // check.
    if (!self)
        co_return;
    m_unitButton->setText(loc("itemsSelectUnit"));
    if (result)
        applyUnitResult(*result);
}

std::optional<QString> ItemFormDesktop::batchError() const
{
    if (const auto e = state().batchFailure(ItemFormState::BatchOrder::datesFirst))
        return e->message;
    return std::nullopt;
}

ItemFormState ItemFormDesktop::state() const { return m_form.state(m_f.texts(), m_f.wholesaleInput(), m_f.batchInput()); }

ItemForm ItemFormDesktop::buildForm() const { return state().build(); }

bool ItemFormDesktop::save()
{
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop _saveItem") : QStringLiteral("[Item] AddItemScreenDesktop _saveItem"));
    if (!itemsEnsureRight(m_form.saveRight()))
        return false;
    // Fields of a hidden section are not checked: a service hands over no stock.
    bool valid = m_f.validate(m_form.isService());
    // Text in the tax field that names no tax group is refused, not saved as "no tax".
    if (!m_taxGroup->settleTypedText()) {
        // The tax check runs even when a field has failed, so both are marked in the same attempt.
        m_taxGroup->setErrorText(loc("taxRateNotInList"));
        if (auto* scroll = findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(m_taxGroup, 20, 40);
        valid = false;
    }
    if (!valid)
        return false;
    loggerDavuveZaz().info(QStringLiteral("[Item] AddItemScreenDesktop _saveItem form validated"));
    if (!m_form.isService()) {
        if (const auto e = batchError()) {
            CommonSnackbar::showError(*e);
            return false;
        }
    }
    // One snapshot serves the refusal check and the submit, so what was checked is what is handed
    // over.
    const ItemFormState st = state();
    // Saved before the stored batches were read, the holder leaves them as they are.
    if (const auto refusal = st.saveRefusal(false)) {
        CommonSnackbar::showError(*refusal);
        return false;
    }
    m_form.submit(st);
    return true;
}

void ItemFormDesktop::onItemState()
{
    const auto& st = m_form.holders().items->state();
    if (std::holds_alternative<ItemSaving>(st)) {
        // Should ItemSaving be reported again, the open overlay is kept instead of stacking a
        // second one.
        if (!m_progress)
            m_progress = openItemSavingOverlay(this);
        return;
    }
    if (std::holds_alternative<ItemSaved>(st)) {
        if (m_progress)
            m_progress->closeWith();
        // The callback runs while the form still exists; closing the panel comes last because it
        // may end the form.
        if (m_onUpdated)
            m_onUpdated();
        CommonSnackbar::showSuccess(isEdit() ? loc("itemsItemUpdated") : loc("itemsItemSaved"));
        closeRightSideModal(this, true);
        return;
    }
    if (const auto* e = std::get_if<ItemSaveError>(&st)) {
        if (m_progress)
            m_progress->closeWith();
        CommonSnackbar::showError(e->message);
    }
}
