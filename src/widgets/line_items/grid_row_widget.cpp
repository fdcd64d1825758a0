#include "widgets/line_items/grid_row_widget.h"

#include "cubit/order_item_table/grid_columns.h"
#include "generated/app_localizations.h"
#include "services/line_items/line_arithmetic.h"
#include "theme/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "utils/utills.h"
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

// The content of one row of the item list: name and code, stock, and the price of the side.
QWidget* itemMenuRow(const ItemChoice& c, bool isSale)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(8, 4, 8, 4);
    auto* left = new QWidget(w);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    auto* name = new QLabel(c.item.item.name, left);
    name->setStyleSheet(QStringLiteral("font-weight:600;color:#222B45;"));
    const QString serial = c.item.item.serialNo.value_or(QString());
    auto* code = new QLabel(QStringLiteral("Code: ") + (serial.isEmpty() ? QStringLiteral("--") : serial), left);
    code->setStyleSheet(QStringLiteral("font-size:11px;color:#8F9BB3;"));
    lv->addWidget(name);
    lv->addWidget(code);
    auto* stock = new QLabel(amounts::fixed2(c.availableQuantity), w);
    const double price = isSale ? c.item.item.sellingPrice : c.item.item.purchasePrice.value_or(0.0);
    auto* priceLabel = new QLabel((isSale ? QStringLiteral("Sale Price: ") : QStringLiteral("Purchase Price: "))
                                      + Utils::formatAmount(price) + QLatin1Char(' '),
                                  w);
    priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    priceLabel->setWordWrap(true);
    h->addWidget(left, 4);
    h->addWidget(stock, 2);
    h->addWidget(priceLabel, 3);
    w->setStyleSheet(QStringLiteral("border-bottom:1px solid #E3E8F0;"));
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
    setStyleSheet(QStringLiteral("#gridRow{border-bottom:1px solid #E3E8F0;}"));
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
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        m_number = new QLabel(QString::number(m_index + 1), w);
        m_number->setObjectName(QStringLiteral("gridRowNumber"));
        m_delete = new QToolButton(w);
        m_delete->setObjectName(QStringLiteral("gridRowDelete"));
        m_delete->setFocusPolicy(Qt::NoFocus);
        m_delete->setAutoRaise(true);
        m_delete->setText(QStringLiteral("✕"));
        m_delete->setStyleSheet(QStringLiteral("color:#D32F2F;font-weight:bold;"));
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
        connect(m_qty->suffix(), &QToolButton::clicked, this, [this] {
            if (state()->batchPickMode(m_index))
                m_table->showBatchSelectionDialog(m_index);
            else if (state()->batchCreateMode(m_index)) {
                const bool has = state()->createdBatchOf(m_index).has_value();
                if (has ? state()->params().canEditBatch : state()->params().canCreateBatch)
                    m_table->showBatchCreationDialog(m_index);
            }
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
    label->setStyleSheet(QStringLiteral("color:#222B45;font-size:12px;"));
    m_readOnly[key] = label;
    return label;
}

QWidget* GridRowWidget::makeItemCell()
{
    CustomSearchableDropdownDesktop<QString>::Options o;
    o.itemLabel = [this](const QString& id) {
        for (const auto& c : state()->itemChoices())
            if (c.item.item.id == id)
                return c.item.item.name;
        const auto& sel = state()->row(m_index).selectedItem;
        return sel && sel->item.item.id == id ? sel->item.item.name : id;
    };
    o.itemBuilder = [this](const QString& id) -> QWidget* {
        for (const auto& c : state()->itemChoices())
            if (c.item.item.id == id)
                return itemMenuRow(c, state()->params().isSale);
        return nullptr;
    };
    o.onChanged = [this](std::optional<QString> id) {
        if (!id)
            return;
        std::optional<ItemChoice> chosen;
        for (const auto& c : state()->itemChoices())
            if (c.item.item.id == *id)
                chosen = c;
        if (!chosen)
            return;
        const int row = m_index;
        state()->itemChosen(row, chosen);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(1, m_table, [table, row] {
            if (table && table->rowWidget(row) && !table->rowWidget(row)->totalCell()->edit()->hasFocus())
                table->focusQtyCell(row);
        });
    };
    o.config.hintText = loc("gridSearchItems");
    o.config.filterLocally = false;
    o.config.allowNewItem = true;
    o.config.addNewText = loc("gridAddNewItem");
    o.config.onSearchChanged = [this](const QString& text) { state()->itemTextTyped(m_index, text); };
    if (m_table->addNewItemHandler())
        o.config.onAddNew = [this] { m_table->handleAddNewItem(m_index); };
    const GridRow& r = state()->row(m_index);
    if (!r.selectedItem)
        o.config.initialText = r.itemName;
    m_item = new CustomSearchableDropdownDesktop<QString>(std::move(o), this);
    m_item->setObjectName(QStringLiteral("gridItem"));
    refreshChoices();

    auto* host = new QWidget(this);
    auto* h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(m_item, 1);
    m_deletedMark = new QToolButton(host);
    m_deletedMark->setObjectName(QStringLiteral("gridDeletedMark"));
    m_deletedMark->setFocusPolicy(Qt::NoFocus);
    m_deletedMark->setAutoRaise(true);
    m_deletedMark->setText(QStringLiteral("⚠"));
    m_deletedMark->setStyleSheet(QStringLiteral("color:#F57C00;font-size:14px;"));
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
    CustomSearchableDropdownDesktop<UnitModel>::Options o;
    o.itemLabel = [](const UnitModel& u) { return u.shortName; };
    o.itemBuilder = [](const UnitModel& u) -> QWidget* {
        auto* l = new QLabel(u.name + QStringLiteral(" (") + u.shortName + QStringLiteral(")"));
        l->setContentsMargins(8, 4, 8, 4);
        return l;
    };
    o.onChanged = [this](std::optional<UnitModel> u) {
        const int row = m_index;
        state()->unitChosen(row, u ? u->id : std::nullopt);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(0, m_table, [table, row] {
            if (table)
                table->focusPriceCell(row);
        });
    };
    o.config.filterLocally = true;
    m_unit = new CustomSearchableDropdownDesktop<UnitModel>(std::move(o), m_unitHost);
    m_unit->setObjectName(QStringLiteral("gridUnit"));
    m_unit->hide();
    h->addWidget(m_unit);
    return m_unitHost;
}

QWidget* GridRowWidget::makeTaxCell()
{
    CustomSearchableDropdownDesktop<TaxGroupModel>::Options o;
    o.itemLabel = [](const TaxGroupModel& g) { return g.name; };
    o.onChanged = [this](std::optional<TaxGroupModel> g) {
        const int row = m_index;
        const bool next = state()->taxGroupChosen(row, g);
        QPointer<OrderItemTable> table(m_table);
        QTimer::singleShot(0, m_table, [table, row, next] {
            if (table && next)
                table->focusItemCell(row + 1);
        });
    };
    o.config.filterLocally = true;
    m_tax = new CustomSearchableDropdownDesktop<TaxGroupModel>(std::move(o), this);
    m_tax->setObjectName(QStringLiteral("gridTax"));
    refreshTaxGroups();
    return m_tax;
}

void GridRowWidget::refreshChoices()
{
    if (!m_item)
        return;
    std::vector<QString> ids;
    for (const auto& c : state()->itemChoices())
        ids.push_back(c.item.item.id);
    const auto& sel = state()->row(m_index).selectedItem;
    if (sel && std::find(ids.begin(), ids.end(), sel->item.item.id) == ids.end())
        ids.push_back(sel->item.item.id);
    m_item->setItems(std::move(ids));
    m_item->setSelectedItem(sel ? std::optional<QString>(sel->item.item.id) : std::nullopt);
}

void GridRowWidget::refreshTaxGroups()
{
    if (!m_tax)
        return;
    const auto& groups = state()->taxGroups();
    if (groups && m_tax->items() != *groups)
        m_tax->setItems(*groups);
    if (m_index < state()->rowCount())
        m_tax->setSelectedItem(state()->row(m_index).meta.taxGroup);
}

void GridRowWidget::refreshBatchControl()
{
    if (!m_qty)
        return;
    QToolButton* b = m_qty->suffix();
    const auto& picks = state()->selectedBatchesOf(m_index);
    if (state()->batchPickMode(m_index)) {
        b->show();
        b->setText(QStringLiteral("▦"));
        QStringList numbers;
        for (const auto& p : picks)
            numbers << p.batchNumber;
        b->setStyleSheet(QStringLiteral("color:%1;").arg(picks.empty() ? QStringLiteral("#8F9BB3") : AppColors::primaryBlue.name()));
        b->setToolTip(picks.empty() ? QStringLiteral("Pick batches & quantity")
                                    : QStringLiteral("Batch: ") + numbers.join(QStringLiteral(", ")) + QStringLiteral(" — tap to change"));
        const QString caption = picks.empty() ? QString()
                                : picks.size() == 1 ? picks.front().batchNumber
                                                    : QStringLiteral("%1 batches").arg(picks.size());
        m_qty->setCaption(caption, numbers.join(QStringLiteral(", ")));
        return;
    }
    m_qty->setCaption(QString(), QString());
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
    b->hide();
}

QString GridRowWidget::readOnlyValue(const QString& key) const
{
    const GridRow& r = state()->row(m_index);
    const double tp = parseAmount(r.line.taxPct);
    const double ta = parseAmount(r.line.taxAmt);
    const LineTaxSplit split = LineArithmetic::taxSplit(tp, ta, false);
    if (key == QStringLiteral("item_code_barcode")) {
        const QString serial = r.selectedItem ? r.selectedItem->item.item.serialNo.value_or(QString()) : QString();
        return serial.isEmpty() ? QStringLiteral("-") : serial;
    }
    if (key == QStringLiteral("warehouse"))
        return state()->params().warehouse ? state()->params().warehouse->name : QStringLiteral("-");
    if (key == QStringLiteral("price_type"))
        return state()->params().priceTaxType == 1 ? QStringLiteral("Incl GST") : QStringLiteral("Excl GST");
    if (key == QStringLiteral("cgst_pct") || key == QStringLiteral("sgst_pct"))
        return tp > 0 ? amounts::fixed2(tp / 2) + QStringLiteral("%") : QStringLiteral("-");
    if (key == QStringLiteral("cgst_amt"))
        return ta > 0 ? QStringLiteral("₹ ") + amounts::fixed2(split.cgstAmt) : QStringLiteral("-");
    if (key == QStringLiteral("sgst_amt"))
        return ta > 0 ? QStringLiteral("₹ ") + amounts::fixed2(split.sgstAmt) : QStringLiteral("-");
    if (key == QStringLiteral("igst_pct"))
        return tp > 0 ? amounts::fixed2(tp) + QStringLiteral("%") : QStringLiteral("-");
    if (key == QStringLiteral("igst_amt"))
        return ta > 0 ? QStringLiteral("₹ ") + amounts::fixed2(ta) : QStringLiteral("-");
    return QStringLiteral("-");
}

void GridRowWidget::refresh()
{
    if (m_index >= state()->rowCount())
        return;
    m_refreshing = true;
    const GridRow& r = state()->row(m_index);
    const bool discounts = state()->discountsEnabled(m_index);
    if (m_item) {
        const auto sel = r.selectedItem ? std::optional<QString>(r.selectedItem->item.item.id) : std::nullopt;
        if (sel && std::find(m_item->items().begin(), m_item->items().end(), *sel) == m_item->items().end())
            refreshChoices();
        m_item->setSelectedItem(sel);
        if (!sel && m_item->currentText() != r.typedItemName && !m_item->lineEdit()->hasFocus())
            m_item->setInitialText(r.typedItemName.isEmpty() ? r.itemName : r.typedItemName);
        m_deletedMark->setVisible(r.meta.isDeleted == QStringLiteral("true"));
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
            m_unit->setItems(m_shownUnits);
        }
        std::optional<UnitModel> sel;
        for (const auto& u : r.meta.unitOptions)
            if (r.meta.unit ? u.id == r.meta.unit : !sel)
                sel = u;
        if (r.meta.unit && sel && sel->id != r.meta.unit)
            sel.reset();
        m_unit->setSelectedItem(sel);
    }
    if (m_tax)
        m_tax->setSelectedItem(r.meta.taxGroup);
    for (auto& [key, label] : m_readOnly)
        label->setText(readOnlyValue(key));
    refreshBatchControl();
    m_refreshing = false;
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
