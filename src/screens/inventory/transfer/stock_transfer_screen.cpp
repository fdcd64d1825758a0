/*
 * Builds the stock transfer page and the dialog that splits a quantity over an item's batches.
 * Choosing a source warehouse and then an item fills m_available and m_batches; picked batches or
 * typed text give the quantity, and addItem() turns these into a row in m_rows. save() passes the
 * rows to the transfer cubit, whose answer arrives in onTransferState(). render() derives the
 * locks, labels and table from the members, so a change to them shows after the next render(). The
 * source warehouse has to come before the item, because the stock figures are looked up for that
 * pair.
 */
#include "screens/inventory/transfer/stock_transfer_screen.h"

#include "composition/holders_from_registry.h"
#include "cubit/item/item_cubit.h"
#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "routes/route_table.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/required_field.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

// Builds one line with a spin box per batch. Earlier picks are matched by batch id and put back,
// so reopening the dialog continues from the last selection instead of starting at zero.
TransferBatchDialog::TransferBatchDialog(std::vector<BatchModel> batches, std::vector<BatchModel> picked, QWidget* parent)
    : QWidget(parent)
    , m_batches(std::move(batches))
{
    setObjectName(QStringLiteral("transferBatchDialog"));
    setMinimumWidth(520);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 18, 20, 18);
    col->addWidget(invTitle(loc("itemsSelectBatches"), 14, AppColors::textDark, this));
    for (const auto& b : m_batches) {
        auto* row = new QHBoxLayout();
        auto* texts = new QVBoxLayout();
        texts->addWidget(invTitle(b.batchNumber, 10, AppColors::textDark, this));
        auto* sub = new QLabel(loc("itemsAvailable") + QStringLiteral(" ") + shortQty(b.quantity)
                                   + (b.expiryDate ? QStringLiteral("  •  ") + loc("expires") + QStringLiteral(" ")
                                                         + ShownDates::format(*b.expiryDate, QStringLiteral("dd/MM/yyyy"))
                                                   : QString()),
                               this);
        sub->setStyleSheet(QStringLiteral("color: %1;").arg(b.quantity > 0 ? QStringLiteral("#43A047") : QStringLiteral("#D32F2F")));
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        auto* spin = new QDoubleSpinBox(this);
        spin->setObjectName(QStringLiteral("batchPick"));
        spin->setDecimals(2);
        // A batch with a negative quantity gets the range 0 to 0, so nothing can be picked from
        // it. The range must be set before the value: a new spin box stops at 99.99, and an
        // earlier pick of 150 would be cut down to that.
        spin->setRange(0, std::max(0.0, b.quantity));
        spin->setMinimumWidth(110);
        // An earlier pick is lowered to what the batch holds now. With 5 picked before and 3 left
        // in the batch, the box starts at 3.
        for (const auto& p : picked)
            if (p.id == b.id)
                spin->setValue(std::min(p.quantity, std::max(0.0, b.quantity)));
        row->addWidget(spin);
        col->addLayout(row);
        // m_spins runs parallel to m_batches: the box at index i belongs to the batch at index i.
        // picks() relies on this, so every batch needs exactly one box, added in the same order.
        m_spins.push_back(spin);
    }
    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(loc("cancel"), this);
    cancel->setMinimumHeight(40);
    m_confirm = new QPushButton(loc("itemsConfirmSelection"), this);
    m_confirm->setObjectName(QStringLiteral("confirmBatchSelection"));
    m_confirm->setMinimumHeight(40);
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; font-weight: bold; padding: 0 16px; }"
                                            "QPushButton:disabled { background: #B0BEDA; }"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    col->addLayout(buttons);
    // Confirm is enabled by the sum over all boxes, so a single filled box is enough. The boxes
    // work in steps of two decimals, which makes 0.01 the smallest real pick; the limit of 0.001
    // lies below that and still treats rounding residue as nothing.
    auto update = [this] {
        double total = 0;
        for (auto* s : m_spins)
            total += s->value();
        m_confirm->setEnabled(total > 0.001);
    };
    for (auto* s : m_spins)
        connect(s, &QDoubleSpinBox::valueChanged, this, update);
    // Run once by hand, because the restored picks were set before the signals were connected.
    // Without this call the button would stay enabled even when every box is at 0.
    update();
    connect(cancel, &QPushButton::clicked, this, [this] { closeInvDialog(this); });
    // Closing with true is what show() tells apart from a cancel.
    connect(m_confirm, &QPushButton::clicked, this, [this] { closeInvDialog(this, true); });
}

// A row outside the list is ignored. The spin box itself limits the quantity to its range, so
// asking for 12 from a batch of 10 gives 10.
void TransferBatchDialog::setPicked(int row, double quantity)
{
    if (row >= 0 && row < int(m_spins.size()))
        m_spins[size_t(row)]->setValue(quantity);
}

// Returns copies whose quantity is the picked amount, not the stock of the batch. Picking 4 from a
// batch of 10 gives a copy with quantity 4, while the entry in m_batches keeps its 10. Batches
// left at 0 do not appear in the result.
std::vector<BatchModel> TransferBatchDialog::picks() const
{
    std::vector<BatchModel> out;
    for (size_t i = 0; i < m_batches.size(); ++i)
        if (m_spins[i]->value() > 0) {
            BatchModel b = m_batches[i];
            b.quantity = m_spins[i]->value();
            out.push_back(b);
        }
    return out;
}

QCoro::Task<std::optional<std::vector<BatchModel>>> TransferBatchDialog::show(QWidget* context, std::vector<BatchModel> batches,
                                                                             std::vector<BatchModel> picked)
{
    auto* dialog = new TransferBatchDialog(std::move(batches), std::move(picked));
    // Held jointly by the handler below and this coroutine, so the picks can still be read after
    // the wait, when the dialog may no longer exist.
    auto out = std::make_shared<std::vector<BatchModel>>();
    // The picks are read while the dialog still exists: right before it closes with true.
    QObject::connect(dialog->m_confirm, &QPushButton::pressed, dialog, [dialog, out] { *out = dialog->picks(); });
    const QVariant v = co_await showInvDialog(context, dialog, 600);
    // An empty optional means the dialog was left without confirming, which lets the caller keep
    // its earlier picks.
    if (!v.toBool())
        co_return std::nullopt;
    co_return *out;
}

// Lays out the entry line, the stock information, the table of pending rows and the save button,
// then connects the three cubits and draws their current state.
StockTransferScreenDesktop::StockTransferScreenDesktop(std::optional<int> menuIndex, QWidget* parent)
    : QWidget(parent)
    , m_menuIndex(menuIndex)
    , m_warehouses(makeShared<WarehouseCubit>())
    , m_items(std::make_shared<ItemCubit>(itemStoresOf(getIt())))
    , m_transfer(makeShared<StockInternalTransferCubit>())
{
    setObjectName(QStringLiteral("stockTransferScreenDesktop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 0, 16, 16);
    auto* header = new QWidget(this);
    header->setFixedHeight(60);
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(invTitle(loc("itemsStockTransfer"), 15, AppColors::primaryBlue, header));
    col->addWidget(header);

    auto* entry = new QHBoxLayout();
    entry->setSpacing(16);
    CommonDatePickerField::Options d;
    d.label = loc("itemsTransferDate");
    d.selectedDate = m_transfer->state().transferDate.value_or(QDateTime::currentDateTime());
    d.onDateSelected = [this](const QDateTime& at) {
        // The date can change while no row is pending; render() also disables the field from the
        // first row on. The time is set to midnight, so the transfer date carries the day alone.
        if (m_rows.empty())
            m_transfer->setTransferDate(QDateTime(at.date(), QTime(0, 0)));
    };
    m_date = new CommonDatePickerField(d, this);
    m_date->setObjectName(QStringLiteral("transferDate"));
    // A cleared choice arrives as an empty optional and is passed on as an empty id, which
    // chooseFrom() turns back into no warehouse. The target picker works the same way with
    // chooseTo().
    m_fromPick = new IdPickList(loc("itemsFromWarehouse"), QString(), [this](std::optional<QString> id) { chooseFrom(id.value_or(QString())); }, true,
                                {}, this);
    m_fromPick->setObjectName(QStringLiteral("transferFrom"));
    m_toPick = new IdPickList(loc("itemsToWarehouse"), QString(), [this](std::optional<QString> id) { chooseTo(id.value_or(QString())); }, true, {},
                              this);
    m_toPick->setObjectName(QStringLiteral("transferTo"));
    m_warehouseStatus = new QLabel(this);
    m_warehouseStatus->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    // Typing in this picker goes to the item cubit as a search, and the matches come back through
    // renderItems(). Picking an entry goes to chooseItem().
    m_itemPick = new IdPickList(loc("itemsSearchSelectItem"), loc("itemsSearchSelectItem"), [this](std::optional<QString> id) { chooseItem(id); },
                                false, [this](const QString& t) { m_items->setSearchQuery(t.trimmed()); }, this);
    m_itemPick->setObjectName(QStringLiteral("transferItem"));
    CommonTextField::Options q;
    q.keyboardType = CommonTextField::KeyboardType::number;
    q.maxLines = 1;
    q.validator = required_field::notEmpty([] { return loc("itemsTransferQuantityRequired"); });
    m_quantity = new CommonTextField(loc("itemsQtyToTransfer"), q, this);
    m_quantity->setObjectName(QStringLiteral("transferQuantity"));
    auto* add = new QPushButton(loc("itemsAddItem"), this);
    add->setObjectName(QStringLiteral("transferAddItem"));
    add->setFixedSize(200, 44);
    add->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; font-weight: bold; }"));
    connect(add, &QPushButton::clicked, this, [this] { addItem(); });
    m_date->setMinimumWidth(150);
    m_quantity->setMinimumWidth(130);
    entry->addWidget(m_date, 2);
    entry->addWidget(m_fromPick, 3);
    entry->addWidget(m_toPick, 3);
    entry->addWidget(m_warehouseStatus);
    entry->addWidget(m_itemPick, 4);
    entry->addWidget(m_quantity, 2);
    entry->addWidget(add, 0, Qt::AlignBottom);
    col->addLayout(entry);

    auto* info = new QHBoxLayout();
    info->addStretch(1);
    m_availableLabel = new QLabel(this);
    m_availableLabel->setObjectName(QStringLiteral("transferAvailable"));
    m_availableLabel->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: 600;"));
    info->addWidget(m_availableLabel);
    m_batchButton = new QPushButton(this);
    m_batchButton->setObjectName(QStringLiteral("transferBatchButton"));
    m_batchButton->setIcon(invIcon(InvIcon::layers, AppColors::primaryBlue, 18));
    m_batchButton->setCursor(Qt::PointingHandCursor);
    connect(m_batchButton, &QPushButton::clicked, this, [this] { openBatchSelection(); });
    info->addWidget(m_batchButton);
    info->addSpacing(216);
    col->addLayout(info);

    m_table = new QTableWidget(0, 8, this);
    m_table->setObjectName(QStringLiteral("transferTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("#"), loc("itemCode"), loc("itemsItemNameRequired"), loc("itemsAvailableQty"),
                                        loc("itemsQtyToTransfer"), loc("itemsBalanceQty"), loc("itemsBatchNumber"), loc("actions")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_table->setColumnWidth(0, 50);
    m_table->horizontalHeader()->setFixedHeight(40);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #EAF0FB; border: none; padding-left: 6px; font-weight: bold; }"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    col->addWidget(m_table, 1);
    auto* saveRow = new QHBoxLayout();
    saveRow->addStretch(1);
    auto* save = new QPushButton(loc("save"), this);
    save->setObjectName(QStringLiteral("transferSave"));
    save->setFixedSize(120, 44);
    save->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; font-weight: bold; }"));
    // The explicit this-> is needed because the local button is also called save and hides the
    // method.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    saveRow->addWidget(save);
    col->addLayout(saveRow);

    // Connected before the first draw, because renderItems() may start the item search itself and
    // the result of that search comes back through this signal.
    connect(m_warehouses.get(), &CubitBase::changed, this, [this] { renderWarehouses(); });
    connect(m_items.get(), &CubitBase::changed, this, [this] { renderItems(); });
    connect(m_transfer.get(), &CubitBase::changed, this, [this] { onTransferState(); });
    renderWarehouses();
    renderItems();
    render();
}

// Looks in the loaded list, so the result is empty for an unknown id and also while the warehouses
// are not in the loaded state.
std::optional<WarehouseModel> StockTransferScreenDesktop::warehouse(const QString& id) const
{
    if (const auto* loaded = std::get_if<WarehouseLoaded>(&m_warehouses->state()))
        for (const auto& w : loaded->warehouses)
            if (w.id == id)
                return w;
    return std::nullopt;
}

// Until a loaded list is available, invLoadedWarehouses() gives null and the method stops, leaving
// the entries of the pickers as they were.
void StockTransferScreenDesktop::renderWarehouses()
{
    m_warehouseStatus->hide();
    const WarehouseLoaded* loaded = invLoadedWarehouses(*m_warehouses, m_warehouseStatus, [this] {
        m_fromPick->hide();
        m_toPick->hide();
    });
    if (!loaded)
        return;
    const bool any = !loaded->warehouses.empty();
    m_fromPick->setVisible(any);
    m_toPick->setVisible(any);
    std::vector<IdPickList::Entry> entries;
    for (const auto& w : loaded->warehouses)
        entries.push_back({w.id, w.name});
    // The current choices are passed along with the new entries, so a reload of the warehouses
    // does not lose what the user has selected.
    m_fromPick->setEntries(entries, m_from);
    m_toPick->setEntries(entries, m_to);
}

// Refills the item picker whenever the item cubit changes, which includes every answer to a typed
// search.
void StockTransferScreenDesktop::renderItems()
{
    const auto& st = m_items->state();
    if (std::holds_alternative<ItemInitial>(st)) {
        // Nothing has been requested yet, so an empty search starts the first load. The entries
        // are filled when the cubit reports its next state.
        m_items->setSearchQuery(QString());
        return;
    }
    // Both the loaded and the loading state carry rows. Reading either keeps the picker filled
    // while a new search is still running. The pointer refers into the cubit's state and is used
    // just within this call.
    const std::vector<ItemWithRelational>* rows = nullptr;
    if (const auto* l = std::get_if<PaginatedItemsLoaded>(&st))
        rows = &l->rows;
    else if (const auto* g = std::get_if<PaginatedItemsLoading>(&st))
        rows = &g->rows;
    // Items of type 2 are left out. An item without a type counts as type 1 and is therefore
    // offered.
    std::vector<IdPickList::Entry> entries;
    if (rows)
        for (const auto& r : *rows)
            if (r.item.itemType.value_or(1) != 2)
                entries.push_back({r.item.id, r.item.name});
    // The chosen item may not be among the matches of the current search. It is then added at the
    // end, so the picker can still show it as selected while the user types something else.
    if (m_item && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == m_item->item.id; }))
        entries.push_back({m_item->item.id, m_item->item.name});
    m_itemPick->setEntries(entries, m_item ? std::optional<QString>(m_item->item.id) : std::nullopt);
}

// Available stock and batches belong to one source warehouse, so a new source makes the entry and
// all pending rows meaningless. The target is cleared as well and has to be chosen again. The
// pickers are set explicitly because render() changes whether they are enabled, not what they
// show.
void StockTransferScreenDesktop::chooseFrom(const QString& id)
{
    m_from = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    m_item.reset();
    m_quantity->setText(QString());
    m_available = 0;
    m_to.reset();
    m_batches.clear();
    m_picked.clear();
    m_rows.clear();
    m_fromPick->setSelectedItem(m_from);
    m_toPick->setSelectedItem(std::nullopt);
    m_itemPick->setSelectedItem(std::nullopt);
    render();
}

// The target has no effect on stock or batches, so the entry and the rows stay. Choosing the same
// warehouse as the source is accepted here and refused later by addItem().
void StockTransferScreenDesktop::chooseTo(const QString& id)
{
    m_to = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    m_toPick->setSelectedItem(m_to);
}

// Resolves the id to an item and loads its stock and batches in the source warehouse. An empty id
// clears the entry. Previous quantities and picks are dropped first, so they cannot be added under
// the new item.
QCoro::Task<void> StockTransferScreenDesktop::chooseItem(std::optional<QString> itemId)
{
    QPointer<StockTransferScreenDesktop> self(this);
    m_quantity->setText(QString());
    m_item.reset();
    if (itemId) {
        const std::vector<ItemWithRelational>* rows = nullptr;
        if (const auto* l = std::get_if<PaginatedItemsLoaded>(&m_items->state()))
            rows = &l->rows;
        if (rows)
            for (const auto& r : *rows)
                if (r.item.id == *itemId)
                    m_item = r;
        // The item may be missing from the loaded page, or the cubit may be loading at the moment.
        // The stored item is used then, without the two related records.
        if (!m_item)
            if (const auto stored = m_items->storedItem(*itemId))
                m_item = ItemWithRelational{*stored, std::nullopt, std::nullopt};
    }
    m_available = 0;
    m_batches.clear();
    m_picked.clear();
    // Without a source warehouse there is nothing to look up: the available quantity stays 0 and
    // the batch list stays empty.
    if (m_item && m_from) {
        // A failed lookup leaves the available quantity at 0 and still lets the batches load.
        try {
            if (const auto quantity = m_items->warehouseQuantity(m_item->item.id, *m_from))
                m_available = *quantity;
        } catch (const std::exception&) {
        }
        auto batches = co_await m_items->getBatchesForItem(m_item->item.id, m_from);
        // The page may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self)
            co_return;
        m_batches = std::move(batches);
    }
    m_itemPick->setSelectedItem(m_item ? std::optional<QString>(m_item->item.id) : std::nullopt);
    render();
}

void StockTransferScreenDesktop::setQuantityText(const QString& text) { m_quantity->setText(text); }

double StockTransferScreenDesktop::pickedTotal() const
{
    double t = 0;
    for (const auto& b : m_picked)
        t += b.quantity;
    return t;
}

// In addition to storing the picks this writes their total, rounded down to a whole number, into
// the quantity field, which is read-only for items with batches. Picks of 2.5 and 1.25 add up to
// 3.75 and give the text 3; a total of 0.4 leaves the field empty.
void StockTransferScreenDesktop::setPickedBatches(std::vector<BatchModel> picks)
{
    m_picked = std::move(picks);
    const qint64 whole = qint64(std::floor(pickedTotal()));
    m_quantity->setText(whole == 0 ? QString() : QString::number(whole));
    render();
}

QCoro::Task<void> StockTransferScreenDesktop::openBatchSelection()
{
    if (m_batches.empty())
        co_return;
    QPointer<StockTransferScreenDesktop> self(this);
    auto result = co_await TransferBatchDialog::show(this, m_batches, m_picked);
    // A cancelled dialog gives no result, and the earlier picks and quantity stay as they are. The
    // page may also be gone by now.
    if (self && result)
        setPickedBatches(std::move(*result));
}

// Adds picks to a copy of the existing list, matched by batch id. Existing batches A with 3 and
// picks of A with 2 and B with 1 give A with 5 and B with 1. The existing order is kept and new
// batches go to the end.
std::vector<BatchModel> StockTransferScreenDesktop::mergeBatches(const std::vector<BatchModel>& existing, const std::vector<BatchModel>& picks)
{
    std::vector<BatchModel> out = existing;
    for (const auto& p : picks) {
        auto it = std::find_if(out.begin(), out.end(), [&](const BatchModel& b) { return b.id == p.id; });
        if (it != out.end())
            it->quantity += p.quantity;
        else
            out.push_back(p);
    }
    return out;
}

// Turns the current entry into a pending row. The checks run in a fixed order and stop at the
// first failure, so the user sees one message at a time; false means that rows and entry are
// unchanged.
bool StockTransferScreenDesktop::addItem()
{
    if (!m_from) {
        CommonSnackbar::showError(loc("itemsFromWarehouseNotSelected"));
        return false;
    }
    if (!m_to) {
        CommonSnackbar::showError(loc("itemsToWarehouseNotSelected"));
        return false;
    }
    if (*m_from == *m_to) {
        CommonSnackbar::showError(QStringLiteral("Please select different warehouses"));
        return false;
    }
    if (!m_item) {
        CommonSnackbar::showError(loc("itemsItemNotSelected"));
        return false;
    }
    // An item with batches in the source warehouse needs a selection, since the row has to say
    // which batches the stock comes from.
    if (!m_batches.empty() && m_picked.empty()) {
        CommonSnackbar::showError(QStringLiteral("Please select a batch for this item"));
        return false;
    }
    if (!m_quantity->validate())
        return false;
    const QString text = m_quantity->text().trimmed();
    if (text.isEmpty())
        return false;
    // Whole numbers are accepted. Text such as 2.5 does not convert, counts as 0 and ends in the
    // same message as a zero or negative quantity.
    bool ok = false;
    qint64 qty = text.toLongLong(&ok);
    if (!ok)
        qty = 0;
    if (qty <= 0) {
        CommonSnackbar::showError(loc("itemsTransferQuantityZero"));
        return false;
    }
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] StockTransferScreenDesktop _addItem ") + m_item->item.name);
    // Each item has one row, so adding an item again raises the quantity of its row instead of
    // creating a second one.
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const TransferItem& r) { return r.itemId == m_item->item.id; });
    if (it == m_rows.end()) {
        TransferItem r;
        r.sku = m_item->item.serialNo.value_or(QString());
        r.name = m_item->item.name;
        r.category = m_item->item.categoryId.value_or(QString());
        // The available stock is cut to a whole number, so 7.9 becomes 7. Transferring 3 then
        // leaves a balance of 4, and adding 2 more of the same item makes it 5 to transfer with a
        // balance of 2.
        r.available = qint64(std::trunc(m_available));
        r.transfer = qty;
        r.balance = r.available - qty;
        r.itemId = m_item->item.id;
        r.unit = m_item->item.unitId.value_or(QString());
        r.batches = m_picked;
        m_rows.push_back(r);
    } else {
        it->batches = mergeBatches(it->batches, m_picked);
        it->transfer += qty;
        it->balance = it->available - it->transfer;
    }
    // The entry is cleared for the next item while both warehouses stay. The render() below locks
    // them, because there is now at least one row.
    m_item.reset();
    m_quantity->setText(QString());
    m_available = 0;
    m_batches.clear();
    m_picked.clear();
    m_itemPick->setSelectedItem(std::nullopt);
    render();
    return true;
}

// An index outside the rows is ignored. Removing the last row unlocks the date and both warehouses
// again through render().
void StockTransferScreenDesktop::removeItem(int index)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] StockTransferScreenDesktop _removeItem"));
    m_rows.erase(m_rows.begin() + index);
    render();
}

// True means that the rows were handed to the cubit, not that the transfer succeeded; the outcome
// is reported by onTransferState(). The missing right is checked before the empty table, so a user
// without it gets no hint about items.
bool StockTransferScreenDesktop::save()
{
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] StockTransferScreenDesktop save"));
    if (!itemsEnsureRight(QStringLiteral("create_stock_transfer")))
        return false;
    if (m_rows.empty()) {
        CommonSnackbar::showError(loc("itemsPleaseAddAnItem"));
        return false;
    }
    if (m_saving)
        return false;
    m_saving = true;
    // The rows carry item ids, but the cubit takes whole warehouse records, so the chosen ids are
    // looked up here. A warehouse that cannot be found is passed as empty.
    m_transfer->completeTransfer(m_from ? warehouse(*m_from) : std::nullopt, m_to ? warehouse(*m_to) : std::nullopt, m_rows);
    m_saving = false;
    return true;
}

// Runs on every change of the transfer cubit, including a new date. An unset success flag means
// there is no result yet, so the method then ends after refreshing the date. On failure the rows
// stay, and the user can try again.
void StockTransferScreenDesktop::onTransferState()
{
    const auto& st = m_transfer->state();
    m_date->setSelectedDate(st.transferDate.value_or(QDateTime::currentDateTime()));
    if (!st.success)
        return;
    if (!*st.success) {
        CommonSnackbar::showError(st.message);
        return;
    }
    // The message is read before reset() below, because st refers to the cubit's own state, which
    // reset() may replace.
    CommonSnackbar::showSuccess(st.message);
    m_item.reset();
    m_from.reset();
    m_to.reset();
    m_available = 0;
    m_batches.clear();
    m_picked.clear();
    m_rows.clear();
    m_transfer->reset();
    QPointer<StockTransferScreenDesktop> self(this);
    // The page change is queued because it replaces this very page while the cubit is still
    // delivering its signal. The menu index is passed on to the history page, or an invalid value
    // when there is none.
    QMetaObject::invokeMethod(this, [self, index = m_menuIndex] {
        if (!self)
            return;
        if (Navigator* nav = Navigator::of(self))
            nav->pushReplacement(RouteTable::fadeRouteByName(QStringLiteral("/stock_transaction_history"), index ? QVariant(*index) : QVariant()));
    }, Qt::QueuedConnection);
}

// Brings the widgets in line with the members. Once a row is pending, date and warehouses are
// locked, since all rows share them in one transfer.
void StockTransferScreenDesktop::render()
{
    const bool locked = !m_rows.empty();
    m_date->setEnabled(!locked);
    m_fromPick->setEnabledState(!locked);
    m_toPick->setEnabledState(!locked);
    const bool hasBatches = !m_batches.empty();
    // With batches the quantity follows from the picks, so typing is blocked to keep the two from
    // drifting apart.
    if (auto* edit = qobject_cast<QLineEdit*>(m_quantity->editor()))
        edit->setReadOnly(hasBatches);
    const bool showInfo = m_item && (m_available > 0 || hasBatches);
    m_availableLabel->setVisible(showInfo && m_available > 0);
    m_availableLabel->setText(loc("itemsAvailableQty") + QStringLiteral(": ") + realText(m_available));
    m_batchButton->setVisible(m_item && hasBatches);
    // The button is red and asks for a selection until a batch is picked. Afterwards it shows the
    // count and the rounded-down total: two batches with 3.75 together read as 2 batches and
    // quantity 3.
    if (m_picked.empty()) {
        m_batchButton->setText(QStringLiteral("Select Batch *"));
        m_batchButton->setStyleSheet(QStringLiteral("QPushButton { color: #D32F2F; border: 1px solid #D32F2F; border-radius: 6px; padding: 6px 12px; }"));
    } else {
        m_batchButton->setText(QStringLiteral("Batches: %1 · Qty %2").arg(m_picked.size()).arg(qint64(std::floor(pickedTotal()))));
        m_batchButton->setStyleSheet(QStringLiteral("QPushButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: 1px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 6px; padding: 6px 12px; }"));
    }
    renderRows();
}

void StockTransferScreenDesktop::renderRows()
{
    m_table->setRowCount(int(m_rows.size()));
    // Remembers unit names by id, so rows with the same unit need one lookup. A failed lookup is
    // stored as an empty name and is not repeated within this pass.
    std::map<QString, QString> units;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const auto& r = m_rows[size_t(i)];
        if (!units.count(r.unit)) {
            QString name;
            try {
                if (!r.unit.isEmpty())
                    if (const auto u = getIt().get<UnitCubit>()->storedUnit(r.unit))
                        name = u->name;
            } catch (const std::exception&) {
            }
            units[r.unit] = name;
        }
        const QString unit = units[r.unit];
        m_table->setItem(i, 0, new QTableWidgetItem(QStringLiteral("#") + QString::number(i + 1)));
        m_table->setItem(i, 1, new QTableWidgetItem(r.sku));
        m_table->setItem(i, 2, new QTableWidgetItem(r.name));
        m_table->setItem(i, 3, new QTableWidgetItem(QString::number(r.available) + QStringLiteral(" ") + unit));
        m_table->setItem(i, 4, new QTableWidgetItem(QString::number(r.transfer) + QStringLiteral(" ") + unit));
        m_table->setItem(i, 5, new QTableWidgetItem(QString::number(r.balance) + QStringLiteral(" ") + unit));
        // The cell lists the batch numbers separated by commas, and the tooltip adds the quantity
        // of each on its own line, rounded down.
        QStringList numbers, tips;
        for (const auto& b : r.batches) {
            numbers << b.batchNumber;
            tips << b.batchNumber + QStringLiteral(": ") + QString::number(qint64(std::floor(b.quantity)));
        }
        auto* batch = new QTableWidgetItem(numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QStringLiteral(", ")));
        batch->setToolTip(tips.join(u'\n'));
        m_table->setItem(i, 6, batch);
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(4, 0, 4, 0);
        auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), box);
        del->setObjectName(QStringLiteral("transferRowDelete"));
        // The button keeps the row number it was built with. That stays correct because
        // removeItem() calls render(), which builds the buttons of all remaining rows again with
        // their new numbers.
        connect(del, &QToolButton::clicked, this, [this, i] { removeItem(i); });
        h->addWidget(del);
        h->addStretch(1);
        m_table->setCellWidget(i, 7, box);
        m_table->setRowHeight(i, 44);
    }
}
