/*
 * Shows a dialog in which one stock adjustment is entered, changed or deleted.
 * AdjustStockDesktop::show() wraps the form in a titled box and, on a phone, in a scroll area. The
 * form keeps the chosen type, warehouse, batch, unit and date in its own fields, which the pickers
 * update and submit() reads; quantity and price are read from their text fields. Warehouses come
 * from one cubit, while units, batches and the saving go through the other. Sending does not close
 * the dialog: m_sent marks a request as open, and onState() closes the dialog on success or keeps
 * it open on an error.
 */
#include "screens/inventory/adjustment/adjust_stock_desktop.h"

#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/required_field.h"
#include "utils/amounts/amount_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A scroll area that asks for the whole height of its form; the dialog gives it what the window
// has room for and the rest scrolls.
class WholeFormScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint to a size based on the font height, which would open a tall
    // form in a small box. Passing on the form's hint avoids that; the base hint serves while no
    // widget is set.
    QSize sizeHint() const override
    {
        const QWidget* w = widget();
        return w ? w->sizeHint() : QScrollArea::sizeHint();
    }
};

void log(const char* line) { loggerDavuveZaz().info(QString::fromLatin1(line)); }
} // namespace

QString AdjustStockForm::fmtQty(double value) { return shortQty(value); }

// The order matters: the widgets are created first, then units and batches are read, and only then
// does render() decide which pickers to show. Whether m_d.id has a value decides between changing
// a stored adjustment and adding a new one, here and in submit().
AdjustStockForm::AdjustStockForm(AdjustStockData data, std::shared_ptr<WarehouseCubit> warehouses,
                                         std::shared_ptr<StockTransactionCubit> movements, std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_d(std::move(data))
    , m_warehouses(std::move(warehouses))
    , m_movements(std::move(movements))
    , m_onSaved(std::move(onSaved))
    , m_batches(std::make_unique<std::vector<BatchModel>>())
    , m_units(std::make_unique<std::vector<UnitModel>>())
{
    setObjectName(QStringLiteral("stockAdjustmentForm"));
    log("[Item] StockAdjustmentForm initState");
    // Anything other than "out" counts as "in", so exactly one of the two buttons is lit at the
    // start.
    m_type = m_d.type == QStringLiteral("out") ? QStringLiteral("out") : QStringLiteral("in");
    m_warehouse = m_d.warehouse;
    // A new adjustment without a date gets the current date and time.
    m_date = m_d.transactionDate.value_or(QDateTime::currentDateTime());
    m_unit = m_d.unit;
    m_batchId = m_d.batchId;

    auto* col = bareLayout<QVBoxLayout>(this, 14);
    auto* dir = new QHBoxLayout();
    dir->setSpacing(0);
    m_in = new QPushButton(loc("itemsIn"), this);
    m_in->setObjectName(QStringLiteral("adjustIn"));
    m_out = new QPushButton(loc("itemsOut"), this);
    m_out->setObjectName(QStringLiteral("adjustOut"));
    // Only the outer corners are rounded, left here and right on the other button, so that the
    // pair without spacing reads as one switch.
    m_in->setStyleSheet(QStringLiteral("QPushButton { border: 1.5px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; background: white;"
                                       " border-top-left-radius: 20px; border-bottom-left-radius: 20px; }"
                                       "QPushButton:checked { background: #F5F8FF; }"));
    m_out->setStyleSheet(QStringLiteral("QPushButton { border: 1.5px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; background: white;"
                                        " border-top-right-radius: 20px; border-bottom-right-radius: 20px; }"
                                        "QPushButton:checked { background: #F5F8FF; }"));
    for (auto* b : {m_in, m_out}) {
        b->setCheckable(true);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        dir->addWidget(b, 1);
    }
    // Clicking a checkable button toggles it, even the one already lit. setType() calls render(),
    // which sets both buttons again from m_type, so a second click on In leaves In lit.
    connect(m_in, &QPushButton::clicked, this, [this] { setType(QStringLiteral("in")); });
    connect(m_out, &QPushButton::clicked, this, [this] { setType(QStringLiteral("out")); });
    col->addLayout(dir);

    // A cleared choice is stored as an empty string, which submit() refuses.
    m_warehousePick = new IdPickList(loc("warehouse"), loc("selectWarehouse"), [this](std::optional<QString> id) { m_warehouse = id.value_or(QString()); },
                                     true, {}, this);
    m_warehousePick->setObjectName(QStringLiteral("adjustWarehouse"));
    m_warehouseStatus = new QLabel(this);
    m_warehouseStatus->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    col->addWidget(m_warehousePick);
    col->addWidget(m_warehouseStatus);

    m_batchPick = new IdPickList(QStringLiteral("Batch *"), QString(), [this](std::optional<QString> id) { m_batchId = id; }, true, {}, this);
    m_batchPick->setObjectName(QStringLiteral("adjustBatch"));
    col->addWidget(m_batchPick);

    CommonDatePickerField::Options d;
    d.label = loc("date");
    d.selectedDate = m_date;
    d.onDateSelected = [this](const QDateTime& at) { m_date = at; };
    m_dateField = new CommonDatePickerField(d, this);
    col->addWidget(m_dateField);

    CommonTextField::Options q;
    q.keyboardType = CommonTextField::KeyboardType::decimal;
    q.maxLines = 1;
    q.initialValue = m_d.quantity ? realText(*m_d.quantity) : QString();
    q.validator = required_field::notEmpty([] { return loc("itemsQuantityRequired"); });
    m_quantity = new CommonTextField(loc("quantity"), q, this);
    m_quantity->setObjectName(QStringLiteral("adjustQuantity"));
    col->addWidget(m_quantity);

    m_unitPick = new IdPickList(loc("unit"), QString(), [this](std::optional<QString> id) { m_unit = id.value_or(QString()); }, true, {}, this);
    m_unitPick->setObjectName(QStringLiteral("adjustUnit"));
    // Both unit widgets are created, and render() shows at most one of them: the picker for
    // several units, the fixed text for a single one.
    m_unitFixed = readOnlyField(loc("unit"), this);
    m_unitFixed->setObjectName(QStringLiteral("adjustUnitFixed"));
    col->addWidget(m_unitPick);
    col->addWidget(m_unitFixed);

    // Copies the quantity's options to keep the decimal keyboard and the single line; the starting
    // value and the validator have to be replaced, or the price would open with the quantity in
    // it.
    CommonTextField::Options p = q;
    p.initialValue = m_d.pricePerUnit ? realText(*m_d.pricePerUnit) : QString();
    p.validator = required_field::notEmpty([] { return loc("itemsRequired"); });
    m_price = new CommonTextField(loc("itemsPricePerUnitShort"), p, this);
    m_price->setObjectName(QStringLiteral("adjustPrice"));
    col->addWidget(m_price);
    CommonTextField::Options det;
    det.maxLines = 1;
    det.initialValue = m_d.adjustDetail;
    m_detail = new CommonTextField(loc("itemsAdjustmentDetail"), det, this);
    col->addWidget(m_detail);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    QPushButton* left;
    // A stored adjustment offers Delete in this place, a new one Cancel.
    if (m_d.id) {
        left = new QPushButton(loc("delete"), this);
        left->setObjectName(QStringLiteral("adjustDelete"));
        left->setStyleSheet(QStringLiteral("QPushButton { background: #D32F2F; color: white; border-radius: 6px; font-weight: bold; }"));
        connect(left, &QPushButton::clicked, this, [this] { confirmDelete(); });
    } else {
        left = new QPushButton(loc("cancel"), this);
        left->setObjectName(QStringLiteral("adjustCancel"));
        left->setStyleSheet(QStringLiteral("QPushButton { background: #F6F8FA; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: none; border-radius: 4px; font-weight: 600; }"));
        connect(left, &QPushButton::clicked, this, [this] { closeInvDialog(this); });
    }
    auto* save = new QPushButton(loc("save"), this);
    save->setObjectName(QStringLiteral("adjustSave"));
    save->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; font-weight: bold; }"));
    connect(save, &QPushButton::clicked, this, [this] { submit(); });
    for (auto* b : {left, save}) {
        b->setMinimumHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b, 1);
    }
    col->addLayout(buttons);

    // Units offered for this item, and its batches.
    try {
        *m_units = m_movements->adjustmentUnits(m_d.item.unitConversationId, m_d.item.unitId);
    } catch (const std::exception& e) {
        // After a failure the list stays empty, so neither unit widget is shown and m_unit keeps
        // the value that came with the data.
        loggerDavuveZaz().error(QStringLiteral("[Item] StockAdjustmentForm units error:") + QString::fromUtf8(e.what()));
    }
    // A single unit replaces whatever was set, while several units only fill a gap. With units A
    // and B, an empty m_unit becomes A and a given B stays; with A alone, a given B becomes A. A
    // first unit without an id changes nothing.
    if (m_units->size() == 1 && m_units->front().id)
        m_unit = *m_units->front().id;
    else if (m_units->size() > 1 && m_unit.isEmpty() && m_units->front().id)
        m_unit = *m_units->front().id;
    try {
        if (!m_d.item.id.isEmpty())
            *m_batches = m_movements->itemBatches(m_d.item.id);
    } catch (const std::exception& e) {
        // An empty batch list, after a failure or for an item without batches, hides the batch
        // picker and lifts the demand for a batch in submit().
        loggerDavuveZaz().error(QStringLiteral("[Item] StockAdjustmentForm batches error:") + QString::fromUtf8(e.what()));
    }

    connect(m_warehouses.get(), &CubitBase::changed, this, [this] { renderWarehouses(); });
    connect(m_movements.get(), &CubitBase::changed, this, [this] { onState(); });
    render();
    // Called directly because the warehouses may have been loaded before the form was connected,
    // in which case no change would announce them.
    renderWarehouses();
}

AdjustStockForm::~AdjustStockForm() { log("[Item] StockAdjustmentForm dispose"); }

const std::vector<BatchModel>& AdjustStockForm::batches() const { return *m_batches; }

// Expects "in" or "out"; with any other text render() would light neither button.
void AdjustStockForm::setType(const QString& type)
{
    m_type = type;
    render();
}

// Sets the field as well as the picker, because submit() reads m_batchId and not what the picker
// shows. chooseWarehouse() does the same for its field.
void AdjustStockForm::chooseBatch(const QString& id)
{
    m_batchId = id;
    m_batchPick->setSelectedItem(id);
}

void AdjustStockForm::chooseWarehouse(const QString& id)
{
    m_warehouse = id;
    m_warehousePick->setSelectedItem(id);
}

// Brings buttons and pickers in line with the fields. It runs again on each change of type, and
// handing over m_batchId and m_unit with the entries is what carries the current choices through
// the refill.
void AdjustStockForm::render()
{
    m_in->setChecked(m_type == QStringLiteral("in"));
    m_out->setChecked(m_type == QStringLiteral("out"));
    m_batchPick->setVisible(!m_batches->empty());
    if (!m_batches->empty()) {
        std::vector<IdPickList::Entry> entries;
        for (const auto& b : *m_batches)
            entries.push_back({b.id, b.batchNumber + QStringLiteral(" (") + fmtQty(b.quantity) + QStringLiteral(")")});
        m_batchPick->setEntries(entries, m_batchId);
    }
    m_unitPick->setVisible(m_units->size() > 1);
    m_unitFixed->setVisible(m_units->size() == 1);
    if (m_units->size() == 1)
        m_unitFixed->setText(m_units->front().name);
    if (m_units->size() > 1) {
        std::vector<IdPickList::Entry> entries;
        // Entries are keyed by id, so a unit without one cannot be offered.
        for (const auto& u : *m_units)
            if (u.id)
                entries.push_back({*u.id, u.name});
        m_unitPick->setEntries(entries, m_unit);
    }
}

// Runs at the start and on each change of the warehouse cubit. It hides both widgets first, so
// that nothing from an earlier state remains when the list is not loaded.
void AdjustStockForm::renderWarehouses()
{
    m_warehouseStatus->hide();
    m_warehousePick->hide();
    const WarehouseLoaded* loaded = invLoadedWarehouses(*m_warehouses, m_warehouseStatus);
    if (!loaded)
        return;
    // The automatic choice happens once, at the first loaded list, so a later change of the cubit
    // does not overwrite what the user picked. With warehouses W1 and W2, an empty field becomes
    // W1 and a given W2 stays; with W1 alone, W1 is taken whatever was given.
    if (!m_warehouseAuto) {
        m_warehouseAuto = true;
        if (loaded->warehouses.size() == 1)
            m_warehouse = loaded->warehouses.front().id;
        else if (loaded->warehouses.size() > 1 && m_warehouse.isEmpty())
            m_warehouse = loaded->warehouses.front().id;
    }
    // With a single warehouse there is nothing to choose, so the picker stays hidden and the value
    // set above is used.
    if (loaded->warehouses.size() > 1) {
        std::vector<IdPickList::Entry> entries;
        for (const auto& w : loaded->warehouses)
            entries.push_back({w.id, w.name});
        m_warehousePick->setEntries(entries, m_warehouse);
        m_warehousePick->show();
    }
}

// False means that nothing was sent. True means only that the request was handed to the cubit;
// whether it succeeded is reported through onState().
bool AdjustStockForm::submit()
{
    log("[Item] StockAdjustmentForm _submit");
    if (!itemsEnsureRight(QStringLiteral("stock_adjustment")))
        return false;
    // A batch is demanded only when the item has batches to choose from.
    if (!m_batches->empty() && (!m_batchId || m_batchId->isEmpty())) {
        CommonSnackbar::showError(QStringLiteral("Please select a batch"));
        return false;
    }
    // Both fields are validated before either result is tested; joining the calls with && would
    // skip the price whenever the quantity fails, and its error would not show.
    const bool q = m_quantity->validate();
    const bool p = m_price->validate();
    if (!q || !p)
        return false;
    log("[Item] StockAdjustmentForm _submit validate");
    if (m_warehouse.isEmpty()) {
        CommonSnackbar::showError(loc("selectWarehouse"));
        return false;
    }
    ::StockAdjustmentForm form;
    form.itemId = m_d.item.id;
    form.warehouseId = m_warehouse;
    form.type = m_type;
    form.quantity = amounts::readNumber(m_quantity->text()).value_or(0.0);
    form.pricePerUnit = amounts::readNumber(m_price->text()).value_or(0.0);
    // An empty unit is sent as no unit at all, not as an empty id.
    form.unitId = m_unit.isEmpty() ? std::nullopt : std::optional<QString>(m_unit);
    form.date = m_date;
    // Without a batch list the batch is left out, even if the data that opened the form named one.
    form.batchId = m_batches->empty() ? std::nullopt : m_batchId;
    // Has to be set before the call: if the cubit changes its state during the call, onState()
    // would otherwise ignore the result.
    m_sent = true;
    if (m_d.id) {
        log("[Item] StockAdjustmentForm _submit editStockAdjustment");
        m_movements->editStockAdjustment(*m_d.id, form);
    } else {
        log("[Item] StockAdjustmentForm _submit insertStockAdjustment");
        m_movements->insertStockAdjustment(form);
    }
    return true;
}

// Asks before deleting. The outcome takes the same path through onState() as a save, with the same
// messages.
QCoro::Task<void> AdjustStockForm::confirmDelete()
{
    if (!itemsEnsureRight(QStringLiteral("stock_adjustment")) || !m_d.id)
        co_return;
    // The form can be destroyed while the question is open. After the wait, self must be tested
    // before any member is touched.
    QPointer<AdjustStockForm> self(this);
    QCoro::Task<bool> asked = invConfirmDelete(this, loc("itemsDeleteStockAdjustment"), loc("itemsDeleteStockAdjustmentMessage"));
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    m_sent = true;
    m_movements->deleteStockAdjustment(*m_d.id);
}

// The cubit is shared, so its state can change for requests that this form did not make; those are
// ignored while m_sent is false. States other than success and error leave m_sent set, and the
// form goes on waiting.
void AdjustStockForm::onState()
{
    if (!m_sent)
        return;
    const auto& st = m_movements->state();
    if (std::holds_alternative<StockTransactionSuccess>(st)) {
        // Cleared before m_onSaved(), so that a state change set off by the callback is not taken
        // for a second result. Closing the dialog comes last, after everything that uses the form.
        m_sent = false;
        if (m_onSaved)
            m_onSaved();
        CommonSnackbar::showSuccess(loc("itemsStockAdjusted"));
        closeInvDialog(this, true);
    } else if (std::holds_alternative<StockTransactionError>(st)) {
        // The dialog stays open with its entries, and Save can be pressed again.
        m_sent = false;
        CommonSnackbar::showError(loc("itemsFailedToAdjustStock"));
    }
}

// The data, cubits and callback are taken by value and moved into the form. The context pointer is
// used only before the first suspension, so it need not outlive the dialog for this function's
// sake.
QCoro::Task<void> AdjustStockDesktop::show(QWidget* context, AdjustStockData data, std::shared_ptr<WarehouseCubit> warehouses,
                                           std::shared_ptr<StockTransactionCubit> movements, std::function<void()> onSaved)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("adjustStockDesktop"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(16, 20, 16, 20);
    col->addWidget(invTitle(loc("itemsAdjustStock"), 15, AppColors::textDark, box));
    col->addSpacing(16);
    auto* form = new AdjustStockForm(std::move(data), std::move(warehouses), std::move(movements), std::move(onSaved), box);
    // Outside the phone layout the form sits directly in a box 700 pixels wide, without scrolling.
    if (!LayoutMode::instance().isPhone()) {
        box->setFixedWidth(700);
        col->addWidget(form);
        co_await showInvDialog(context, box, 700);
        co_return;
    }
    // On a phone the dialog takes the window's whole width and the form scrolls under the title,
    // so that Save stays reachable on a short window.
    auto* scroll = new WholeFormScroll(box);
    scroll->setObjectName(QStringLiteral("adjustStockScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the scroll area. With the horizontal bar switched off, a
    // form wider than the area could not be reached at its right edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the form here, although the form was created with the box
    // as its parent.
    scroll->setWidget(form);
    col->addWidget(scroll, 1);
    const QWidget* window = context ? context->window() : nullptr;
    // Uses the width of the top-level window around the context, for example 412 in a window 412
    // wide, and 360 when there is no context.
    const int width = window ? window->width() : 360;
    co_await showInvDialog(context, box, width, true, 0);
}
