#include "screens/items/mobile/item_form_mobile.h"

#include "cubit/category/category_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/item_wholesale_price_repository.h"
#include "db/repositories/stock_transaction_repository.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/mobile/unit_selection_screen.h"
#include "theme/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "utils/logger/logger.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/barcode_scan_sheet.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/section_card.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"

#include <QCoro/QCoroSignal>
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

using KB = CommonTextField::KeyboardType;

// The least size of anything a finger taps; the form's boxes share it, so a picker or button
// beside a box is as tall as the box.
constexpr int kTouch = 48;

CommonTextField* textField(const QString& label, KB kb, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           std::optional<int> maxLength = std::nullopt)
{
    CommonTextField::Options o;
    o.keyboardType = kb;
    o.validator = std::move(validator);
    o.maxLength = maxLength;
    if (kb != KB::multiline)
        o.maxLines = 1;
    auto* f = new CommonTextField(label, o, parent);
    if (kb != KB::multiline)
        f->editor()->setMinimumHeight(kTouch);
    return f;
}

QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(kTouch);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #2257BF; background: transparent; border: none; padding: 6px 4px; font-weight: 600; }"));
    return b;
}

// Keeps a button inside the end of a one-line box, over the box's whole height (its tap area),
// with the typed text stopping short of it; a hidden button gives the text the whole box.
class BoxEndButton : public QObject {
public:
    static void place(CommonTextField* field, QPushButton* button)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(field->editor()))
            new BoxEndButton(edit, button);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::LayoutRequest:
            relayout();
            break;
        default:
            break;
        }
        return false;
    }

private:
    BoxEndButton(QLineEdit* edit, QPushButton* button)
        : QObject(edit)
        , m_edit(edit)
        , m_button(button)
    {
        button->setParent(edit);
        edit->installEventFilter(this);
        button->installEventFilter(this);
        relayout();
    }
    void relayout()
    {
        const int width = std::max(kTouch, m_button->sizeHint().width());
        m_button->setGeometry(m_edit->width() - width, 0, width, m_edit->height());
        const QMargins margins(0, 0, m_button->isHidden() ? 0 : width, 0);
        if (m_edit->textMargins() != margins)
            m_edit->setTextMargins(margins);
    }

    QLineEdit* m_edit;
    QPushButton* m_button;
};

// A button drawn as a small tinted pill inside a box's end (see BoxEndButton).
QPushButton* boxEndButton(const QString& text)
{
    auto* b = new QPushButton(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(kTouch, kTouch);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #2257BF; background: #EEF3FC; border: none; border-radius: 4px; margin: 7px 6px;"
                                    " padding: 0 8px; font-weight: 600; }"));
    return b;
}

QComboBox* choice(QWidget* parent, std::vector<std::pair<QString, QString>> options)
{
    auto* c = new QComboBox(parent);
    for (const auto& [label, value] : options)
        c->addItem(label, value);
    c->setMinimumHeight(kTouch);
    return c;
}

// `fields` side by side, then `side` level with their boxes rather than their labels.
QWidget* besideBoxes(QWidget* parent, std::vector<CommonTextField*> fields, QWidget* side)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (auto* f : fields)
        h->addWidget(f, 1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, fields.front()->boxTop(), 0, 0);
    column->addWidget(side);
    column->addStretch(1);
    h->addLayout(column);
    return w;
}

QLabel* redLine(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    l->hide();
    return l;
}

// The unit button's label once the form holds a unit; English in every language.
const QString kEditUnitEnglish = QStringLiteral("Edit Unit");

QPixmap cardIcon(InvIcon icon) { return invIcon(icon, AppColors::primaryBlue, 22).pixmap(22, 22); }

QString realOrEmpty(const std::optional<double>& v) { return v ? realText(*v) : QString(); }

class ItemFormPageResult : public QObject {
    Q_OBJECT
public:
    void finish(bool saved)
    {
        if (m_done)
            return;
        m_done = true;
        emit finished(saved);
    }
signals:
    void finished(bool saved);

private:
    bool m_done = false;
};

} // namespace

MobileIdPickList::MobileIdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : CustomSearchableDropdownMobile<QString>(
          [&] {
              Options o;
              o.itemLabel = [labels = m_idLabels](const QString& id) {
                  const auto it = labels->find(id);
                  return it == labels->end() ? QString() : it->second;
              };
              o.onChanged = std::move(onChanged);
              o.config.labelText = label;
              o.config.hintText = hint;
              return o;
          }(),
          parent)
{
}

void MobileIdPickList::setEntries(const std::vector<Entry>& entries, std::optional<QString> selected)
{
    m_idLabels->clear();
    std::vector<QString> ids;
    for (const auto& e : entries) {
        (*m_idLabels)[e.id] = e.label;
        ids.push_back(e.id);
    }
    if (selected && !m_idLabels->count(*selected))
        selected.reset();
    setItems(ids);
    setSelectedItem(selected);
}

ItemFormMobile::ItemFormMobile(ItemHolders holders, std::optional<ItemWithRelational> existing, std::optional<UnitConversationWithUnit> conversion,
                               QWidget* parent)
    : QWidget(parent)
    , m_h(std::move(holders))
    , m_existing(std::move(existing))
    , m_asOf(QDateTime::currentDateTime())
{
    setObjectName(isEdit() ? QStringLiteral("editItemScreenMobile") : QStringLiteral("addItemScreenMobile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background: #F6F8FA; }").arg(objectName()));
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenMobile initState") : QStringLiteral("[Item] AddItemScreenMobile initState"));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_saveButton = new AppBarSaveButton([this] { save(); });
    m_saveButton->setObjectName(QStringLiteral("itemFormSave"));
    m_bar = new InternalPageAppBar(isEdit() ? loc("itemsEditItem") : loc("gridAddNewItem"), {m_saveButton}, true, std::nullopt, this);
    col->addWidget(m_bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("itemFormScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_scroll);
    body->setObjectName(QStringLiteral("itemFormBody"));
    body->setStyleSheet(QStringLiteral("#itemFormBody { background: #F6F8FA; }"));
    auto* bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(12, 12, 12, 24);
    bcol->setSpacing(14);
    bcol->addWidget(buildBasic());
    bcol->addWidget(buildPricing());
    bcol->addWidget(buildStock());
    bcol->addWidget(buildBatches());
    bcol->addStretch(1);
    m_scroll->setWidget(body);
    col->addWidget(m_scroll, 1);

    m_mayCreateBatch = itemsHasRight(QStringLiteral("create_batch"));
    m_mayEditBatch = isEdit() && itemsHasRight(QStringLiteral("edit_batch"));
    m_mayDeleteBatch = isEdit() ? itemsHasRight(QStringLiteral("delete_batch")) : true;

    connect(m_h.categories.get(), &CubitBase::changed, this, [this] { renderCategories(); });
    connect(m_h.taxGroups.get(), &CubitBase::changed, this, [this] { renderTaxGroups(); });
    connect(m_h.warehouses.get(), &CubitBase::changed, this, [this] { renderWarehouses(); });
    connect(m_h.items.get(), &CubitBase::changed, this, [this] { onItemState(); });

    if (m_existing) {
        const ItemModel& it = m_existing->item;
        m_name->setText(it.name);
        m_code->setText(it.serialNo.value_or(QString()));
        m_hsn->setText(it.hsnCode.value_or(QString()));
        m_description->setText(it.description.value_or(QString()));
        m_salePrice->setText(amounts::editableAmount(it.sellingPrice));
        m_purchasePrice->setText(it.purchasePrice ? amounts::editableAmount(*it.purchasePrice) : QString());
        m_discount->setText(realOrEmpty(it.discountOnPrice));
        m_lowStock->setText(realOrEmpty(it.minStock));
        m_categoryId = it.categoryId;
        m_itemType = it.itemType.value_or(1);
        // Stored as "percent" (older phone saves wrote "percentage").
        setDiscountType(ItemFormState::storedDiscountType(it.discountType.value_or(QString())));
        m_taxGroupId = it.taxGroupId;
        if (it.unitId && m_existing->unit) {
            m_unit.primaryUnitId = it.unitId;
            m_unit.primaryUnitName = m_existing->unit->name;
            if (conversion) {
                m_unit.secondaryUnitId = conversion->unit.id;
                m_unit.secondaryUnitName = conversion->unit.name;
                m_unit.conversionId = conversion->conversation.id;
                m_unit.rate = conversion->conversation.conversationRate;
            }
            m_unitButton->setText(kEditUnitEnglish);
        }
        // Nothing is saved until the stored batches are in the form: a save replaces them.
        m_batchesLoaded = false;
        QTimer::singleShot(0, this, [this] { loadStored(); });
    }
    m_unitSummary->setText(unitSummary());
    m_unitSummary->setVisible(!unitSummary().isEmpty());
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
    QObject::connect(page, &ItemFormMobile::scanRequested, page, [page] { page->scanWithSheet(); });
    auto* result = new ItemFormPageResult;
    QPointer<ItemFormPageResult> guard(result);
    QObject::connect(page, &QObject::destroyed, result, [result] { result->finish(false); });
    PageRoute route;
    route.page = page;
    route.onPopped = [guard](const QVariant& value) {
        if (guard)
            guard->finish(value.typeId() == QMetaType::Bool && value.toBool());
    };
    nav->push(route);
    const bool saved = co_await qCoro(result, &ItemFormPageResult::finished);
    result->deleteLater();
    co_return saved;
}

QWidget* ItemFormMobile::buildBasic()
{
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* toggle = new QFrame(box);
    toggle->setObjectName(QStringLiteral("itemTypeToggle"));
    toggle->setStyleSheet(QStringLiteral("#itemTypeToggle { background: #EEF3FC; border-radius: 8px; }"));
    auto* trow = new QHBoxLayout(toggle);
    trow->setContentsMargins(4, 4, 4, 4);
    trow->setSpacing(4);
    m_product = new QPushButton(loc("itemFormProduct"), toggle);
    m_product->setObjectName(QStringLiteral("itemTypeProduct"));
    m_service = new QPushButton(loc("itemFormService"), toggle);
    m_service->setObjectName(QStringLiteral("itemTypeService"));
    for (auto* b : {m_product, m_service}) {
        b->setCheckable(true);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; color: #2257BF; background: transparent; font-weight: 600; }"
                                        "QPushButton:checked { background: #2257BF; color: white; }"));
        trow->addWidget(b, 1);
    }
    connect(m_product, &QPushButton::clicked, this, [this] { setItemType(1); });
    connect(m_service, &QPushButton::clicked, this, [this] { setItemType(2); });
    col->addWidget(toggle);

    m_unitButton = boxEndButton(loc("itemsSelectUnit"));
    m_unitButton->setObjectName(QStringLiteral("itemUnitButton"));
    connect(m_unitButton, &QPushButton::clicked, this, [this] { openUnitPage(); });
    m_name = textField(loc("itemsItemNameRequired"), KB::text, box, ItemFormState::requiredName);
    m_name->setObjectName(QStringLiteral("itemName"));
    BoxEndButton::place(m_name, m_unitButton);
    col->addWidget(m_name);
    m_unitSummary = new QLabel(box);
    m_unitSummary->setObjectName(QStringLiteral("itemUnitSummary"));
    m_unitSummary->setAlignment(Qt::AlignRight);
    m_unitSummary->setStyleSheet(QStringLiteral("color: #2257BF; font-weight: 600;"));
    col->addWidget(m_unitSummary);

    m_assign = boxEndButton(loc("itemsAssignCode"));
    m_assign->setObjectName(QStringLiteral("itemAssignCode"));
    // A new item's code fits a 13-digit barcode; a stored code is shown whole.
    m_code = textField(loc("itemsItemCodeBarcode"), KB::text, box, {}, isEdit() ? std::nullopt : std::optional<int>(13));
    m_code->setObjectName(QStringLiteral("itemCode"));
    BoxEndButton::place(m_code, m_assign);
    connect(m_assign, &QPushButton::clicked, this, [this] {
        m_code->setText(ItemFormState::randomCode());
        renderCode();
    });
    connect(m_code, &CommonTextField::textChanged, this, [this] { renderCode(); });
    col->addWidget(m_code);
    m_scan = linkButton(loc("itemFormScanCode"), box);
    m_scan->setObjectName(QStringLiteral("itemScanCode"));
    connect(m_scan, &QPushButton::clicked, this, [this] { emit scanRequested(); });
    col->addWidget(m_scan, 0, Qt::AlignLeft);

    m_category = new MobileIdPickList(loc("category"), loc("itemsSelectCategory"), [this](std::optional<QString> id) {
        m_categoryId = id;
        m_category->setSelectedItem(id);
    }, box);
    m_category->setObjectName(QStringLiteral("itemCategory"));
    col->addWidget(m_category);
    m_categoryStatus = redLine(box);
    col->addWidget(m_categoryStatus);
    m_hsn = textField(loc("gstr1HsnSac"), KB::text, box);
    m_hsn->setObjectName(QStringLiteral("itemHsn"));
    col->addWidget(m_hsn);
    CommonTextField::Options d;
    d.keyboardType = KB::multiline;
    d.maxLength = 100;
    d.minLines = 2;
    m_description = new CommonTextField(loc("description"), d, box);
    m_description->setObjectName(QStringLiteral("itemDescription"));
    // The box grows with its text, so it never needs a scroll bar.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_description->editor()))
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(m_description);
    return new SectionCard(cardIcon(InvIcon::info), loc("itemFormBasicDetails"), box);
}

QWidget* ItemFormMobile::buildPricing()
{
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_salePrice = textField(loc("itemsSalePriceRequired"), KB::decimal, box, ItemFormState::requiredSalePrice);
    m_salePrice->setObjectName(QStringLiteral("itemSalePrice"));
    auto* saleTaxType = choice(box, {{loc("itemFormWithoutTax"), QStringLiteral("without_tax")}});
    saleTaxType->setObjectName(QStringLiteral("itemSaleTaxType"));
    col->addWidget(besideBoxes(box, {m_salePrice}, saleTaxType));
    m_discount = textField(loc("itemFormDiscountOnSalePrice"), KB::decimal, box, ItemFormState::optionalNumber);
    m_discount->setObjectName(QStringLiteral("itemDiscount"));
    // The phone form says "Percentage"; the item keeps "percent", which the line editors read.
    m_discountType = choice(box, {{loc("itemFormFixed"), QStringLiteral("fixed")}, {loc("bulkEdPercentage"), QStringLiteral("percentage")}});
    m_discountType->setObjectName(QStringLiteral("itemDiscountType"));
    col->addWidget(besideBoxes(box, {m_discount}, m_discountType));

    m_wholesaleBox = new QWidget(box);
    auto* wcol = new QVBoxLayout(m_wholesaleBox);
    wcol->setContentsMargins(0, 0, 0, 0);
    m_wholesaleTitle = new QLabel(loc("itemFormWholesalePrices"), m_wholesaleBox);
    m_wholesaleTitle->setStyleSheet(QStringLiteral("color: #F57C00; font-weight: bold;"));
    wcol->addWidget(m_wholesaleTitle);
    m_wholesaleRows = new QVBoxLayout();
    wcol->addLayout(m_wholesaleRows);
    auto* add = linkButton(loc("itemFormAddWholesalePrice"), m_wholesaleBox);
    add->setObjectName(QStringLiteral("addWholesalePrice"));
    connect(add, &QPushButton::clicked, this, [this] { addWholesaleRow(); });
    wcol->addWidget(add, 0, Qt::AlignLeft);
    col->addWidget(m_wholesaleBox);

    m_purchasePrice = textField(loc("purchasePrice"), KB::decimal, box, ItemFormState::optionalNumber);
    m_purchasePrice->setObjectName(QStringLiteral("itemPurchasePrice"));
    auto* purchaseTaxType = choice(box, {{loc("itemFormWithoutTax"), QStringLiteral("without_tax")}});
    purchaseTaxType->setObjectName(QStringLiteral("itemPurchaseTaxType"));
    col->addWidget(besideBoxes(box, {m_purchasePrice}, purchaseTaxType));
    // The three pickers share one width, wide enough for the longest choice of any.
    const int choiceWidth =
        std::max({saleTaxType->sizeHint().width(), m_discountType->sizeHint().width(), purchaseTaxType->sizeHint().width()});
    for (QComboBox* c : {saleTaxType, m_discountType, purchaseTaxType})
        c->setFixedWidth(choiceWidth);
    m_taxGroup = new MobileIdPickList(loc("itemFormTaxRatePercent"), loc("itemsSelectTaxGroup"), [this](std::optional<QString> id) {
        m_taxGroupId = id;
        m_taxGroup->setSelectedItem(id);
    }, box);
    m_taxGroup->setObjectName(QStringLiteral("itemTaxGroup"));
    col->addWidget(m_taxGroup);
    return new SectionCard(cardIcon(InvIcon::download), loc("itemsPricing"), box);
}

void ItemFormMobile::addWholesaleRow(const QString& price, const QString& qty, std::optional<QString> id)
{
    WholesaleRow r;
    r.price = textField(loc("price"), KB::decimal, m_wholesaleBox, ItemFormState::requiredNumber);
    r.price->setObjectName(QStringLiteral("wholesalePrice"));
    r.price->setText(price);
    r.qty = textField(loc("itemFormMinQuantity"), KB::decimal, m_wholesaleBox, ItemFormState::requiredNumber);
    r.qty->setObjectName(QStringLiteral("wholesaleQty"));
    r.qty->setText(qty);
    r.id = std::move(id);
    auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), m_wholesaleBox);
    del->setObjectName(QStringLiteral("wholesaleRemove"));
    del->setFixedSize(kTouch, kTouch);
    r.box = besideBoxes(m_wholesaleBox, {r.price, r.qty}, del);
    QWidget* boxPtr = r.box;
    connect(del, &QToolButton::clicked, this, [this, boxPtr] {
        std::erase_if(m_wholesale, [&](const WholesaleRow& w) { return w.box == boxPtr; });
        boxPtr->deleteLater();
        m_wholesaleTitle->setVisible(!m_wholesale.empty());
    });
    m_wholesaleRows->addWidget(r.box);
    m_wholesale.push_back(r);
    m_wholesaleTitle->setVisible(true);
}

QWidget* ItemFormMobile::buildStock()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    m_openingStock = textField(loc("openingStockLabel"), KB::decimal, box, ItemFormState::optionalNumber);
    m_openingStock->setObjectName(QStringLiteral("itemOpeningStock"));
    CommonDatePickerField::Options d;
    d.label = loc("itemsAsOfDate");
    d.selectedDate = m_asOf;
    d.onDateSelected = [this](const QDateTime& at) { m_asOf = at; };
    m_asOfField = new CommonDatePickerField(d, box);
    m_asOfField->setObjectName(QStringLiteral("itemAsOfDate"));
    m_asOfField->lineEdit()->setMinimumHeight(kTouch);
    m_pricePerUnit = textField(loc("itemsAsPricePerUnit"), KB::decimal, box, ItemFormState::optionalNumber);
    m_pricePerUnit->setObjectName(QStringLiteral("itemPricePerUnit"));
    m_lowStock = textField(loc("lowStockAlertLabel"), KB::decimal, box, ItemFormState::optionalNumber);
    m_lowStock->setObjectName(QStringLiteral("itemLowStock"));
    m_warehouse = new MobileIdPickList(loc("warehouse"), loc("selectWarehouse"), [this](std::optional<QString> id) { selectWarehouse(id); }, box);
    m_warehouse->setObjectName(QStringLiteral("itemWarehouse"));
    CommonTextField::Options fixed;
    fixed.enabled = false;
    fixed.maxLines = 1;
    m_warehouseFixed = new CommonTextField(loc("warehouse"), fixed, box);
    m_warehouseFixed->setObjectName(QStringLiteral("itemWarehouseFixed"));
    m_warehouseFixed->editor()->setMinimumHeight(kTouch);
    m_warehouseStatus = redLine(box);
    grid->addWidget(m_openingStock, 0, 0);
    grid->addWidget(m_asOfField, 0, 1);
    grid->addWidget(m_pricePerUnit, 1, 0);
    grid->addWidget(m_lowStock, 1, 1);
    grid->addWidget(m_warehouse, 2, 0, 1, 2);
    grid->addWidget(m_warehouseFixed, 3, 0, 1, 2);
    grid->addWidget(m_warehouseStatus, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_stockSection = new SectionCard(cardIcon(InvIcon::layers), loc("itemsStock"), box);
    return m_stockSection;
}

QWidget* ItemFormMobile::buildBatches()
{
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    m_batchStatus = redLine(box);
    m_batchStatus->setObjectName(QStringLiteral("batchLoadStatus"));
    col->addWidget(m_batchStatus);
    m_noBatches = new QLabel(box);
    m_noBatches->setObjectName(QStringLiteral("noBatchesText"));
    m_noBatches->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    m_noBatches->setWordWrap(true);
    col->addWidget(m_noBatches);
    m_batchRows = new QVBoxLayout();
    m_batchRows->setSpacing(8);
    col->addLayout(m_batchRows);
    m_addBatch = linkButton(loc("itemFormAddBatch"), box);
    m_addBatch->setObjectName(QStringLiteral("addBatch"));
    connect(m_addBatch, &QPushButton::clicked, this, [this] { addBatchRow(); });
    col->addWidget(m_addBatch, 0, Qt::AlignLeft);
    m_batchSection = new SectionCard(cardIcon(InvIcon::layers), QStringLiteral("Batches"), box);
    return m_batchSection;
}

ItemBatchRow* ItemFormMobile::addBatchRow(std::optional<BatchModel> stored)
{
    const bool isStored = stored.has_value();
    const bool editable = isStored ? m_mayEditBatch : m_mayCreateBatch;
    auto* row = new ItemBatchRow(std::move(stored), editable, m_mayDeleteBatch, [this](ItemBatchRow* r) {
        std::erase(m_batches, r);
        r->deleteLater();
        renderBatchRows();
    }, m_batchSection, ItemBatchRow::Layout::narrow);
    if (!isStored)
        row->setWarehouseId(m_warehouseId);
    row->setStyleSheet(QStringLiteral("#itemBatchRow { border-bottom: 1px solid #E3E8F0; }"));
    m_batchRows->addWidget(row);
    m_batches.push_back(row);
    renderBatchRows();
    return row;
}

void ItemFormMobile::renderBatchRows()
{
    int shown = 0;
    for (auto* r : m_batches) {
        const bool visible = !isEdit() || !r->warehouseId() || r->warehouseId()->isEmpty() || !m_warehouseId || r->warehouseId() == m_warehouseId;
        r->setVisible(visible);
        shown += visible ? 1 : 0;
    }
    // The edit form's sentence is English in every language, the create form's is translated.
    m_noBatches->setText(isEdit() ? QStringLiteral("No batches for this warehouse. Add a batch to track its mfg/expiry dates and pricing.")
                                  : loc("itemFormNoBatches"));
    m_noBatches->setVisible(shown == 0 && m_batchesLoaded);
    m_addBatch->setVisible(m_mayCreateBatch && (m_batchesLoaded || !isEdit()));
    m_batchStatus->setVisible(isEdit() && m_batchesFailed);
    m_batchStatus->setText(loc("itemFormBatchesLoadFailed"));
}

void ItemFormMobile::setItemType(qint64 type)
{
    m_itemType = type;
    renderType();
}

void ItemFormMobile::renderType()
{
    m_product->setChecked(m_itemType != 2);
    m_service->setChecked(m_itemType == 2);
    m_wholesaleBox->setVisible(m_itemType != 2);
    m_wholesaleTitle->setVisible(!m_wholesale.empty());
    m_stockSection->setVisible(m_itemType != 2);
    m_batchSection->setVisible(m_itemType != 2 && (m_mayCreateBatch || m_mayEditBatch || (isEdit() && m_mayDeleteBatch)));
}

void ItemFormMobile::renderCode()
{
    const bool empty = m_code->text().isEmpty();
    m_assign->setVisible(empty);
    m_scan->setVisible(empty);
}

void ItemFormMobile::renderSave()
{
    m_saveButton->setEnabled(saveEnabled());
}

bool ItemFormMobile::saveEnabled() const { return !m_saving && (!isEdit() || m_batchesLoaded); }

void ItemFormMobile::applyScannedCode(const QString& code)
{
    if (code.isEmpty())
        return;
    m_code->setText(code);
    renderCode();
}

void ItemFormMobile::scanFailed() { CommonSnackbar::showError(loc("itemFormScanFailed")); }

void ItemFormMobile::setDiscountType(const QString& type)
{
    m_discountType->setCurrentIndex(ItemFormState::storedDiscountType(type) == QLatin1String("percent") ? 1 : 0);
}

void ItemFormMobile::renderCategories()
{
    const auto& st = m_h.categories->state();
    m_categoryStatus->hide();
    if (std::holds_alternative<CategoryInitial>(st)) {
        m_category->hide();
        m_h.categories->fetchCategories();
        return;
    }
    if (std::holds_alternative<CategoryError>(st)) {
        m_category->hide();
        m_categoryStatus->setText(loc("itemFormFailedToLoadCategories"));
        m_categoryStatus->show();
        return;
    }
    const auto* loaded = std::get_if<CategoryLoaded>(&st);
    if (!loaded)
        return;
    std::vector<MobileIdPickList::Entry> entries;
    for (const auto& c : loaded->categories)
        if (c.id)
            entries.push_back({*c.id, c.name});
    // The item's own category stays shown while a filtered list lacks it.
    if (m_categoryId && m_existing && m_existing->category && m_existing->category->id == m_categoryId
        && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == *m_categoryId; }))
        entries.push_back({*m_categoryId, m_existing->category->name});
    m_category->setEntries(entries, m_categoryId);
    m_category->show();
}

void ItemFormMobile::selectCategory(const std::optional<QString>& id)
{
    m_categoryId = id;
    m_category->setSelectedItem(id);
}

void ItemFormMobile::renderTaxGroups()
{
    const auto& st = m_h.taxGroups->state();
    if (std::holds_alternative<TaxGroupInitial>(st)) {
        m_h.taxGroups->fetchTaxGroups();
        return;
    }
    std::vector<MobileIdPickList::Entry> entries;
    if (const auto* loaded = std::get_if<TaxGroupLoaded>(&st))
        for (const auto& g : loaded->taxGroups)
            if (g.id)
                entries.push_back({*g.id, g.name + QStringLiteral(" (") + realText(g.rate) + QStringLiteral("%)")});
    // The item's stored group is kept while the groups are still loading.
    m_taxGroup->setEntries(entries, m_taxGroupId);
}

void ItemFormMobile::selectTaxGroup(const std::optional<QString>& id)
{
    m_taxGroupId = id;
    m_taxGroup->setSelectedItem(id);
}

void ItemFormMobile::renderWarehouses()
{
    const auto& st = m_h.warehouses->state();
    m_warehouseStatus->hide();
    if (std::holds_alternative<WarehouseInitial>(st)) {
        m_warehouse->hide();
        m_warehouseFixed->hide();
        m_h.warehouses->getWarehouses();
        return;
    }
    if (std::holds_alternative<WarehouseFailure>(st)) {
        m_warehouse->hide();
        m_warehouseFixed->hide();
        m_warehouseStatus->setText(loc("itemsFailedToLoadWarehouses"));
        m_warehouseStatus->show();
        return;
    }
    const auto* loaded = std::get_if<WarehouseLoaded>(&st);
    if (!loaded)
        return;
    if (loaded->warehouses.size() == 1) {
        m_warehouse->hide();
        m_warehouseFixed->show();
        m_warehouseFixed->setText(loaded->warehouses.front().name);
        if (m_warehouseId != loaded->warehouses.front().id) {
            m_warehouseId = loaded->warehouses.front().id;
            renderBatchRows();
        }
        return;
    }
    m_warehouseFixed->hide();
    m_warehouse->show();
    std::vector<MobileIdPickList::Entry> entries;
    for (const auto& w : loaded->warehouses)
        entries.push_back({w.id, w.name});
    if (isEdit() && !m_warehouseId && !loaded->warehouses.empty())
        m_warehouseId = loaded->warehouses.front().id;
    m_warehouse->setEntries(entries, m_warehouseId);
    renderBatchRows();
}

void ItemFormMobile::selectWarehouse(const std::optional<QString>& id)
{
    m_warehouseId = id;
    m_warehouse->setSelectedItem(id);
    renderBatchRows();
}

void ItemFormMobile::loadStored()
{
    if (!m_existing)
        return;
    const QString itemId = m_existing->item.id;
    try {
        const auto batches = getIt().get<BatchRepository>()->getByItemId(itemId);
        m_opening = getIt().get<StockTransactionRepository>()->getOpeningStockWithWarehouse(itemId);
        if (m_opening) {
            double inBatches = 0;
            for (const auto& b : batches)
                inBatches += b.quantity;
            const double rest = std::max(0.0, m_opening->stockTransaction.quantity - inBatches);
            m_openingStock->setText(rest == 0 ? QString() : realText(rest));
            m_pricePerUnit->setText(realText(m_opening->stockTransaction.pricePerUnit));
            if (m_opening->stockTransaction.transactionDate) {
                m_asOf = *m_opening->stockTransaction.transactionDate;
                m_asOfField->setSelectedDate(m_asOf);
            }
            m_warehouseId = m_opening->warehouse ? std::optional<QString>(m_opening->warehouse->id) : std::nullopt;
            m_warehouse->setSelectedItem(m_warehouseId);
        }
        for (const auto& b : batches)
            addBatchRow(b);
        m_batchesLoaded = true;
    } catch (const std::exception& e) {
        // The form stays unsavable: a save now would delete the batches it could not read.
        m_opening.reset();
        m_batchesFailed = true;
        loggerDavuveZaz().error(QStringLiteral("[Item] EditItemScreenMobile _fetchStockAndBatches error:") + QString::fromUtf8(e.what()));
    }
    try {
        m_storedWholesale = getIt().get<ItemWholesalePriceRepository>()->getByItemId(itemId);
        for (const auto& w : m_storedWholesale)
            addWholesaleRow(realText(w.price), realText(w.minQuantity), w.id);
    } catch (const std::exception& e) {
        m_storedWholesale.clear();
        loggerDavuveZaz().error(QStringLiteral("[Item] EditItemScreenMobile _fetchWholesalePrices error:") + QString::fromUtf8(e.what()));
    }
    renderWarehouses();
    renderBatchRows();
    renderType();
    renderSave();
}

void ItemFormMobile::applyUnitResult(const QVariantMap& r)
{
    ItemFormState st;
    st.unit = m_unit;
    // A result without a primary unit leaves the label as the page's closing set it.
    if (st.applyUnitResult(r))
        m_unitButton->setText(kEditUnitEnglish);
    m_unit = st.unit;
    m_unitSummary->setText(unitSummary());
    m_unitSummary->setVisible(!unitSummary().isEmpty());
}

QCoro::Task<void> ItemFormMobile::openUnitPage()
{
    QPointer<ItemFormMobile> self(this);
    auto task = UnitSelectionScreen::open(this, m_unit, m_h.units, m_h.conversions);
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
    if (self && code && !code->trimmed().isEmpty())
        applyScannedCode(code->trimmed());
}

ItemFormState ItemFormMobile::state() const
{
    ItemFormState st;
    st.edit = isEdit();
    st.itemType = m_itemType;
    st.name = m_name->text();
    st.code = m_code->text();
    st.hsn = m_hsn->text();
    st.description = m_description->text();
    st.salePrice = m_salePrice->text();
    st.purchasePrice = m_purchasePrice->text();
    st.discount = m_discount->text();
    st.discountType = m_discountType->currentData().toString();
    st.openingStock = m_openingStock->text();
    st.lowStock = m_lowStock->text();
    st.pricePerUnit = m_pricePerUnit->text();
    st.asOf = m_asOf;
    st.unit = m_unit;
    st.categoryId = m_categoryId;
    st.taxGroupId = m_taxGroupId;
    st.warehouseId = m_warehouseId;
    for (const auto& w : m_wholesale)
        st.wholesale.push_back({w.qty->text(), w.price->text(), w.id});
    for (auto* r : m_batches)
        st.batches.push_back(r->input());
    st.batchesLoaded = m_batchesLoaded;
    return st;
}

bool ItemFormMobile::save()
{
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenMobile _saveItem") : QStringLiteral("[Item] AddItemScreenMobile _saveItem"));
    if (!saveEnabled()) {
        if (isEdit() && !m_batchesLoaded)
            CommonSnackbar::showError(m_batchesFailed ? loc("itemFormBatchesLoadFailed") : loc("itemFormBatchesNotReady"));
        return false;
    }
    if (!itemsEnsureRight(isEdit() ? QStringLiteral("edit_item") : QStringLiteral("add_item")))
        return false;
    // Every visible field shows its message; a service's hidden stock fields are not checked.
    bool valid = true;
    for (auto* f : {m_name, m_salePrice, m_discount, m_purchasePrice})
        valid = f->validate() && valid;
    if (m_itemType != 2) {
        for (const auto& w : m_wholesale) {
            valid = w.price->validate() && valid;
            valid = w.qty->validate() && valid;
        }
        for (auto* f : {m_openingStock, m_pricePerUnit, m_lowStock})
            valid = f->validate() && valid;
    }
    const ItemFormState st = state();
    if (!valid || !st.fieldFailures().empty())
        return false;
    if (!st.isService()) {
        if (const auto failure = st.batchFailure(ItemFormState::BatchOrder::quantityFirst)) {
            if (CommonTextField* f = m_batches[size_t(failure->row)]->fieldFor(failure->part)) {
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
    m_saving = true;
    renderSave();
    if (isEdit())
        m_h.items->updateItem(m_existing->item.id, st.build(), m_storedWholesale, m_opening);
    else
        m_h.items->saveItem(st.build());
    return true;
}

void ItemFormMobile::onItemState()
{
    const auto& st = m_h.items->state();
    if (!m_saving)
        return;
    if (std::holds_alternative<ItemSaving>(st)) {
        if (m_progress)
            return;
        ModalOverlay::Options o;
        o.barrierDismissible = false;
        auto* box = new QWidget;
        (new QVBoxLayout(box))->addWidget(new CircularProgressIndicator(box, 40), 0, Qt::AlignCenter);
        box->setFixedSize(120, 120);
        m_progress = new ModalOverlay(this, box, o);
        m_progress->open();
        return;
    }
    if (std::holds_alternative<ItemSaved>(st)) {
        m_saving = false;
        if (m_progress)
            m_progress->closeWith();
        CommonSnackbar::showSuccess(isEdit() ? loc("itemFormItemUpdated") : loc("itemFormItemSaved"));
        if (Navigator* nav = Navigator::of(this); nav && nav->currentPage() == this)
            nav->pop(true);
        return;
    }
    if (const auto* e = std::get_if<ItemSaveError>(&st)) {
        m_saving = false;
        if (m_progress)
            m_progress->closeWith();
        CommonSnackbar::showError(e->message);
        renderSave();
    }
}

#include "item_form_mobile.moc"
