#include "widgets/line_items/grid_row_widget.h"

#include "cubit/order_item_table/grid_columns.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "services/line_items/line_arithmetic.h"
#include "utils/amounts/amount_text.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/order_item_table.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using amounts::parseAmount;

namespace {

// The content of one row of the item list: name and code, stock (its figure under a small
// "Stock", whole however large), and the price of the side.
QWidget* itemMenuRow(const ItemChoice& c, bool isSale)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("itemMenuRow"));
    w->setAttribute(Qt::WA_StyledBackground);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(8, 4, 8, 4);
    auto* left = new QWidget(w);
    auto* lv = bareLayout<QVBoxLayout>(left, 0);
    auto* name = new QLabel(c.item.item.name, left);
    name->setStyleSheet(QStringLiteral("font-weight:600;color:#222B45;"));
    const QString serial = c.item.item.serialNo.value_or(QString());
    auto* code = new QLabel(QStringLiteral("Code: ") + (serial.isEmpty() ? QStringLiteral("--") : serial), left);
    code->setStyleSheet(QStringLiteral("font-size:11px;color:#8F9BB3;"));
    lv->addWidget(name);
    lv->addWidget(code);
    auto* middle = new QWidget(w);
    auto* mv = bareLayout<QVBoxLayout>(middle, 0);
    auto* caption = new QLabel(loc("itemsStock"), middle);
    caption->setObjectName(QStringLiteral("itemMenuStockCaption"));
    caption->setStyleSheet(QStringLiteral("font-size:11px;color:#8F9BB3;"));
    auto* stock = new QLabel(amounts::fixed2(c.availableQuantity), middle);
    stock->setObjectName(QStringLiteral("itemMenuStock"));
    stock->setStyleSheet(QStringLiteral("color:#222B45;"));
    mv->addWidget(caption);
    mv->addWidget(stock);
    middle->setMinimumWidth(std::max(caption->sizeHint().width(), stock->sizeHint().width()));
    const double price = isSale ? c.item.item.sellingPrice : c.item.item.purchasePrice.value_or(0.0);
    auto* priceLabel = new QLabel((isSale ? QStringLiteral("Sale Price: ") : QStringLiteral("Purchase Price: "))
                                      + Utils::formatAmount(price) + QLatin1Char(' '),
                                  w);
    priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    priceLabel->setWordWrap(true);
    h->addWidget(left, 4);
    h->addWidget(middle, 2);
    h->addWidget(priceLabel, 3);
    // The line under the row only, not under each of its texts.
    w->setStyleSheet(QStringLiteral("#itemMenuRow { border-bottom:1px solid #E3E8F0; }"));
    return w;
}

} // namespace

GridRowWidget::GridRowWidget(OrderItemTable* table, int index, QWidget* parent)
    : QWidget(parent)
    , m_table(table)
    , m_index(index)
{
    setObjectName(QStringLiteral("gridRow"));
    setAttribute(Qt::WA_StyledBackground);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(int(grid_columns::kGap));
    for (const QString& key : table->shownKeys()) {
        QWidget* cell = makeCell(key);
        m_cells[key] = cell;
        h->addWidget(cell, 0, Qt::AlignVCenter);
    }
    h->addStretch(1);
    setMinimumHeight(40);
    applyWidths();
    refresh();
}

OrderItemTableState* GridRowWidget::state() const
{
    return m_table->state();
}

void GridRowWidget::setIndex(int index)
{
    m_index = index;
    if (m_number)
        m_number->setText(QString::number(index + 1));
}

void GridRowWidget::applyWidths()
{
    for (auto& [key, cell] : m_cells)
        cell->setFixedWidth(int(key == QStringLiteral("item_name") ? m_table->itemWidth() : grid_columns::fixedWidth(key)));
}

ItemTableInputField* GridRowWidget::makeInput(std::function<void(const QString&)> onEdit)
{
    auto* f = new ItemTableInputField(this);
    connect(f, &ItemTableInputField::edited, this, [this, onEdit](const QString& text) {
        if (!m_refreshing)
            onEdit(text);
    });
    return f;
}

QWidget* GridRowWidget::makeCell(const QString& key)
{
    if (key == QStringLiteral("sr_no")) {
        auto* w = new QWidget(this);
        auto* h = bareLayout<QHBoxLayout>(w, 0);
        m_number = new QLabel(QString::number(m_index + 1), w);
        m_number->setObjectName(QStringLiteral("gridRowNumber"));
        m_delete = new QToolButton(w);
        m_delete->setObjectName(QStringLiteral("gridRowDelete"));
        m_delete->setFocusPolicy(Qt::NoFocus);
        m_delete->setAutoRaise(true);
        m_delete->setText(QStringLiteral("✕"));
        m_delete->setFixedSize(18, 18);
        m_delete->hide();
        connect(m_delete, &QToolButton::clicked, this, [this] {
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
            state()->removeRow(m_index);
        });
        h->addWidget(m_number);
        h->addWidget(m_delete);
        h->addStretch(1);
        return w;
    }
    if (key == QStringLiteral("item_name"))
        return makeItemCell();
    if (key == QStringLiteral("item_description")) {
        m_description = makeInput([this](const QString& t) { state()->descriptionEdited(m_index, t); });
        m_description->setMaxLength(250);
        m_description->setObjectName(QStringLiteral("gridDescription"));
        return m_description;
    }
    if (key == QStringLiteral("quantity")) {
        m_qty = makeInput([this](const QString& t) { state()->qtyEdited(m_index, t); });
        m_qty->setObjectName(QStringLiteral("gridQty"));
        connect(m_qty, &ItemTableInputField::submitted, this, [this] {
            if (!state()->row(m_index).meta.unitOptions.empty() && m_unit)
                m_unit->lineEdit()->setFocus();
            else
                m_table->focusPriceCell(m_index);
        });
        return m_qty;
    }
    if (key == QStringLiteral("unit"))
        return makeUnitCell();
    if (key == QStringLiteral("unit_price") || key == QStringLiteral("mrp")) {
        auto* f = makeInput([this](const QString& t) { state()->priceEdited(m_index, t); });
        connect(f, &ItemTableInputField::submitted, this, [this] { m_table->focusCellAfterPrice(m_index); });
        if (!m_price) {
            m_price = f;
            f->setObjectName(QStringLiteral("gridPrice"));
        } else {
            m_mrp = f;
        }
        return f;
    }
    if (key == QStringLiteral("discount_pct")) {
        m_discPct = makeInput([this](const QString& t) { state()->discPctEdited(m_index, t); });
        m_discPct->setObjectName(QStringLiteral("gridDiscPct"));
        connect(m_discPct, &ItemTableInputField::submitted, this, [this] {
            if (m_discAmt)
                m_discAmt->edit()->setFocus();
            else
                m_table->focusTaxCell(m_index);
        });
        return m_discPct;
    }
    if (key == QStringLiteral("discount_amt")) {
        m_discAmt = makeInput([this](const QString& t) { state()->discAmtEdited(m_index, t); });
        m_discAmt->setObjectName(QStringLiteral("gridDiscAmt"));
        connect(m_discAmt, &ItemTableInputField::submitted, this, [this] { m_table->focusTaxCell(m_index); });
        return m_discAmt;
    }
    if (key == QStringLiteral("gst_rate"))
        return makeTaxCell();
    if (key == QStringLiteral("taxable_value")) {
        m_taxAmt = makeInput([](const QString&) {});
        m_taxAmt->setObjectName(QStringLiteral("gridTaxAmt"));
        m_taxAmt->setFieldEnabled(false);
        m_taxAmt->edit()->setFocusPolicy(Qt::NoFocus);
        return m_taxAmt;
    }
    if (key == QStringLiteral("line_total")) {
        m_total = makeInput([this](const QString& t) { state()->totalEdited(m_index, t); });
        m_total->setObjectName(QStringLiteral("gridTotal"));
        connect(m_total, &ItemTableInputField::focusChanged, this, [this](bool on) { state()->setTotalFocused(m_index, on); });
        connect(m_total, &ItemTableInputField::submitted, this, [this] {
            if (m_index == state()->rowCount() - 1)
                state()->addNewRow();
            m_table->focusItemCell(m_index + 1);
        });
        return m_total;
    }
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("gridReadOnly"));
    m_readOnly[key] = label;
    return label;
}

QWidget* GridRowWidget::makeItemCell()
{
    GridPickCell::Config c;
    c.rowBuilder = [this](int index) -> QWidget* {
        if (index < 0 || index >= int(m_itemIds.size()))
            return nullptr;
        for (const auto& choice : state()->itemChoices())
            if (choice.item.item.id == m_itemIds[size_t(index)])
                return itemMenuRow(choice, state()->params().isSale);
        return nullptr;
    };
    c.onChosen = [this](int index) {
        if (index < 0 || index >= int(m_itemIds.size()))
            return;
        const QString id = m_itemIds[size_t(index)];
        std::optional<ItemChoice> chosen;
        for (const auto& choice : state()->itemChoices())
            if (choice.item.item.id == id)
                chosen = choice;
        if (!chosen && state()->row(m_index).selectedItem && state()->row(m_index).selectedItem->item.item.id == id)
            chosen = state()->row(m_index).selectedItem;
        if (!chosen)
            return;
        const int row = m_index;
        state()->itemChosen(row, chosen);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(1, m_table, [table, row] {
            if (table && table->rowWidget(row) && !(table->rowWidget(row)->totalCell() && table->rowWidget(row)->totalCell()->edit()->hasFocus()))
                table->focusQtyCell(row);
        });
    };
    c.hintText = loc("gridSearchItems");
    c.filterLocally = false;
    c.allowNewItem = true;
    c.onSearchChanged = [this](const QString& text) { state()->itemTextTyped(m_index, text); };
    if (m_table->addNewItemHandler()) {
        c.addNewText = loc("gridAddNewItem");
        c.onAddNew = [this] { m_table->handleAddNewItem(m_index); };
    }
    m_item = new GridPickCell(std::move(c), this);
    m_item->setObjectName(QStringLiteral("gridItem"));
    const GridRow& r = state()->row(m_index);
    if (!r.selectedItem)
        m_item->setInitialText(r.itemName);
    refreshChoices();

    auto* host = new QWidget(this);
    auto* h = bareLayout<QHBoxLayout>(host, 2);
    h->addWidget(m_item, 1);
    m_deletedMark = new QToolButton(host);
    m_deletedMark->setObjectName(QStringLiteral("gridDeletedMark"));
    m_deletedMark->setFocusPolicy(Qt::NoFocus);
    m_deletedMark->setAutoRaise(true);
    m_deletedMark->setText(QStringLiteral("⚠"));
    m_deletedMark->setToolTip(loc("gridItemDeletedWarning"));
    m_deletedMark->hide();
    h->addWidget(m_deletedMark);
    return host;
}

QWidget* GridRowWidget::makeUnitCell()
{
    m_unitHost = new QWidget(this);
    auto* h = new QHBoxLayout(m_unitHost);
    h->setContentsMargins(0, 0, 0, 0);
    m_unitDash = new QLabel(QStringLiteral("-"), m_unitHost);
    m_unitDash->setAlignment(Qt::AlignCenter);
    h->addWidget(m_unitDash);
    GridPickCell::Config c;
    c.rowBuilder = [this](int index) -> QWidget* {
        if (index < 0 || index >= int(m_shownUnits.size()))
            return nullptr;
        const UnitModel& u = m_shownUnits[size_t(index)];
        auto* l = new QLabel(u.name + QStringLiteral(" (") + u.shortName + QStringLiteral(")"));
        l->setContentsMargins(8, 0, 8, 0);
        return l;
    };
    c.onChosen = [this](int index) {
        const int row = m_index;
        std::optional<QString> id;
        if (index >= 0 && index < int(m_shownUnits.size()))
            id = m_shownUnits[size_t(index)].id;
        state()->unitChosen(row, id);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(0, m_table, [table, row] {
            if (table)
                table->focusPriceCell(row);
        });
    };
    m_unit = new GridPickCell(std::move(c), m_unitHost);
    m_unit->setObjectName(QStringLiteral("gridUnit"));
    m_unit->hide();
    h->addWidget(m_unit);
    return m_unitHost;
}

QWidget* GridRowWidget::makeTaxCell()
{
    GridPickCell::Config c;
    c.onChosen = [this](int index) {
        const int row = m_index;
        std::optional<TaxGroupModel> g;
        if (index >= 0 && index < int(m_shownGroups.size()))
            g = m_shownGroups[size_t(index)];
        const bool next = state()->taxGroupChosen(row, g);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(0, m_table, [table, row, next] {
            if (table && next)
                table->focusItemCell(row + 1);
        });
    };
    // A rate typed instead of a group's name ("5", "5%") takes that rate's group of the kind the
    // place of supply needs; any other text is not kept.
    c.onUnmatchedText = [this](const QString& text, bool submitted) {
        const int row = m_index;
        const std::optional<bool> next = state()->taxRateTyped(row, text);
        if (!next)
            return false;
        selectTaxGroup();
        if (submitted) {
            QPointer<OrderItemTable> table(m_table);
            QTimer::singleShot(0, m_table, [table, row, next = *next] {
                if (table && next)
                    table->focusItemCell(row + 1);
            });
        }
        return true;
    };
    m_tax = new GridPickCell(std::move(c), this);
    m_tax->setObjectName(QStringLiteral("gridTax"));
    refreshTaxGroups();
    return m_tax;
}

void GridRowWidget::refreshChoices()
{
    if (!m_item)
        return;
    std::vector<QString> ids;
    QStringList labels;
    for (const auto& c : state()->itemChoices()) {
        ids.push_back(c.item.item.id);
        labels << c.item.item.name;
    }
    const auto& sel = state()->row(m_index).selectedItem;
    if (sel && std::find(ids.begin(), ids.end(), sel->item.item.id) == ids.end()) {
        ids.push_back(sel->item.item.id);
        labels << sel->item.item.name;
    }
    m_itemIds = std::move(ids);
    m_item->setLabels(labels);
    int index = -1;
    if (sel)
        index = int(std::find(m_itemIds.begin(), m_itemIds.end(), sel->item.item.id) - m_itemIds.begin());
    m_item->setSelectedIndex(index);
}

void GridRowWidget::refreshTaxGroups()
{
    if (!m_tax)
        return;
    const auto& groups = state()->taxGroups();
    if (groups && m_shownGroups != *groups) {
        m_shownGroups = *groups;
        QStringList labels;
        for (const auto& g : m_shownGroups)
            labels << g.name;
        m_tax->setLabels(labels);
    }
    if (m_index < state()->rowCount())
        selectTaxGroup();
}

void GridRowWidget::refreshBatchControl()
{
    if (!m_qty)
        return;
    const bool pick = state()->batchPickMode(m_index);
    if (!pick && !state()->batchCreateMode(m_index)) {
        if (m_batch)
            m_batch->hide();
        m_qty->setCaption(QString(), QString());
        return;
    }
    QToolButton* b = batchButton();
    const auto& picks = state()->selectedBatchesOf(m_index);
    if (pick) {
        b->show();
        b->setText(QStringLiteral("▦"));
        QStringList numbers;
        for (const auto& p : picks)
            numbers << p.batchNumber;
        b->setStyleSheet(QStringLiteral("color:%1;").arg(picks.empty() ? QStringLiteral("#8F9BB3") : AppColors::primaryBlue.name()));
        b->setToolTip(picks.empty() ? QStringLiteral("Pick batches & quantity")
                                    : QStringLiteral("Batch: ") + numbers.join(QStringLiteral(", ")) + QStringLiteral(" — tap to change"));
        // A line of a batch-kept item without picks says so: it takes no batch.
        const QString caption = picks.empty() ? (state()->takesNoBatch(m_index) ? loc("gridNoBatch") : QString())
                                : picks.size() == 1 ? picks.front().batchNumber
                                                    : QStringLiteral("%1 batches").arg(picks.size());
        m_qty->setCaption(caption, numbers.join(QStringLiteral(", ")));
        return;
    }
    m_qty->setCaption(state()->takesNoBatch(m_index) ? loc("gridNoBatch") : QString(), QString());
    if (state()->batchCreateMode(m_index)) {
        b->show();
        const auto created = state()->createdBatchOf(m_index);
        if (created) {
            b->setText(QStringLiteral("▣"));
            b->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::primaryBlue.name()));
            b->setToolTip(QStringLiteral("Batch ") + created->batchNumber
                          + (state()->params().canEditBatch ? QStringLiteral(" — tap to edit") : QString()));
        } else {
            b->setText(QStringLiteral("⊞"));
            b->setStyleSheet(QStringLiteral("color:#8F9BB3;"));
            b->setToolTip(loc("gridAddBatch"));
        }
        return;
    }
}

QToolButton* GridRowWidget::batchButton()
{
    if (m_batch)
        return m_batch;
    m_batch = m_qty->suffix();
    m_batch->setObjectName(QStringLiteral("gridBatchButton"));
    // Reached by Tab after the quantity (Space opens the batches), so a batch line needs no mouse.
    m_batch->setFocusPolicy(Qt::TabFocus);
    connect(m_batch, &QToolButton::clicked, this, [this] {
        if (state()->batchPickMode(m_index))
            m_table->showBatchSelectionDialog(m_index);
        else if (state()->batchCreateMode(m_index)) {
            const bool has = state()->createdBatchOf(m_index).has_value();
            if (has ? state()->params().canEditBatch : state()->params().canCreateBatch)
                m_table->showBatchCreationDialog(m_index);
        }
    });
    return m_batch;
}

QString GridRowWidget::readOnlyValue(const QString& key) const
{
    const GridRow& r = state()->row(m_index);
    const double tp = parseAmount(r.line.taxPct);
    const double ta = parseAmount(r.line.taxAmt);
    // A line is charged either CGST + SGST (within the state) or IGST (to another state), never both.
    const bool inter = state()->rowIsInterState(m_index);
    const LineTaxSplit split = LineArithmetic::taxSplit(tp, ta, inter);
    const QString dash = QStringLiteral("-");
    if (key == QStringLiteral("item_code_barcode")) {
        const QString serial = r.selectedItem ? r.selectedItem->item.item.serialNo.value_or(QString()) : QString();
        return serial.isEmpty() ? dash : serial;
    }
    if (key == QStringLiteral("warehouse"))
        return state()->params().warehouse ? state()->params().warehouse->name : dash;
    if (key == QStringLiteral("price_type"))
        return qint64(state()->params().priceTaxType) == PriceTaxType::inclusive ? QStringLiteral("Incl GST") : QStringLiteral("Excl GST");
    if (key == QStringLiteral("cgst_pct") || key == QStringLiteral("sgst_pct"))
        return tp > 0 && !inter ? amounts::fixed2(split.cgstPct) + QStringLiteral("%") : dash;
    if (key == QStringLiteral("cgst_amt"))
        return ta > 0 && !inter ? QStringLiteral("₹ ") + amounts::fixed2(split.cgstAmt) : dash;
    if (key == QStringLiteral("sgst_amt"))
        return ta > 0 && !inter ? QStringLiteral("₹ ") + amounts::fixed2(split.sgstAmt) : dash;
    if (key == QStringLiteral("igst_pct"))
        return tp > 0 && inter ? amounts::fixed2(split.igstPct) + QStringLiteral("%") : dash;
    if (key == QStringLiteral("igst_amt"))
        return ta > 0 && inter ? QStringLiteral("₹ ") + amounts::fixed2(split.igstAmt) : dash;
    return dash;
}

void GridRowWidget::refresh()
{
    if (m_index >= state()->rowCount())
        return;
    m_refreshing = true;
    const GridRow& r = state()->row(m_index);
    const bool discounts = state()->discountsEnabled(m_index);
    if (m_item) {
        const auto& sel = r.selectedItem;
        if (sel && std::find(m_itemIds.begin(), m_itemIds.end(), sel->item.item.id) == m_itemIds.end())
            refreshChoices();
        int index = -1;
        if (sel)
            index = int(std::find(m_itemIds.begin(), m_itemIds.end(), sel->item.item.id) - m_itemIds.begin());
        m_item->setInitialText(r.typedItemName.isEmpty() ? r.itemName : r.typedItemName);
        m_item->setSelectedIndex(index);
        m_deletedMark->setVisible(r.meta.itemDeleted);
    }
    if (m_qty)
        m_qty->setTextIfDifferent(r.line.qty);
    if (m_price)
        m_price->setTextIfDifferent(r.line.price);
    if (m_mrp)
        m_mrp->setTextIfDifferent(r.line.price);
    if (m_discPct) {
        m_discPct->setTextIfDifferent(r.line.discPct);
        m_discPct->setFieldEnabled(discounts);
    }
    if (m_discAmt) {
        m_discAmt->setTextIfDifferent(r.line.discAmt);
        m_discAmt->setFieldEnabled(discounts);
    }
    if (m_taxAmt)
        m_taxAmt->setTextIfDifferent(r.line.taxAmt);
    if (m_total)
        m_total->setTextIfDifferent(r.line.total);
    if (m_description)
        m_description->setTextIfDifferent(r.description);
    if (m_unit) {
        const bool has = !r.meta.unitOptions.empty();
        m_unitDash->setVisible(!has);
        m_unit->setVisible(has);
        if (m_shownUnits != r.meta.unitOptions) {
            m_shownUnits = r.meta.unitOptions;
            QStringList labels;
            for (const auto& u : m_shownUnits)
                labels << u.shortName;
            m_unit->setLabels(labels);
        }
        int index = -1;
        for (int i = 0; i < int(m_shownUnits.size()); ++i)
            if (r.meta.unit ? m_shownUnits[size_t(i)].id == r.meta.unit : index < 0)
                index = i;
        m_unit->setSelectedIndex(index);
    }
    if (m_tax)
        selectTaxGroup();
    for (auto& [key, label] : m_readOnly)
        label->setText(readOnlyValue(key));
    refreshBatchControl();
    m_refreshing = false;
}

void GridRowWidget::selectTaxGroup()
{
    const auto& g = state()->row(m_index).meta.taxGroup;
    int index = -1;
    for (int i = 0; g && i < int(m_shownGroups.size()); ++i)
        if (m_shownGroups[size_t(i)].id == g->id)
            index = i;
    m_tax->setSelectedIndex(index);
    // A loaded line's group that is not (yet) offered still shows its name.
    m_tax->setInitialText(g && index < 0 ? g->name : QString());
}

void GridRowWidget::setHovered(bool hovered)
{
    if (m_delete)
        m_delete->setVisible(hovered && state()->canRemoveRow(m_index));
}

void GridRowWidget::enterEvent(QEnterEvent* event)
{
    m_table->setHoveredRow(m_index);
    QWidget::enterEvent(event);
}

void GridRowWidget::leaveEvent(QEvent* event)
{
    if (m_table->hoveredRow() == m_index)
        m_table->setHoveredRow(std::nullopt);
    QWidget::leaveEvent(event);
}

std::vector<QWidget*> GridRowWidget::focusChain() const
{
    std::vector<QWidget*> out;
    if (m_item)
        out.push_back(m_item->lineEdit());
    if (m_qty)
        out.push_back(m_qty->edit());
    if (m_batch)
        out.push_back(m_batch);
    if (m_unit)
        out.push_back(m_unit->lineEdit());
    if (m_price)
        out.push_back(m_price->edit());
    if (m_discPct)
        out.push_back(m_discPct->edit());
    if (m_discAmt)
        out.push_back(m_discAmt->edit());
    if (m_tax)
        out.push_back(m_tax->lineEdit());
    if (m_total)
        out.push_back(m_total->edit());
    if (m_description)
        out.push_back(m_description->edit());
    return out;
}
