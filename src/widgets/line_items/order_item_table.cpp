#include "widgets/line_items/order_item_table.h"

#include "widgets/common/screen_openers.h"

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/grid_columns.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "composition/service_locator.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "utils/amounts/amount_text.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/line_items/batch_creation_dialog.h"
#include "widgets/line_items/batch_pick_flow.h"
#include "widgets/line_items/batch_selection_dialog.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using amounts::parseAmount;

namespace {

constexpr int kHeaderRowHeight = 28;
const char* kHeaderStyle = "background:#F5F8FF;border:1px solid #E3E8F0;color:#222B45;font-weight:600;font-size:12px;";

QLabel* headerCell(const QString& text, double width, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(int(width), kHeaderRowHeight);
    l->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    return l;
}

QString headerLabel(const QString& key)
{
    static const std::map<QString, const char*> localised = {
        {QStringLiteral("sr_no"), "gridSrNoHeader"},        {QStringLiteral("item_name"), "gridItemNameHeader"},
        {QStringLiteral("item_description"), "gridDescriptionHeader"}, {QStringLiteral("quantity"), "gridQtyHeader"},
        {QStringLiteral("unit"), "gridUnitHeader"},         {QStringLiteral("unit_price"), "gridPriceUnitHeader"},
        {QStringLiteral("discount_amt"), "gridDiscAmtHeader"}, {QStringLiteral("taxable_value"), "gridTaxAmtHeader"},
        {QStringLiteral("line_total"), "gridTotalHeader"},
    };
    static const std::map<QString, const char*> fixed = {
        {QStringLiteral("item_code_barcode"), "SKU"}, {QStringLiteral("warehouse"), "Warehouse"}, {QStringLiteral("mrp"), "MRP"},
        {QStringLiteral("margin_pct"), "Margin %"},   {QStringLiteral("price_type"), "Price Type"}, {QStringLiteral("cgst_pct"), "CGST %"},
        {QStringLiteral("cgst_amt"), "CGST Amt"},     {QStringLiteral("sgst_pct"), "SGST %"},      {QStringLiteral("sgst_amt"), "SGST Amt"},
        {QStringLiteral("igst_pct"), "IGST %"},       {QStringLiteral("igst_amt"), "IGST Amt"},    {QStringLiteral("cess_pct"), "CESS %"},
        {QStringLiteral("cess_amt"), "CESS Amt"},
    };
    if (key == QStringLiteral("discount_pct"))
        return loc("gridDiscHeader") + QStringLiteral(" %");
    if (key == QStringLiteral("gst_rate"))
        return loc("gridTaxHeader") + QStringLiteral(" %");
    if (auto it = localised.find(key); it != localised.end())
        return loc(it->second);
    if (auto it = fixed.find(key); it != fixed.end())
        return QString::fromUtf8(it->second);
    return QString();
}

QLabel* boldRight(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font-weight:bold;font-size:12px;color:#222B45;"));
    return l;
}

// The grid's parts from the registry, with the holders the caller gave in their place.
OrderItemTableState::Parts gridParts(std::shared_ptr<ItemCubit> itemCubit, std::unique_ptr<TaxGroupCubit> taxGroupCubit)
{
    OrderItemTableState::Parts parts = std::move(*getIt().create<OrderItemTableState::Parts>());
    if (itemCubit)
        parts.items = std::move(itemCubit);
    if (taxGroupCubit)
        parts.taxGroups = std::move(taxGroupCubit);
    return parts;
}

} // namespace

OrderItemTable::OrderItemTable(OrderItemTableParams params, std::vector<QString> enabledColumnKeys, QWidget* parent,
                               std::shared_ptr<ItemCubit> itemCubit, std::unique_ptr<TaxGroupCubit> taxGroupCubit)
    : QWidget(parent)
    , m_state(std::make_unique<OrderItemTableState>(std::move(params), gridParts(std::move(itemCubit), std::move(taxGroupCubit))))
    , m_enabledKeys(enabledColumnKeys.empty() ? grid_columns::defaultEnabledKeys() : std::move(enabledColumnKeys))
{
    setObjectName(QStringLiteral("orderItemTable"));
    setStyleSheet(ItemTableInputField::styleSheetFor()
                  + QStringLiteral("#gridRow{border-bottom:1px solid #E3E8F0;}#gridRowDelete{color:#D32F2F;font-weight:bold;}"
                                   "#gridDeletedMark{color:#F57C00;font-size:14px;}#gridReadOnly{color:#222B45;font-size:12px;}"));
    m_keys = grid_columns::shownKeys(m_enabledKeys);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(m_scroll);
    outer->addStretch(1);
    m_content = new QWidget;
    auto* column = bareLayout<QVBoxLayout>(m_content, 0);
    m_header = new QWidget(m_content);
    column->addWidget(m_header);
    m_rowsHost = new QWidget(m_content);
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    column->addWidget(m_rowsHost);
    m_totals = makeTotalsRow();
    column->addWidget(m_totals);
    column->addStretch(1);
    m_scroll->setWidget(m_content);

    OrderItemTableState* s = m_state.get();
    connect(s, &OrderItemTableState::rowUpdated, this, [this](int row) {
        if (GridRowWidget* w = rowWidget(row))
            w->refresh();
        refreshTotals();
    });
    connect(s, &OrderItemTableState::rowInserted, this, [this](int row) {
        auto* w = new GridRowWidget(this, row, m_rowsHost);
        m_rows.insert(m_rows.begin() + row, w);
        renumberFrom(row);
        relayoutRows();
    });
    connect(s, &OrderItemTableState::rowRemoved, this, [this](int row) {
        if (row < 0 || row >= int(m_rows.size()))
            return;
        m_rows[size_t(row)]->hide();
        m_rows[size_t(row)]->deleteLater();
        m_rows.erase(m_rows.begin() + row);
        m_hovered.reset();
        renumberFrom(row);
        relayoutRows();
    });
    connect(s, &OrderItemTableState::rowsReset, this, [this] {
        if (int(m_rows.size()) != m_state->rowCount()) {
            rebuildAllRows();
            return;
        }
        for (GridRowWidget* w : m_rows)
            w->refresh();
        relayoutRows();
    });
    connect(s, &OrderItemTableState::choicesChanged, this, [this] {
        for (GridRowWidget* w : m_rows)
            w->refreshChoices();
    });
    connect(s, &OrderItemTableState::taxGroupsChanged, this, [this] {
        for (GridRowWidget* w : m_rows)
            w->refreshTaxGroups();
    });
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, [this] { retranslateUi(); });

    updateWidths();
    buildHeader();
    rebuildAllRows();
    m_state->start();
}

OrderItemTable::~OrderItemTable()
{
    // The rows read the state while they go.
    qDeleteAll(m_rows);
    m_rows.clear();
}

GridRowWidget* OrderItemTable::rowWidget(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

void OrderItemTable::setAddNewItemHandler(AddNewItemHandler handler)
{
    m_addNewItem = std::move(handler);
    rebuildAllRows();
}

void OrderItemTable::setColumnKeys(std::vector<QString> enabledColumnKeys)
{
    m_enabledKeys = std::move(enabledColumnKeys);
    m_keys = grid_columns::shownKeys(m_enabledKeys);
    updateWidths();
    buildHeader();
    QWidget* old = m_totals;
    m_totals = makeTotalsRow();
    static_cast<QVBoxLayout*>(m_content->layout())->replaceWidget(old, m_totals);
    old->deleteLater();
    rebuildAllRows();
}

void OrderItemTable::updateWidths()
{
    const double available = std::max(0, m_scroll ? m_scroll->viewport()->width() : width());
    m_itemWidth = grid_columns::itemWidth(m_keys, available);
}

void OrderItemTable::buildHeader()
{
    delete m_header->layout();
    for (QWidget* w : m_header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    auto* grid = bareLayout<QVBoxLayout>(m_header, 0);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    for (auto* l : {top, bottom}) {
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
    }
    grid->addLayout(top);
    grid->addLayout(bottom);
    auto widthFor = [this](const QString& k) { return k == QStringLiteral("item_name") ? m_itemWidth : grid_columns::fixedWidth(k); };
    const size_t n = m_keys.size();
    for (size_t i = 0; i < n;) {
        const QString& k = m_keys[i];
        const bool discountGroup = k == QStringLiteral("discount_pct") && i + 1 < n && m_keys[i + 1] == QStringLiteral("discount_amt");
        const bool taxGroup = k == QStringLiteral("gst_rate") && i + 1 < n && m_keys[i + 1] == QStringLiteral("taxable_value");
        if (discountGroup || taxGroup) {
            const QString& k2 = m_keys[i + 1];
            top->addWidget(headerCell(loc(discountGroup ? "gridDiscountGroup" : "gridTaxGroup"),
                                      widthFor(k) + grid_columns::kGap + widthFor(k2), m_header));
            bottom->addWidget(headerCell(headerLabel(k), widthFor(k), m_header));
            bottom->addWidget(headerCell(QString(), grid_columns::kGap, m_header));
            bottom->addWidget(headerCell(headerLabel(k2), widthFor(k2), m_header));
            i += 2;
        } else {
            top->addWidget(headerCell(headerLabel(k), widthFor(k), m_header));
            bottom->addWidget(headerCell(QString(), widthFor(k), m_header));
            i += 1;
        }
        if (i < n) {
            top->addWidget(headerCell(QString(), grid_columns::kGap, m_header));
            bottom->addWidget(headerCell(QString(), grid_columns::kGap, m_header));
        }
    }
    top->addStretch(1);
    bottom->addStretch(1);
}

QWidget* OrderItemTable::makeTotalsRow()
{
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("gridTotalsRow"));
    row->setMinimumHeight(40);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(int(grid_columns::kGap));
    m_addRow = nullptr;
    m_totalLabel = m_qtySum = m_discSum = m_taxSum = m_totalSum = nullptr;
    for (const QString& k : m_keys) {
        QWidget* cell = nullptr;
        if (k == QStringLiteral("item_name")) {
            cell = new QWidget(row);
            auto* ch = new QHBoxLayout(cell);
            ch->setContentsMargins(0, 0, 0, 0);
            m_addRow = new QPushButton(QStringLiteral("+ ") + loc("gridAddRow"), cell);
            m_addRow->setObjectName(QStringLiteral("gridAddRow"));
            m_addRow->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;color:%1;border-radius:4px;padding:4px 10px;background:white;}")
                                        .arg(AppColors::primaryBlue.name()));
            connect(m_addRow, &QPushButton::clicked, this, [this] {
                m_state->addNewRow();
                focusItemCell(m_state->rowCount() - 1);
            });
            m_totalLabel = new QLabel(loc("gridTotalLabel"), cell);
            m_totalLabel->setStyleSheet(QStringLiteral("font-weight:bold;color:#222B45;"));
            ch->addWidget(m_addRow);
            ch->addStretch(1);
            ch->addWidget(m_totalLabel);
        } else if (k == QStringLiteral("quantity")) {
            cell = m_qtySum = boldRight(row);
            m_qtySum->setObjectName(QStringLiteral("gridQtySum"));
        } else if (k == QStringLiteral("discount_amt")) {
            cell = m_discSum = boldRight(row);
            m_discSum->setObjectName(QStringLiteral("gridDiscSum"));
        } else if (k == QStringLiteral("taxable_value")) {
            cell = m_taxSum = boldRight(row);
            m_taxSum->setObjectName(QStringLiteral("gridTaxSum"));
        } else if (k == QStringLiteral("line_total")) {
            cell = m_totalSum = boldRight(row);
            m_totalSum->setObjectName(QStringLiteral("gridTotalSum"));
        } else {
            cell = new QWidget(row);
        }
        cell->setFixedWidth(int(k == QStringLiteral("item_name") ? m_itemWidth : grid_columns::fixedWidth(k)));
        h->addWidget(cell);
    }
    h->addStretch(1);
    return row;
}

void OrderItemTable::refreshTotals()
{
    double qty = 0;
    amounts::Money disc, tax, total;
    for (int i = 0; i < m_state->rowCount(); ++i) {
        const GridRow& r = m_state->row(i);
        qty += parseAmount(r.line.qty);
        const LineMoney money = m_state->arithmetic(i).figures(r.line);
        disc += money.discount;
        tax += money.tax;
        total += money.total;
    }
    if (m_qtySum)
        m_qtySum->setText(amounts::shortestReal(qty));
    if (m_discSum)
        m_discSum->setText(Utils::formatAmount(disc.rupees()));
    if (m_taxSum)
        m_taxSum->setText(Utils::formatAmount(tax.rupees()));
    if (m_totalSum)
        m_totalSum->setText(Utils::formatAmount(total.rupees()));
    // The grid is as tall as its rows; the editor's page scrolls. Measured once per event-loop
    // turn: a load that touches every row would otherwise measure all rows for each of them.
    if (m_heightPending)
        return;
    m_heightPending = true;
    QTimer::singleShot(0, this, [this] {
        m_heightPending = false;
        const int bar = m_scroll->horizontalScrollBar()->isVisible() ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
        auto tall = [](QWidget* w) { return std::max({w->sizeHint().height(), w->minimumHeight(), w->minimumSizeHint().height()}); };
        int content = std::max(tall(m_header), 2 * kHeaderRowHeight) + tall(m_totals);
        for (QWidget* w : m_rows)
            content += tall(w);
        for (QWidget* w : m_dateRows)
            content += tall(w);
        m_scroll->setFixedHeight(content + bar + 2);
    });
}

void OrderItemTable::rebuildAllRows()
{
    for (GridRowWidget* w : m_rows) {
        w->hide();
        w->deleteLater();
    }
    m_rows.clear();
    for (int i = 0; i < m_state->rowCount(); ++i)
        m_rows.push_back(new GridRowWidget(this, i, m_rowsHost));
    relayoutRows();
}

void OrderItemTable::renumberFrom(int row)
{
    for (int i = std::max(0, row); i < int(m_rows.size()); ++i)
        m_rows[size_t(i)]->setIndex(i);
}

void OrderItemTable::relayoutRows()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0))
        delete item;
    for (QWidget* d : m_dateRows)
        d->deleteLater();
    m_dateRows.clear();
    m_addItemToday = nullptr;
    const bool grouped = m_state->params().groupByDate;
    std::map<QString, double> sums;
    if (grouped)
        for (int i = 0; i < m_state->rowCount(); ++i)
            if (const auto d = m_state->row(i).meta.groupDate; d && !d->isEmpty())
                sums[*d] += m_state->rowTotal(i);
    auto dateRow = [this](const QString& key, double sum) {
        auto* w = new QWidget(m_rowsHost);
        w->setObjectName(QStringLiteral("gridDateRow"));
        w->setAttribute(Qt::WA_StyledBackground);
        w->setStyleSheet(QStringLiteral("#gridDateRow{background:#F5F8FF;border-top:1px solid #E3E8F0;border-bottom:1px solid #E3E8F0;}"
                                        "QLabel{font-weight:bold;color:#222B45;}"));
        auto* h = new QHBoxLayout(w);
        const QDate date = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        auto* icon = new QLabel(w);
        icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::calendar, 16, AppColors::primaryBlue));
        h->addWidget(icon);
        h->addWidget(new QLabel(date.isValid() ? ShownDates::format(QDateTime(date, QTime(0, 0))) : key, w));
        h->addStretch(1);
        h->addWidget(new QLabel(Utils::formatAmount(sum), w));
        m_dateRows.push_back(w);
        m_rowsLayout->addWidget(w);
    };
    QString lastDate;
    bool today = false;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (grouped && i < m_state->rowCount()) {
            const QString d = m_state->row(i).meta.groupDate.value_or(QString());
            today = today || d == OrderItemTableState::todayKey();
            if (!d.isEmpty() && d != lastDate) {
                dateRow(d, sums[d]);
                lastDate = d;
            }
        }
        m_rowsLayout->addWidget(m_rows[size_t(i)]);
        m_rows[size_t(i)]->show();
    }
    if (grouped && !today) {
        dateRow(OrderItemTableState::todayKey(), 0);
        auto* add = new QPushButton(QStringLiteral("+ ") + loc("gridAddItem"), m_rowsHost);
        add->setObjectName(QStringLiteral("gridAddItemToday"));
        add->setFlat(true);
        add->setStyleSheet(QStringLiteral("text-align:left;color:%1;padding:6px;").arg(AppColors::primaryBlue.name()));
        connect(add, &QPushButton::clicked, this, [this] { m_state->addNewRow(); });
        m_dateRows.push_back(add);
        m_addItemToday = add;
        m_rowsLayout->addWidget(add);
    }
    refreshTotals();
    if (!m_tabOrderPending) {
        m_tabOrderPending = true;
        QTimer::singleShot(0, this, [this] {
            m_tabOrderPending = false;
            updateTabOrder();
        });
    }
}

void OrderItemTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double before = m_itemWidth;
    updateWidths();
    if (before == m_itemWidth)
        return;
    buildHeader();
    for (GridRowWidget* w : m_rows)
        w->applyWidths();
    if (QWidget* itemTotals = m_addRow ? m_addRow->parentWidget() : nullptr)
        itemTotals->setFixedWidth(int(m_itemWidth));
}

void OrderItemTable::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void OrderItemTable::retranslateUi()
{
    buildHeader();
    if (m_addRow)
        m_addRow->setText(QStringLiteral("+ ") + loc("gridAddRow"));
    if (m_totalLabel)
        m_totalLabel->setText(loc("gridTotalLabel"));
    rebuildAllRows();
}

QCoro::Task<void> OrderItemTable::showBatchSelectionDialog(int row)
{
    QPointer<OrderItemTable> self(this);
    QCoro::Task<std::optional<BatchPickOffer>> loading =
        batch_pick_flow::loadOffer(this, m_state.get(), row, [](const QString& text) { CommonSnackbar::showError(text); });
    const std::optional<BatchPickOffer> offer = co_await std::move(loading);
    if (!offer)
        co_return;
    QPointer<QWidget> focused = QApplication::focusWidget();
    const auto picks = BatchSelectionDialog::pick(this, offer->available, offer->preselected, offer->allowExceedAvailable);
    if (!self)
        co_return;
    returnFocusAfterDialog(focused, row);
    batch_pick_flow::applyPicks(m_state.get(), row, picks);
}

QCoro::Task<void> OrderItemTable::showBatchCreationDialog(int row)
{
    if (!m_state->hasItem(row)) {
        CommonSnackbar::showError(QStringLiteral("Please select an item first"));
        co_return;
    }
    const GridRow& r = m_state->row(row);
    QPointer<OrderItemTable> self(this);
    QPointer<QWidget> focused = QApplication::focusWidget();
    const auto batch = BatchCreationDialog::run(this, amounts::readNumber(r.line.qty), amounts::readNumber(r.line.price),
                                                m_state->createdBatchOf(row));
    if (!self)
        co_return;
    returnFocusAfterDialog(focused, row);
    if (!batch)
        co_return;
    m_state->applyCreatedBatch(row, *batch);
    CommonSnackbar::showSuccess(loc("gridBatchAdded"));
}

QCoro::Task<void> OrderItemTable::handleAddNewItem(int row)
{
    QPointer<OrderItemTable> self(this);
    try {
        // Without an editor's own opener the item form for the window's width opens.
        auto opening = m_addNewItem ? m_addNewItem() : ScreenOpeners::openNewItemForm(this);
        const std::optional<QString> created = co_await opening;
        if (!self || !created)
            co_return;
        const QString allItems;
        co_await m_state->loadItems(allItems);
        if (!self)
            co_return;
        for (const auto& c : m_state->itemChoices()) {
            if (c.item.item.id == *created) {
                m_state->itemChosen(row, c);
                QTimer::singleShot(1, this, [this, row] { focusQtyCell(row, true); });
                break;
            }
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "Error navigating to add item screen:" << e.what();
        if (self)
            CommonSnackbar::showError(loc("gridErrorOpeningAddItem"));
    }
}
