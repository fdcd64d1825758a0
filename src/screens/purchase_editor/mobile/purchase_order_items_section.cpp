#include "screens/purchase_editor/mobile/purchase_order_items_section.h"

#include "composition/service_locator.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/purchase_editor/mobile/purchase_order_item_card.h"
#include "utils/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/line_items/batch_pick_flow.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/new_item_for_row.h"
#include "widgets/line_items/order_item_table.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTouch = 48;

} // namespace

PurchaseOrderItemsSection::PurchaseOrderItemsSection(OrderItemTableParams params, Callbacks callbacks, QWidget* parent)
    : QFrame(parent)
    , m_params(std::move(params))
    , m_cb(std::move(callbacks))
{
    setObjectName(QStringLiteral("purchaseItemsSection"));
    setStyleSheet(QStringLiteral("QFrame#purchaseItemsSection{background:white;border:1px solid %1;border-radius:8px;}").arg(AppColors::border.name())
                  + PurchaseOrderItemCard::styleSheetFor());
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(12);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(loc("phPurItems"), this);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;border:none;color:%1;").arg(AppColors::textDark.name()));
    head->addWidget(title);
    head->addStretch(1);
    m_priceTaxType = new QComboBox(this);
    m_priceTaxType->setObjectName(QStringLiteral("priceTaxTypePicker"));
    m_priceTaxType->setFixedWidth(120);
    m_priceTaxType->setMinimumHeight(kTouch);
    m_priceTaxType->addItem(loc("phPurWithoutTax"), 2);
    m_priceTaxType->addItem(loc("phPurWithTax"), 1);
    connect(m_priceTaxType, &QComboBox::activated, this, [this](int i) {
        if (m_cb.priceTaxTypeChanged)
            m_cb.priceTaxTypeChanged(m_priceTaxType->itemData(i).toLongLong());
    });
    head->addWidget(m_priceTaxType);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addItemRowButton"));
    m_add->setText(QStringLiteral("+"));
    m_add->setFixedSize(kTouch, kTouch);
    m_add->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-size:24px;font-weight:bold;border:none;}").arg(AppColors::primaryBlue.name()));
    connect(m_add, &QToolButton::clicked, this, [this] {
        loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] Adding item row"));
        addNewRow();
    });
    head->addWidget(m_add);
    col->addLayout(head);

    auto* scanRow = new QHBoxLayout;
    scanRow->setSpacing(8);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(loc("phPurScanBarcode"));
    m_barcode->setMinimumHeight(kTouch);
    m_barcode->setClearButtonEnabled(true);
    m_barcode->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:6px;padding:0 8px;}").arg(AppColors::border.name()));
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { submitBarcode(m_barcode->text()); });
    scanRow->addWidget(m_barcode, 1);
    m_scan = new QToolButton(this);
    m_scan->setObjectName(QStringLiteral("scanButton"));
    m_scan->setText(loc("phPurScan"));
    m_scan->setMinimumSize(kTouch, kTouch);
    m_scan->setToolTip(loc("phPurScanBarcode"));
    m_scan->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:none;border-radius:6px;padding:0 10px;}").arg(AppColors::primaryBlue.name()));
    connect(m_scan, &QToolButton::clicked, this, &PurchaseOrderItemsSection::scanRequested);
    scanRow->addWidget(m_scan);
    col->addLayout(scanRow);

    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setSpacing(16);
    col->addLayout(m_cardsLayout);
    makeState();
}

PurchaseOrderItemsSection::~PurchaseOrderItemsSection()
{
    if (m_state)
        m_state->setOnChanged({});
    // The cards read the state while they go.
    qDeleteAll(m_cards);
    m_cards.clear();
}

void PurchaseOrderItemsSection::makeState()
{
    if (m_state) {
        m_params = m_state->params();
        m_state->setOnChanged({});
        m_state->disconnect(this);
    }
    for (auto* c : m_cards) {
        c->hide();
        c->deleteLater();
    }
    m_cards.clear();
    // The old state goes after the cards that still point at it have gone.
    if (m_state)
        m_state.release()->deleteLater();
    m_state = std::make_unique<OrderItemTableState>(m_params, std::move(*getIt().create<OrderItemTableState::Parts>()));
    OrderItemTableState* s = m_state.get();
    s->setOnChanged([this](const std::vector<DocumentLine>&) { reportRows(); });
    connect(s, &OrderItemTableState::rowUpdated, this, [this](int row) {
        if (auto* c = card(row))
            c->refresh();
    });
    connect(s, &OrderItemTableState::rowInserted, this, [this](int row) { insertCard(row); });
    connect(s, &OrderItemTableState::rowRemoved, this, [this](int row) { removeCard(row); });
    connect(s, &OrderItemTableState::rowsReset, this, [this] {
        if (int(m_cards.size()) != m_state->rowCount()) {
            rebuildCards();
            return;
        }
        for (auto* c : m_cards)
            c->refresh();
    });
    connect(s, &OrderItemTableState::choicesChanged, this, [this] {
        for (auto* c : m_cards)
            c->refreshChoices();
    });
    connect(s, &OrderItemTableState::taxGroupsChanged, this, [this] {
        for (auto* c : m_cards)
            c->refreshTaxGroups();
    });
    rebuildCards();
    m_state->start();
}

PurchaseOrderItemCard* PurchaseOrderItemsSection::card(int row) const
{
    return row >= 0 && row < int(m_cards.size()) ? m_cards[size_t(row)] : nullptr;
}

void PurchaseOrderItemsSection::rebuildCards()
{
    for (auto* c : m_cards) {
        c->hide();
        c->deleteLater();
    }
    m_cards.clear();
    for (int i = 0; i < m_state->rowCount(); ++i)
        insertCard(i, false);
}

void PurchaseOrderItemsSection::insertCard(int row, bool renumberBelow)
{
    PurchaseOrderItemCard::Actions actions;
    actions.remove = [this](int i) {
        if (m_state && m_state->canRemoveRow(i)) {
            loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] Removing item row at index %1").arg(i));
            m_state->removeRow(i);
        }
    };
    actions.batch = [this](int i) { runBatchFlow(i); };
    actions.addItem = [this](int i) { phone_lines::addNewItemToRow(this, m_state.get(), i, m_newItemOpener); };
    auto* c = new PurchaseOrderItemCard(m_state.get(), row, actions, this);
    m_cards.insert(m_cards.begin() + row, c);
    m_cardsLayout->insertWidget(row, c);
    if (renumberBelow)
        renumber(row + 1);
    // The card above may offer its delete button now that there is more than one row.
    if (row > 0)
        m_cards[size_t(row - 1)]->refresh();
    else if (m_cards.size() > 1)
        m_cards[1]->refresh();
}

void PurchaseOrderItemsSection::removeCard(int row)
{
    if (row < 0 || row >= int(m_cards.size()))
        return;
    m_cards[size_t(row)]->hide();
    m_cards[size_t(row)]->deleteLater();
    m_cards.erase(m_cards.begin() + row);
    // Every card may lose its delete button (one row left) and those below move up.
    renumber(0);
}

void PurchaseOrderItemsSection::renumber(int from)
{
    for (int i = std::max(0, from); i < int(m_cards.size()); ++i) {
        m_cards[size_t(i)]->setIndex(i);
        m_cards[size_t(i)]->refresh();
    }
}

void PurchaseOrderItemsSection::reportRows()
{
    if (!m_cb.rowsChanged || !m_state)
        return;
    m_cb.rowsChanged(line_rows::toList(m_state->buildRowData()));
}

QCoro::Task<void> PurchaseOrderItemsSection::submitBarcode(const QString& codeArg)
{
    const QString code = codeArg;
    if (!m_cb.barcode)
        co_return;
    QPointer<PurchaseOrderItemsSection> self(this);
    QCoro::Task<void> lookup = m_cb.barcode(code);
    co_await std::move(lookup);
    if (self)
        m_barcode->clear();
}

void PurchaseOrderItemsSection::scanFailed(const QString& error)
{
    loggerDavuveZaz().error(QStringLiteral("Barcode scan error: ") + error);
    CommonSnackbar::showError(locFormat("phPurScanFailed", {error}));
}

void PurchaseOrderItemsSection::setWarehouse(const std::optional<WarehouseModel>& warehouse)
{
    m_params.warehouse = warehouse;
    m_state->setWarehouse(warehouse);
    for (auto* c : m_cards)
        c->refresh();
}

void PurchaseOrderItemsSection::setPriceTaxType(qint64 priceTaxType)
{
    m_priceTaxType->setCurrentIndex(priceTaxType == PriceTaxType::inclusive ? 1 : 0);
    if (m_state->params().priceTaxType != int(priceTaxType)) {
        m_params.priceTaxType = int(priceTaxType);
        m_state->setPriceTaxType(int(priceTaxType));
    }
}

void PurchaseOrderItemsSection::setBatchOptions(bool picking, bool creating, bool editing)
{
    const OrderItemTableParams& p = m_state->params();
    if (p.enableBatchSelection == picking && p.canCreateBatch == creating && p.canEditBatch == editing)
        return;
    m_params.enableBatchSelection = picking;
    m_params.canCreateBatch = creating;
    m_params.canEditBatch = editing;
    m_state->setBatchOptions(picking, creating, editing);
    for (auto* c : m_cards)
        c->refresh();
}

// --- the editor's grid ----------------------------------------------------------------------

void PurchaseOrderItemsSection::redrawRow(int row)
{
    if (auto* c = card(row))
        c->refresh();
}

void PurchaseOrderItemsSection::clearRows()
{
    makeState();
    reportRows();
}

void PurchaseOrderItemsSection::setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                                               const std::vector<std::optional<BatchModel>>& createdBatches)
{
    loadRows(rows, itemIds, createdBatches);
    if (int(m_cards.size()) != m_state->rowCount())
        rebuildCards();
    for (auto* c : m_cards)
        c->refresh();
    // The state loads quietly: the editor is told what the cards now show.
    if (!rows.isEmpty())
        reportRows();
}

// --- batches ------------------------------------------------------------------------------

QCoro::Task<void> PurchaseOrderItemsSection::runBatchFlow(int row)
{
    if (!m_state->hasItem(row)) {
        CommonSnackbar::showError(loc("phPurSelectItemFirst"));
        co_return;
    }
    if (m_state->params().enableBatchSelection) {
        QCoro::Task<void> picking = pickBatches(row);
        co_await std::move(picking);
    } else {
        QCoro::Task<void> drafting = draftBatch(row);
        co_await std::move(drafting);
    }
}

QCoro::Task<void> PurchaseOrderItemsSection::pickBatches(int row)
{
    QPointer<PurchaseOrderItemsSection> self(this);
    QPointer<OrderItemTableState> state(m_state.get());
    QCoro::Task<std::optional<BatchPickOffer>> loading =
        batch_pick_flow::loadOffer(this, state, row, batch_pick_flow::logAndSay(this, QStringLiteral("[PurchaseMobile] ")));
    const std::optional<BatchPickOffer> offer = co_await std::move(loading);
    if (!offer)
        co_return;
    QCoro::Task<std::optional<std::vector<BatchModel>>> picking =
        BatchSelectionSheet::pick(this, offer->available, offer->preselected, offer->allowExceedAvailable);
    const auto picks = co_await std::move(picking);
    // The lines may have been replaced while the sheet was open (Save & New).
    if (self)
        batch_pick_flow::applyPicks(state, row, picks);
}

QCoro::Task<void> PurchaseOrderItemsSection::draftBatch(int row)
{
    const GridRow& r = m_state->row(row);
    QPointer<PurchaseOrderItemsSection> self(this);
    QPointer<OrderItemTableState> state(m_state.get());
    const std::optional<double> qty = amounts::readNumber(r.line.qty);
    const std::optional<double> price = amounts::readNumber(r.line.price);
    const std::optional<BatchModel> existing = m_state->createdBatchOf(row);
    QCoro::Task<std::optional<BatchModel>> drafting = draftBatchInSheet(this, qty, price, existing);
    const auto batch = co_await std::move(drafting);
    if (!self || !state || !batch || row >= state->rowCount())
        co_return;
    state->applyCreatedBatch(row, *batch);
    CommonSnackbar::showSuccess(loc("phPurBatchDrafted"));
}
