/*
 * Runs the phone form that creates or edits an item, on top of m_form, which holds the picked ids
 * and the unit, and m_f, which holds input fields. The constructor builds the sections, listens to
 * the holders and renders once; in edit mode loadStored() follows from the event loop. save()
 * checks a snapshot of both parts and submits it, and onItemState() picks up the outcome, closing
 * the page or letting the user try again. m_saving links these two and blocks a second save
 * meanwhile.
 */
#include "screens/items/mobile/item_form_mobile.h"

#include "cubit/category/category_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/mobile/unit_selection_screen.h"
#include "utils/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/barcode_scan_sheet.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/section_card.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/pushed_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The unit button's label once the form holds a unit; English in every language.
const QString kEditUnitEnglish = QStringLiteral("Edit Unit");

} // namespace

ItemFormMobile::ItemFormMobile(ItemHolders holders, std::optional<ItemWithRelational> existing, std::optional<UnitConversationWithUnit> conversion,
                               QWidget* parent)
    : QWidget(parent)
    , m_form(std::move(holders), std::move(existing), std::move(conversion), QStringLiteral("ItemScreenMobile"))
{
    setObjectName(isEdit() ? QStringLiteral("editItemScreenMobile") : QStringLiteral("addItemScreenMobile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background: #F6F8FA; }").arg(objectName()));
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenMobile initState") : QStringLiteral("[Item] AddItemScreenMobile initState"));

    auto* col = bareLayout<QVBoxLayout>(this, 0);
    m_saveButton = new AppBarSaveButton([this] { save(); });
    m_saveButton->setObjectName(QStringLiteral("itemFormSave"));
    m_bar = new InternalPageAppBar(isEdit() ? loc("itemsEditItem") : loc("gridAddNewItem"), {m_saveButton}, true, std::nullopt, this);
    col->addWidget(m_bar);
    const ItemFormBody body = itemFormBody(this, col, QMargins(12, 12, 12, 24), 14);
    m_scroll = body.scroll;
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body.body->setObjectName(QStringLiteral("itemFormBody"));
    body.body->setStyleSheet(QStringLiteral("#itemFormBody { background: #F6F8FA; }"));
    QVBoxLayout* bcol = body.column;
    // The elements of a braced list are evaluated left to right, so the sections are built in the
    // order they are shown. They come before the listeners and render calls below, which use their
    // widgets.
    for (QWidget* section : {buildBasic(), buildPricing(), buildStock(), buildBatches()})
        bcol->addWidget(section);
    bcol->addStretch(1);
    listenToItemHolders(this, m_form.holders(), &ItemFormMobile::renderCategories, &ItemFormMobile::renderTaxGroups,
                        &ItemFormMobile::renderWarehouses, &ItemFormMobile::onItemState);

    if (isEdit()) {
        m_f.fill(m_form);
        if (m_form.unit().primaryUnitId)
            m_unitButton->setText(kEditUnitEnglish);
        // Put off to the event loop, so the page is fully built first. loadStored() ends by
        // rendering the rows, the type and the save button again.
        QTimer::singleShot(0, this, [this] { loadStored(); });
    }
    // The first rendering is done by hand, since a holder that is already loaded may send no
    // further change.
    showItemUnitSummary(m_form, m_unitSummary);
    renderCode();
    renderType();
    renderCategories();
    renderTaxGroups();
    renderWarehouses();
    renderBatchRows();
    renderSave();
}

ItemFormMobile::~ItemFormMobile()
{
    if (m_progress)
        m_progress->closeWith();
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenMobile dispose") : QStringLiteral("[Item] AddItemScreenMobile dispose"));
}

QCoro::Task<bool> ItemFormMobile::open(QWidget* context, ItemHolders holders, std::optional<ItemWithRelational> existing,
                                       std::optional<UnitConversationWithUnit> conversion)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        co_return false;
    auto* page = new ItemFormMobile(std::move(holders), std::move(existing), std::move(conversion));
    // Connected here and not in the constructor, so a form constructed directly leaves the signal
    // to its creator.
    QObject::connect(page, &ItemFormMobile::scanRequested, page, [page] { page->scanWithSheet(); });
    QCoro::Task<QVariant> popped = pushPageForResult(nav, page);
    const QVariant value = co_await popped;
    // Only a real bool true, as onItemState() pops it, counts as saved. The type check matters
    // because toBool() alone would also accept the string "yes"; an invalid value gives false.
    co_return value.typeId() == QMetaType::Bool && value.toBool();
}

void ItemFormMobile::renderBatchRows()
{
    // A new item's rows are all shown, whatever warehouse is chosen.
    const int shown = m_f.showBatches(m_form, !isEdit());
    // The edit form's sentence is English in every language, the create form's is translated.
    m_noBatches->setText(isEdit() ? loc("itemFormNoBatchesInWarehouse") : loc("itemFormNoBatches"));
    // Zero visible rows mean "no batches" only once the batches are loaded; before that, or after
    // a failed load, the sentence could be untrue.
    m_noBatches->setVisible(shown == 0 && batchesLoaded());
    // A new item has no stored batches to wait for, while an edited one gets the button only after
    // its own are in.
    m_addBatch->setVisible(m_form.mayCreateBatch() && (batchesLoaded() || !isEdit()));
    m_batchStatus->setVisible(isEdit() && batchesLoadFailed());
    m_batchStatus->setText(loc("itemFormBatchesLoadFailed"));
}

void ItemFormMobile::setItemType(qint64 type)
{
    m_form.setItemType(type);
    renderType();
}

void ItemFormMobile::renderType() { m_f.showType(m_form); }

void ItemFormMobile::renderCode()
{
    // Assigning and scanning are offered while the code is empty, so that neither button replaces
    // a code already there.
    const bool empty = m_f.code->text().isEmpty();
    m_assign->setVisible(empty);
    m_scan->setVisible(empty);
}

void ItemFormMobile::renderSave()
{
    m_saveButton->setEnabled(saveEnabled());
}

// A new item can be saved unless a save is running; a stored one also needs its batches loaded.
bool ItemFormMobile::saveEnabled() const { return !m_saving && (!isEdit() || batchesLoaded()); }

void ItemFormMobile::applyScannedCode(const QString& code)
{
    if (code.isEmpty())
        return;
    m_f.code->setText(code);
    renderCode();
}

void ItemFormMobile::scanFailed() { CommonSnackbar::showError(loc("itemFormScanFailed")); }

void ItemFormMobile::setDiscountType(const QString& type)
{
    // Entry 1 is percent; every other type selects entry 0.
    m_f.discountType->setCurrentIndex(ItemFormState::storedDiscountType(type) == QLatin1String("percent") ? 1 : 0);
}

// The failure text is hidden at the start and shown again only for the failed status. While a load
// runs, no branch touches m_category, so a list already shown stays visible and a hidden one stays
// hidden.
void ItemFormMobile::renderCategories()
{
    using Status = ItemEditForm::ListStatus;
    m_categoryStatus->hide();
    const auto choices = m_form.categories();
    if (choices.status == Status::initial || choices.status == Status::failed)
        m_category->hide();
    if (choices.status == Status::initial) {
        // The answer arrives as a holder change, which runs this method again through the listener
        // set up in the constructor.
        m_form.requestCategories();
    } else if (choices.status == Status::failed) {
        m_categoryStatus->setText(loc("itemFormFailedToLoadCategories"));
        m_categoryStatus->show();
    } else if (choices.status == Status::loaded) {
        setIdPickEntries(m_category, choices.entries, m_form.categoryId());
        m_category->show();
    }
}

void ItemFormMobile::selectCategory(const std::optional<QString>& id)
{
    m_form.pickCategory(id);
    m_category->setSelectedItem(id);
}

void ItemFormMobile::renderTaxGroups()
{
    showItemTaxGroups(m_form, m_taxGroup);
}

void ItemFormMobile::selectTaxGroup(const std::optional<QString>& id)
{
    m_form.pickTaxGroup(id);
    m_taxGroup->setSelectedItem(id);
}

void ItemFormMobile::renderWarehouses()
{
    if (showItemWarehouses(m_form, m_warehouse, m_warehouseFixed, m_warehouseStatus))
        renderBatchRows();
}

void ItemFormMobile::selectWarehouse(const std::optional<QString>& id)
{
    // The form takes the id before renderBatchRows() runs, because the rows shown for a stored
    // item depend on the chosen warehouse.
    m_form.pickWarehouse(id);
    m_warehouse->setSelectedItem(id);
    renderBatchRows();
}

void ItemFormMobile::loadStored()
{
    // A failed read of the batches leaves the form unsavable (a save would delete them).
    const ItemEditForm::Stored stored = m_form.loadStored();
    if (stored.openingStock) {
        m_f.fillStock(m_form, stored);
        m_warehouse->setSelectedItem(m_form.warehouseId());
    }
    for (const auto& b : stored.batches)
        addBatchRow(b);
    for (const auto& w : stored.wholesale)
        addWholesaleRow(amounts::editableAmount(w.price), amounts::fmtQty(w.minQuantity), w.id);
    renderWarehouses();
    renderBatchRows();
    renderType();
    // Comes after the read because saveEnabled() depends on batchesLoaded(); this is where a
    // stored item's save button becomes usable.
    renderSave();
}

void ItemFormMobile::applyUnitResult(const QVariantMap& r)
{
    // A result without a primary unit leaves the label as the page's closing set it.
    if (m_form.applyUnitResult(r))
        m_unitButton->setText(kEditUnitEnglish);
    showItemUnitSummary(m_form, m_unitSummary);
}

QCoro::Task<void> ItemFormMobile::openUnitPage()
{
    QPointer<ItemFormMobile> self(this);
    auto task = UnitSelectionScreen::open(this, m_form.unit(), m_form.holders().units, m_form.holders().conversions);
    const auto result = co_await task;
    if (!self)
        co_return;
    // Whatever the page answered, its closing resets the label (a stored item's in the interface
    // language); a returned unit then labels it again.
    m_unitButton->setText(isEdit() ? loc("itemsEditUnit") : loc("itemsSelectUnit"));
    if (result)
        applyUnitResult(*result);
}

QCoro::Task<void> ItemFormMobile::scanWithSheet()
{
    QPointer<ItemFormMobile> self(this);
    auto task = BarcodeScanSheet::scan(this);
    const std::optional<QString> code = co_await task;
    // The text is trimmed, so " 4006 " becomes "4006"; a scan without a code or with blanks alone
    // leaves the field as it was.
    if (self && code && !code->trimmed().isEmpty())
        applyScannedCode(code->trimmed());
}

ItemFormState ItemFormMobile::state() const { return m_form.state(m_f.texts(), m_f.wholesaleInput(), m_f.batchInput()); }

// True means that the save was submitted, not that it succeeded; the outcome reaches
// onItemState(). A check that fails returns before m_saving is set, so the form can be corrected
// and saved again.
bool ItemFormMobile::save()
{
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenMobile _saveItem") : QStringLiteral("[Item] AddItemScreenMobile _saveItem"));
    // A second call during a save is ignored without a message, while missing batches are
    // explained: failed, or just not ready yet.
    if (!saveEnabled()) {
        if (isEdit() && !batchesLoaded())
            CommonSnackbar::showError(batchesLoadFailed() ? loc("itemFormBatchesLoadFailed") : loc("itemFormBatchesNotReady"));
        return false;
    }
    if (!itemsEnsureRight(m_form.saveRight()))
        return false;
    // Every visible field shows its message; a service's hidden stock fields are not checked.
    const bool valid = m_f.validate(m_form.isService());
    // One snapshot serves the remaining checks and submit(), so what is handed on is what was
    // checked.
    const ItemFormState st = state();
    if (!valid || !st.fieldFailures().empty())
        return false;
    if (!st.isService()) {
        if (const auto failure = st.batchFailure(ItemFormState::BatchOrder::quantityFirst)) {
            // The failure's row indexes m_f.batches, so 0 is the first row. If the failing part
            // has no field, the message is shown without marking or scrolling to anything.
            if (CommonTextField* f = m_f.batches[size_t(failure->row)]->fieldFor(failure->part)) {
                f->validate();
                m_scroll->ensureWidgetVisible(f, 20, 60);
            }
            CommonSnackbar::showError(failure->message);
            return false;
        }
    }
    if (const auto refusal = st.saveRefusal(true)) {
        CommonSnackbar::showError(*refusal);
        return false;
    }
    // Has to precede submit(): onItemState() ignores states while m_saving is false and would miss
    // one sent during the call.
    m_saving = true;
    renderSave();
    m_form.submit(st);
    return true;
}

void ItemFormMobile::onItemState()
{
    const auto& st = m_form.holders().items->state();
    // The holder can also report changes this form did not cause; without this check they could
    // close it or show a message.
    if (!m_saving)
        return;
    if (std::holds_alternative<ItemSaving>(st)) {
        if (!m_progress)
            m_progress = openItemSavingOverlay(this);
        return;
    }
    if (std::holds_alternative<ItemSaved>(st)) {
        m_saving = false;
        if (m_progress)
            m_progress->closeWith();
        CommonSnackbar::showSuccess(isEdit() ? loc("itemFormItemUpdated") : loc("itemFormItemSaved"));
        // Pops only if this page is on top, so that a page opened over it is not closed in its
        // place. The true becomes the result of open().
        if (Navigator* nav = Navigator::of(this); nav && nav->currentPage() == this)
            nav->pop(true);
        return;
    }
    if (const auto* e = std::get_if<ItemSaveError>(&st)) {
        // Cleared before renderSave(), which reads it through saveEnabled(). The page and its
        // entries stay, so the user can save again.
        m_saving = false;
        if (m_progress)
            m_progress->closeWith();
        CommonSnackbar::showError(e->message);
        renderSave();
    }
}

