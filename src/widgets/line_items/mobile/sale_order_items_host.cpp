#include "widgets/line_items/mobile/sale_order_items_host.h"

#include "composition/service_locator.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/line_items/batch_pick_flow.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/new_item_for_row.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

LineItemCardMobile::Texts saleCardTexts()
{
    LineItemCardMobile::Texts t;
    t.selectItem = loc("phSaleSelectItem");
    t.searchItems = loc("gridSearchItems");
    t.addNewItem = loc("gridAddNewItem");
    t.pickBatches = loc("phSalePickBatches");
    t.changeBatches = loc("phSaleChangeBatches");
    t.noBatch = loc("phSaleNoBatch");
    t.batchPrefix = loc("phSaleBatchPrefix");
    return t;
}

} // namespace

SaleOrderItemsHost::SaleOrderItemsHost(OrderItemTableParams params, RowsChanged onRows, QWidget* parent)
    : QWidget(parent)
    , m_onRows(std::move(onRows))
{
    setObjectName(QStringLiteral("saleOrderItemsHost"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const bool batches = params.enableBatchSelection;
    makeState(std::move(params));
    LineItemsSectionMobile::Options o;
    o.cardTexts = saleCardTexts();
    o.batchRows = batches;
    o.canAddItem = true;
    m_section = new LineItemsSectionMobile(m_state.get(), o, this);
    m_section->setPriceTaxType(m_state->params().priceTaxType);
    col->addWidget(m_section);

    connect(m_section, &LineItemsSectionMobile::barcodeSubmitted, this, [this](const QString& text) { submitBarcode(text); });
    connect(m_section, &LineItemsSectionMobile::scanRequested, this, &SaleOrderItemsHost::scanRequested);
    connect(m_section, &LineItemsSectionMobile::priceTaxTypeChosen, this, &SaleOrderItemsHost::priceTaxTypeChosen);
    connect(m_section, &LineItemsSectionMobile::addRowRequested, this, [this] {
        if (m_state)
            m_state->addNewRow();
        report();
    });
    connect(m_section, &LineItemsSectionMobile::removeRequested, this, [this](int row) {
        if (m_state)
            m_state->removeRow(row);
    });
    connect(m_section, &LineItemsSectionMobile::batchPickRequested, this, [this](int row) { pickBatches(row); });
    connect(m_section, &LineItemsSectionMobile::addItemRequested, this,
            [this](int row) { phone_lines::addNewItemToRow(this, m_state.get(), row, m_newItemOpener); });
}

SaleOrderItemsHost::~SaleOrderItemsHost()
{
    if (m_state)
        m_state->setOnChanged({});
    // The cards read the state while they go.
    delete m_section;
    m_section = nullptr;
}

void SaleOrderItemsHost::makeState(OrderItemTableParams params)
{
    if (m_state)
        m_state->setOnChanged({});
    auto next = std::make_unique<OrderItemTableState>(std::move(params), std::move(*getIt().create<OrderItemTableState::Parts>()));
    next->setOnChanged([this](std::vector<DocumentLine> lines) {
        if (m_onRows)
            m_onRows(line_rows::toList(std::move(lines)));
    });
    if (m_section)
        m_section->setState(next.get());
    // The old state goes after the section stopped showing it.
    std::unique_ptr<OrderItemTableState> old = std::move(m_state);
    m_state = std::move(next);
    if (old)
        old.release()->deleteLater();
    m_state->start();
}

void SaleOrderItemsHost::report()
{
    if (!m_state || !m_onRows)
        return;
    m_onRows(line_rows::toList(m_state->buildRowData()));
}

QCoro::Task<void> SaleOrderItemsHost::submitBarcode(const QString& codeArg)
{
    const QString code = codeArg;
    QPointer<SaleOrderItemsHost> self(this);
    if (!m_onBarcode)
        co_return;
    // A scanner can send the next code before the last one was looked up: codes wait their turn,
    // so that none is lost and a second scan of an item raises the row the first one filled.
    m_waitingCodes << code;
    if (m_lookingUp)
        co_return;
    m_lookingUp = true;
    while (self && !m_waitingCodes.isEmpty()) {
        const QString next = m_waitingCodes.takeFirst();
        QLineEdit* field = m_section->barcodeField();
        if (field->text() != next)
            field->setText(next);
        QCoro::Task<void> lookup = m_onBarcode(next);
        co_await std::move(lookup);
        if (self)
            m_section->barcodeField()->clear();
    }
    if (self)
        m_lookingUp = false;
}

void SaleOrderItemsHost::showScanFailed(const QString& error)
{
    loggerDavuveZaz().error(QStringLiteral("Barcode scan error: ") + error);
    CommonSnackbar::showError(locFormat("phSaleScanFailed", {error}));
}

QCoro::Task<void> SaleOrderItemsHost::pickBatches(int row)
{
    QPointer<SaleOrderItemsHost> self(this);
    QPointer<OrderItemTableState> state(m_state.get());
    QCoro::Task<std::optional<BatchPickOffer>> loading =
        batch_pick_flow::loadOffer(this, state, row, batch_pick_flow::logAndSay(this, QStringLiteral("[SaleMobile] ")));
    const std::optional<BatchPickOffer> offer = co_await std::move(loading);
    if (!offer)
        co_return;
    std::optional<std::vector<BatchModel>> picks;
    if (m_picker) {
        picks = m_picker(this, *offer);
    } else {
        QCoro::Task<std::optional<std::vector<BatchModel>>> picking =
            BatchSelectionSheet::pick(this, offer->available, offer->preselected, offer->allowExceedAvailable);
        picks = co_await std::move(picking);
    }
    if (self)
        batch_pick_flow::applyPicks(state, row, picks);
}

void SaleOrderItemsHost::setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds)
{
    m_state->setInitialItems(line_rows::toVector(rows), itemIds);
    if (!rows.isEmpty())
        report();
}

void SaleOrderItemsHost::setWarehouse(const std::optional<WarehouseModel>& warehouse)
{
    m_state->setWarehouse(warehouse);
    for (int i = 0; i < m_section->cardCount(); ++i)
        m_section->card(i)->refresh();
}

void SaleOrderItemsHost::setPriceTaxType(int priceTaxType)
{
    m_section->setPriceTaxType(priceTaxType);
    if (m_state->params().priceTaxType != priceTaxType)
        m_state->setPriceTaxType(priceTaxType);
}

void SaleOrderItemsHost::setBatchOptions(bool picking)
{
    m_state->setBatchOptions(picking, false, false);
    m_section->setBatchRows(picking);
}

void SaleOrderItemsHost::setGroupByDate(bool on)
{
    if (m_state->params().groupByDate == on)
        return;
    m_state->setGroupByDate(on);
    emit m_state->rowsReset();
}

void SaleOrderItemsHost::redrawRow(int row)
{
    if (LineItemCardMobile* c = m_section->card(row))
        c->refresh();
}

void SaleOrderItemsHost::addNewRow()
{
    LineStateGrid::addNewRow();
    report();
}

void SaleOrderItemsHost::clearRows()
{
    makeState(m_state->params());
    report();
}
