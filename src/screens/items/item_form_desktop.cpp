#include "screens/items/item_form_desktop.h"

#include "cubit/category/category_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/category_repository.h"
#include "db/tables/categories_table.h"
#include "db/repositories/item_wholesale_price_repository.h"
#include "db/repositories/stock_transaction_repository.h"
#include "db/repositories/tax_rate_repository.h"
#include "db/repositories/warehouse_repository.h"
#include "generated/app_localizations.h"
#include "screens/items/item_batch_row.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/section_header_desktop.h"
#include "services/line_items/tax_group_kinds.h"
#include "services/session_manager.h"
#include "theme/app_colors.h"
#include "utils/amounts/editable_amount.h"
#include "utils/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/right_side_modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using KB = CommonTextField::KeyboardType;

std::optional<QString> numberCheck(const QString& t) { return ItemFormState::optionalNumber(t); }

CommonTextField* textField(const QString& label, KB kb, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           QWidget* suffix = nullptr, std::optional<int> maxLength = std::nullopt)
{
    CommonTextField::Options o;
    o.keyboardType = kb;
    o.validator = std::move(validator);
    o.suffixIcon = suffix;
    o.maxLength = maxLength;
    if (kb != KB::multiline)
        o.maxLines = 1;
    return new CommonTextField(label, o, parent);
}

QComboBox* oneChoice(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItem(loc("itemFormWithoutTax"), QStringLiteral("without_tax"));
    c->setFixedWidth(130);
    return c;
}

QPushButton* flatButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #2257BF; background: #F6F8FA; border: none; border-radius: 4px;"
                                    " padding: 6px 12px; font-weight: 600; }"));
    return b;
}

QString realOrEmpty(const std::optional<double>& v) { return v ? realText(*v) : QString(); }

} // namespace

ItemFormDesktop::ItemFormDesktop(ItemHolders holders, std::optional<ItemWithRelational> existing,
                                 std::optional<UnitConversationWithUnit> conversion, std::function<void()> onUpdated, QWidget* parent)
    : QWidget(parent)
    , m_h(std::move(holders))
    , m_existing(std::move(existing))
    , m_onUpdated(std::move(onUpdated))
    , m_asOf(QDateTime::currentDateTime())
{
    setObjectName(isEdit() ? QStringLiteral("editItemScreenDesktop") : QStringLiteral("addItemScreenDesktop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop initState") : QStringLiteral("[Item] AddItemScreenDesktop initState"));
    m_h.categories->resetCategoryState();

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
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

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("itemFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* bcol = new QVBoxLayout(body);
    bcol->setContentsMargins(24, 16, 24, 24);
    bcol->setSpacing(16);
    bcol->addWidget(buildBasic());
    bcol->addWidget(buildPricing());
    bcol->addWidget(buildStock());
    bcol->addWidget(buildBatches());
    bcol->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);

    m_mayCreateBatch = itemsHasRight(QStringLiteral("create_batch"));
    m_mayEditBatch = isEdit() && itemsHasRight(QStringLiteral("edit_batch"));
    m_mayDeleteBatch = isEdit() ? itemsHasRight(QStringLiteral("delete_batch")) : true;

    connect(m_h.categories.get(), &CubitBase::changed, this, [this] { renderCategories(); });
    connect(m_h.taxGroups.get(), &CubitBase::changed, this, [this] { renderTaxGroups(); });
    connect(m_h.warehouses.get(), &CubitBase::changed, this, [this] { renderWarehouses(); });
    connect(m_h.items.get(), &CubitBase::changed, this, [this] { onItemState(); });

    // The warehouse chosen at open: the only one, else the default one.
    try {
        const auto company = SessionManager::getCompanyId().value_or(QString());
        const auto list = getIt().get<WarehouseRepository>()->getWarehousesByCompany(company);
        if (list.size() == 1)
            m_warehouseId = list.front().id;
        else
            for (const auto& w : list)
                if (w.isDefault) {
                    m_warehouseId = w.id;
                    break;
                }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemFormDesktop fetchWarehouseData error:") + QString::fromUtf8(e.what()));
    }

    if (m_existing) {
        const ItemModel& it = m_existing->item;
        m_name->setText(it.name);
        m_code->setText(it.serialNo.value_or(QString()));
        m_typedByHand = true;
        m_hsn->setText(it.hsnCode.value_or(QString()));
        m_description->setText(it.description.value_or(QString()));
        m_salePrice->setText(amounts::editableAmount(it.sellingPrice));
        m_purchasePrice->setText(it.purchasePrice ? amounts::editableAmount(*it.purchasePrice) : QString());
        m_discount->setText(realOrEmpty(it.discountOnPrice));
        m_lowStock->setText(realOrEmpty(it.minStock));
        m_categoryId = it.categoryId;
        m_itemType = it.itemType.value_or(1);
        m_discountType->setCurrentIndex(it.discountType == QStringLiteral("percent") ? 1 : 0);
        m_taxGroupId = it.taxGroupId;
        if (it.unitId && m_existing->unit) {
            m_unit.primaryUnitId = it.unitId;
            m_unit.primaryUnitName = m_existing->unit->name;
            m_unitButton->setText(loc("itemsEditUnit"));
            if (conversion) {
                m_unit.secondaryUnitId = conversion->unit.id;
                m_unit.secondaryUnitName = conversion->unit.name;
                m_unit.conversionId = conversion->conversation.id;
                m_unit.rate = conversion->conversation.conversationRate;
            }
        }
        m_batchesLoaded = false;
        QTimer::singleShot(0, this, [this] { loadStored(); });
    }
    m_unitSummary->setText(unitSummary());
    m_unitSummary->setVisible(!unitSummary().isEmpty());
    renderType();
    renderCategories();
    renderTaxGroups();
    renderWarehouses();
    renderBatchRows();
}

ItemFormDesktop::~ItemFormDesktop()
{
    if (m_progress)
        m_progress->closeWith();
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop dispose") : QStringLiteral("[Item] AddItemScreenDesktop dispose"));
}

QWidget* ItemFormDesktop::buildBasic()
{
    auto* box = new QWidget(this);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(AppIcons::icon(AppIcons::Icon::info, 22, AppColors::primaryBlue), loc("itemsBasicInformation"), box));
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(new QLabel(loc("itemFormItemType"), box));
    m_product = new QPushButton(loc("itemFormProduct"), box);
    m_product->setObjectName(QStringLiteral("itemTypeProduct"));
    m_service = new QPushButton(loc("itemFormService"), box);
    m_service->setObjectName(QStringLiteral("itemTypeService"));
    for (auto* b : {m_product, m_service}) {
        b->setCheckable(true);
        b->setMinimumSize(100, 34);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #2257BF; color: #2257BF; background: white; padding: 4px 14px; }"
                                        "QPushButton:checked { background: #2257BF; color: white; }"));
        typeRow->addWidget(b);
    }
    typeRow->addStretch(1);
    connect(m_product, &QPushButton::clicked, this, [this] { setItemType(1); });
    connect(m_service, &QPushButton::clicked, this, [this] { setItemType(2); });
    col->addLayout(typeRow);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    m_unitButton = flatButton(loc("itemsSelectUnit"), nullptr);
    m_unitButton->setObjectName(QStringLiteral("itemUnitButton"));
    connect(m_unitButton, &QPushButton::clicked, this, [this] { openUnitDialog(); });
    m_name = textField(loc("itemsItemNameRequired"), KB::text, box,
                       ItemFormState::requiredName,
                       m_unitButton);
    m_name->setObjectName(QStringLiteral("itemName"));
    m_unitSummary = new QLabel(box);
    m_unitSummary->setObjectName(QStringLiteral("itemUnitSummary"));
    m_unitSummary->setAlignment(Qt::AlignRight);
    m_unitSummary->setStyleSheet(QStringLiteral("color: #2257BF; font-weight: 600;"));
    m_assign = flatButton(loc("itemsAssignCode"), nullptr);
    m_assign->setObjectName(QStringLiteral("itemAssignCode"));
    m_code = textField(loc("itemsItemCodeBarcode"), KB::text, box, {}, m_assign, 13);
    m_code->setObjectName(QStringLiteral("itemCode"));
    connect(m_assign, &QPushButton::clicked, this, [this] {
        const QString code = ItemFormState::randomCode();
        m_code->setText(code);
        onCodeChanged(code);
    });
    connect(m_code, &CommonTextField::textChanged, this, [this](const QString& t) { onCodeChanged(t); });
    m_category = new IdPickList(loc("category"), loc("itemsSelectCategory"), [this](std::optional<QString> id) { m_categoryId = id; }, false,
                                [this](const QString& text) {
                                    m_categorySearch = text;
                                    m_h.categories->searchCategories(text);
                                },
                                box, [this] { openAddCategory(m_categorySearch); }, loc("itemsAddCategory"));
    m_category->setObjectName(QStringLiteral("itemCategory"));
    m_hsn = textField(loc("hsnCodeLabel"), KB::text, box);
    m_hsn->setObjectName(QStringLiteral("itemHsn"));
    auto* left = new QVBoxLayout();
    left->addWidget(m_name);
    left->addWidget(m_unitSummary);
    left->addWidget(m_code);
    auto* right = new QVBoxLayout();
    right->addWidget(m_category);
    right->addWidget(m_hsn);
    grid->addLayout(left, 0, 0, Qt::AlignTop);
    grid->addLayout(right, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    m_description = textField(loc("description"), KB::multiline, box, {}, nullptr, 100);
    m_description->setObjectName(QStringLiteral("itemDescription"));
    col->addWidget(m_description);
    return box;
}

QWidget* ItemFormDesktop::buildPricing()
{
    auto* box = new QWidget(this);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(invIcon(InvIcon::download, AppColors::primaryBlue, 22), loc("itemsPricing"), box));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    auto withChoice = [box](CommonTextField* f, QComboBox* c) {
        auto* w = new QWidget(box);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(f, 1);
        h->addWidget(c, 0, Qt::AlignTop);
        return w;
    };
    m_salePrice = textField(loc("itemsSalePriceRequired"), KB::decimal, box, ItemFormState::requiredSalePrice);
    m_salePrice->setObjectName(QStringLiteral("itemSalePrice"));
    m_purchasePrice = textField(loc("purchasePrice"), KB::decimal, box, numberCheck);
    m_purchasePrice->setObjectName(QStringLiteral("itemPurchasePrice"));
    m_discount = textField(loc("discountLabel"), KB::decimal, box, numberCheck);
    m_discount->setObjectName(QStringLiteral("itemDiscount"));
    m_discountType = new QComboBox(box);
    m_discountType->addItem(loc("itemFormFixed"), QStringLiteral("fixed"));
    m_discountType->addItem(loc("itemFormPercent"), QStringLiteral("percent"));
    m_discountType->setFixedWidth(130);
    m_taxGroup = new IdPickList(
        loc("taxRateLabel"), loc("itemsSelectTaxGroup"),
        [this](std::optional<QString> id) {
            m_taxGroupId = id;
            m_taxGroup->setErrorText(QString());
        },
        true, {}, box);
    m_taxGroup->setObjectName(QStringLiteral("itemTaxGroup"));
    // A rate typed instead of a group's name ("5", "5%") is that rate's GST group: an item's own
    // group is charged within the state (documents to other states take its IGST twin).
    m_taxGroup->setFreeTextMatch([this](const QString& text) {
        const auto* loaded = std::get_if<TaxGroupLoaded>(&m_h.taxGroups->state());
        if (!loaded)
            return -1;
        std::vector<TaxGroupModel> offered;
        for (const auto& g : loaded->taxGroups)
            if (g.id)
                offered.push_back(g);
        std::vector<TaxRateModel> rates;
        try {
            if (getIt().isRegistered<TaxRateRepository>())
                rates = getIt().get<TaxRateRepository>()->getAll();
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Item] tax rates not read: ") + QString::fromUtf8(e.what()));
        }
        const auto group = TaxGroupKinds(offered, rates).forTypedRate(text, false);
        for (size_t i = 0; group && i < offered.size(); ++i)
            if (offered[i].id == group->id)
                return int(i);
        return -1;
    });
    grid->addWidget(withChoice(m_salePrice, oneChoice(box)), 0, 0);
    grid->addWidget(withChoice(m_purchasePrice, oneChoice(box)), 1, 0);
    grid->addWidget(withChoice(m_discount, m_discountType), 0, 1);
    grid->addWidget(m_taxGroup, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);

    m_wholesaleBox = new QWidget(box);
    auto* wcol = new QVBoxLayout(m_wholesaleBox);
    wcol->setContentsMargins(0, 8, 0, 0);
    m_wholesaleTitle = new QLabel(loc("itemsWholesalePrice"), m_wholesaleBox);
    m_wholesaleTitle->setStyleSheet(QStringLiteral("color: #F57C00; font-weight: bold;"));
    wcol->addWidget(m_wholesaleTitle);
    m_wholesaleRows = new QVBoxLayout();
    wcol->addLayout(m_wholesaleRows);
    auto* add = flatButton(QStringLiteral("+ ") + loc("itemsAddWholesalePrice"), m_wholesaleBox);
    add->setObjectName(QStringLiteral("addWholesalePrice"));
    connect(add, &QPushButton::clicked, this, [this] { addWholesaleRow(); });
    wcol->addWidget(add, 0, Qt::AlignLeft);
    col->addWidget(m_wholesaleBox);
    return box;
}

void ItemFormDesktop::addWholesaleRow(const QString& qty, const QString& price, std::optional<QString> id)
{
    const auto req = ItemFormState::requiredNumber;
    WholesaleRow r;
    r.box = new QWidget(m_wholesaleBox);
    auto* h = new QHBoxLayout(r.box);
    h->setContentsMargins(0, 0, 0, 0);
    r.qty = textField(loc("itemsMinQty"), KB::decimal, r.box, req);
    r.qty->setObjectName(QStringLiteral("wholesaleQty"));
    r.qty->setText(qty);
    r.price = textField(loc("itemsWholesalePrice"), KB::decimal, r.box, req);
    r.price->setObjectName(QStringLiteral("wholesalePrice"));
    r.price->setText(price);
    r.id = std::move(id);
    auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), r.box);
    QWidget* boxPtr = r.box;
    connect(del, &QToolButton::clicked, this, [this, boxPtr] {
        std::erase_if(m_wholesale, [&](const WholesaleRow& w) { return w.box == boxPtr; });
        boxPtr->deleteLater();
        m_wholesaleTitle->setVisible(m_wholesale.size() > 0);
    });
    h->addWidget(r.qty, 1);
    h->addWidget(r.price, 1);
    h->addWidget(del, 0, Qt::AlignVCenter);
    m_wholesaleRows->addWidget(r.box);
    m_wholesale.push_back(r);
    m_wholesaleTitle->setVisible(true);
}

QWidget* ItemFormDesktop::buildStock()
{
    m_stockSection = new QWidget(this);
    auto* col = new QVBoxLayout(m_stockSection);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(invIcon(InvIcon::layers, AppColors::primaryBlue, 22), loc("itemsStock"), m_stockSection));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    m_warehouse = new IdPickList(loc("warehouse"), loc("selectWarehouse"), [this](std::optional<QString> id) {
        m_warehouseId = id;
        renderBatchRows();
    }, true, {}, m_stockSection);
    m_warehouse->setObjectName(QStringLiteral("itemWarehouse"));
    CommonTextField::Options fixed;
    fixed.enabled = false;
    fixed.maxLines = 1;
    m_warehouseFixed = new CommonTextField(loc("warehouse"), fixed, m_stockSection);
    m_warehouseFixed->setObjectName(QStringLiteral("itemWarehouseFixed"));
    m_warehouseStatus = new QLabel(m_stockSection);
    m_warehouseStatus->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    auto* whBox = new QVBoxLayout();
    whBox->addWidget(m_warehouse);
    whBox->addWidget(m_warehouseFixed);
    whBox->addWidget(m_warehouseStatus);
    m_opening_ = textField(loc("openingStockLabel"), KB::decimal, m_stockSection, numberCheck);
    m_opening_->setObjectName(QStringLiteral("itemOpeningStock"));
    CommonDatePickerField::Options d;
    d.label = loc("itemsAsOfDate");
    d.selectedDate = m_asOf;
    d.onDateSelected = [this](const QDateTime& at) { m_asOf = at; };
    m_asOfField = new CommonDatePickerField(d, m_stockSection);
    m_lowStock = textField(loc("lowStockAlertLabel"), KB::decimal, m_stockSection, numberCheck);
    m_lowStock->setObjectName(QStringLiteral("itemLowStock"));
    m_pricePerUnit = textField(loc("itemsAsPricePerUnit"), KB::decimal, m_stockSection, numberCheck);
    m_pricePerUnit->setObjectName(QStringLiteral("itemPricePerUnit"));
    grid->addLayout(whBox, 0, 0, Qt::AlignTop);
    grid->addWidget(m_opening_, 1, 0);
    grid->addWidget(m_asOfField, 2, 0);
    grid->addWidget(m_lowStock, 0, 1, Qt::AlignTop);
    grid->addWidget(m_pricePerUnit, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    return m_stockSection;
}

QWidget* ItemFormDesktop::buildBatches()
{
    m_batchSection = new QWidget(this);
    auto* col = new QVBoxLayout(m_batchSection);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(invIcon(InvIcon::layers, AppColors::primaryBlue, 22), loc("itemFormBatches"), m_batchSection));
    m_noBatches = new QLabel(m_batchSection);
    m_noBatches->setObjectName(QStringLiteral("noBatchesText"));
    m_noBatches->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    m_noBatches->setWordWrap(true);
    col->addWidget(m_noBatches);
    m_batchRows = new QVBoxLayout();
    col->addLayout(m_batchRows);
    m_addBatch = flatButton(loc("itemFormAddBatch"), m_batchSection);
    m_addBatch->setObjectName(QStringLiteral("addBatch"));
    connect(m_addBatch, &QPushButton::clicked, this, [this] { addBatchRow(); });
    col->addWidget(m_addBatch, 0, Qt::AlignLeft);
    return m_batchSection;
}

ItemBatchRow* ItemFormDesktop::addBatchRow(std::optional<BatchModel> stored)
{
    const bool isStored = stored.has_value();
    const bool editable = isStored ? m_mayEditBatch : m_mayCreateBatch;
    auto* row = new ItemBatchRow(std::move(stored), editable, m_mayDeleteBatch, [this](ItemBatchRow* r) {
        std::erase(m_batches, r);
        r->deleteLater();
        renderBatchRows();
    }, m_batchSection);
    if (!isStored)
        row->setWarehouseId(m_warehouseId);
    m_batchRows->addWidget(row);
    m_batches.push_back(row);
    renderBatchRows();
    return row;
}

void ItemFormDesktop::renderBatchRows()
{
    int shown = 0;
    for (auto* r : m_batches) {
        const bool visible = !r->warehouseId() || r->warehouseId()->isEmpty() || !m_warehouseId || r->warehouseId() == m_warehouseId;
        r->setVisible(visible);
        shown += visible ? 1 : 0;
    }
    m_noBatches->setText(m_batches.empty() ? loc("itemFormNoBatches") : loc("itemFormNoBatchesHere"));
    m_noBatches->setVisible(shown == 0);
    m_addBatch->setVisible(m_mayCreateBatch);
}

void ItemFormDesktop::setItemType(qint64 type)
{
    m_itemType = type;
    renderType();
}

void ItemFormDesktop::renderType()
{
    m_product->setChecked(m_itemType != 2);
    m_service->setChecked(m_itemType == 2);
    m_wholesaleBox->setVisible(m_itemType != 2);
    m_wholesaleTitle->setVisible(!m_wholesale.empty());
    m_stockSection->setVisible(m_itemType != 2);
    m_batchSection->setVisible(m_itemType != 2 && (m_mayCreateBatch || m_mayEditBatch || (isEdit() && m_mayDeleteBatch)));
}

void ItemFormDesktop::onCodeChanged(const QString& text)
{
    if (text.size() <= 12) {
        m_typedByHand = true;
    } else if (text.size() == 13 && !m_typedByHand) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && t != text)
            m_code->setText(t);
    }
    m_assign->setVisible(m_code->text().isEmpty());
}

void ItemFormDesktop::renderCategories()
{
    const auto& st = m_h.categories->state();
    if (std::holds_alternative<CategoryInitial>(st)) {
        m_h.categories->fetchCategories();
        return;
    }
    const auto* loaded = std::get_if<CategoryLoaded>(&st);
    if (!loaded)
        return;
    std::vector<IdPickList::Entry> entries;
    for (const auto& c : loaded->categories)
        if (c.id)
            entries.push_back({*c.id, c.name});
    if (m_pendingCategory) {
        for (const auto& c : loaded->categories)
            if (c.id && c.name == *m_pendingCategory) {
                m_categoryId = c.id;
                m_pendingCategory.reset();
                break;
            }
    }
    // The chosen category stays shown while a search hides it.
    if (m_categoryId && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == *m_categoryId; })) {
        if (m_existing && m_existing->category && m_existing->category->id == m_categoryId)
            entries.push_back({*m_categoryId, m_existing->category->name});
        else
            try {
                for (const auto& c : getIt().get<CategoryRepository>()->getAllCategories(SessionManager::getCompanyId().value_or(QString())))
                    if (c.id == *m_categoryId)
                        entries.push_back({c.id, c.name});
            } catch (const std::exception&) {
            }
    }
    m_category->setEntries(entries, m_categoryId);
}

void ItemFormDesktop::renderTaxGroups()
{
    const auto& st = m_h.taxGroups->state();
    if (std::holds_alternative<TaxGroupInitial>(st)) {
        m_h.taxGroups->fetchTaxGroups();
        return;
    }
    std::vector<IdPickList::Entry> entries;
    if (const auto* loaded = std::get_if<TaxGroupLoaded>(&st))
        for (const auto& g : loaded->taxGroups)
            if (g.id)
                entries.push_back({*g.id, g.name + QStringLiteral(" (") + realText(g.rate) + QStringLiteral("%)")});
    m_taxGroup->setEntries(entries, m_taxGroupId);
}

void ItemFormDesktop::renderWarehouses()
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
    std::vector<IdPickList::Entry> entries;
    for (const auto& w : loaded->warehouses)
        entries.push_back({w.id, w.name});
    if (isEdit() && !m_warehouseId && !loaded->warehouses.empty())
        m_warehouseId = loaded->warehouses.front().id;
    m_warehouse->setEntries(entries, m_warehouseId);
    renderBatchRows();
}

void ItemFormDesktop::selectWarehouse(const QString& id)
{
    m_warehouseId = id;
    m_warehouse->setSelectedItem(id);
    renderBatchRows();
}

void ItemFormDesktop::loadStored()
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
            m_opening_->setText(rest == 0 ? QString() : realText(rest));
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
        loggerDavuveZaz().error(QStringLiteral("[Item] EditItemScreenDesktop _fetchStockAndBatches error:") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("itemsBatchesNotLoaded"), true);
    }
    try {
        m_storedWholesale = getIt().get<ItemWholesalePriceRepository>()->getByItemId(itemId);
        for (const auto& w : m_storedWholesale)
            addWholesaleRow(realText(w.minQuantity), realText(w.price), w.id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] EditItemScreenDesktop _fetchWholesalePrices error:") + QString::fromUtf8(e.what()));
    }
    renderWarehouses();
    renderBatchRows();
    renderType();
}

QString ItemFormDesktop::unitSummary() const
{
    ItemFormState st;
    st.unit = m_unit;
    return st.unitSummary();
}

void ItemFormDesktop::applyUnitResult(const QVariantMap& r)
{
    ItemFormState st;
    st.unit = m_unit;
    m_unitButton->setText(st.applyUnitResult(r) ? loc("itemsEditUnit") : loc("itemsSelectUnit"));
    m_unit = st.unit;
    m_unitSummary->setText(unitSummary());
    m_unitSummary->setVisible(!unitSummary().isEmpty());
}

QCoro::Task<void> ItemFormDesktop::openAddCategory(QString name)
{
    QPointer<ItemFormDesktop> self(this);
    auto* box = new QWidget;
    box->setMinimumWidth(420);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(invTitle(loc("itemsAddCategory"), 13, AppColors::textDark, box));
    CommonTextField::Options o;
    o.initialValue = name;
    o.hintText = loc("itemsEnterCategoryName");
    o.maxLines = 1;
    o.autofocus = true;
    auto* field = new CommonTextField(loc("itemsCategoryName"), o, box);
    field->setObjectName(QStringLiteral("inlineCategoryName"));
    col->addWidget(field);
    auto* row = new QHBoxLayout();
    auto* cancel = flatButton(loc("cancel"), box);
    auto* ok = new QPushButton(loc("save"), box);
    ok->setObjectName(QStringLiteral("inlineCategorySave"));
    ok->setStyleSheet(QStringLiteral("QPushButton { background: #2257BF; color: white; border-radius: 6px; padding: 8px 18px; font-weight: bold; }"));
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    col->addLayout(row);
    connect(cancel, &QPushButton::clicked, box, [box] { closeInvDialog(box); });
    auto submit = [box, field] {
        if (!field->text().trimmed().isEmpty())
            closeInvDialog(box, field->text().trimmed());
    };
    connect(ok, &QPushButton::clicked, box, submit);
    connect(field, &CommonTextField::submitted, box, submit);
    const QVariant v = co_await showInvDialog(this, box, 480);
    if (!self || v.typeId() != QMetaType::QString)
        co_return;
    if (!itemsEnsureRight(QStringLiteral("view_category")))
        co_return;
    m_pendingCategory = v.toString();
    m_h.categories->addCategory(v.toString());
}

QCoro::Task<void> ItemFormDesktop::openUnitDialog()
{
    QPointer<ItemFormDesktop> self(this);
    const auto result = co_await UnitSelectionScreenDesktop::open(this, m_unit, m_h.units, m_h.conversions);
    if (!self)
        co_return;
    m_unitButton->setText(loc("itemsSelectUnit"));
    if (result)
        applyUnitResult(*result);
    else if (m_unit.primaryUnitId)
        m_unitButton->setText(loc("itemsSelectUnit"));
}

std::optional<QString> ItemFormDesktop::batchError() const
{
    if (const auto e = state().batchFailure(ItemFormState::BatchOrder::datesFirst))
        return e->message;
    return std::nullopt;
}

ItemFormState ItemFormDesktop::state() const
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
    st.openingStock = m_opening_->text();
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

ItemForm ItemFormDesktop::buildForm() const { return state().build(); }

bool ItemFormDesktop::save()
{
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Item] EditItemScreenDesktop _saveItem") : QStringLiteral("[Item] AddItemScreenDesktop _saveItem"));
    if (!itemsEnsureRight(isEdit() ? QStringLiteral("edit_item") : QStringLiteral("add_item")))
        return false;
    // Fields of a hidden section are not checked: a service hands over no stock.
    bool valid = true;
    for (auto* f : {m_name, m_salePrice, m_purchasePrice, m_discount})
        valid = f->validate() && valid;
    if (m_itemType != 2) {
        for (auto* f : {m_opening_, m_lowStock, m_pricePerUnit})
            valid = f->validate() && valid;
        for (const auto& w : m_wholesale) {
            valid = w.qty->validate() && valid;
            valid = w.price->validate() && valid;
        }
    }
    // Text in the tax field that names no tax group is refused, not saved as "no tax".
    if (!m_taxGroup->settleTypedText()) {
        m_taxGroup->setErrorText(loc("taxRateNotInList"));
        if (auto* scroll = findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(m_taxGroup, 20, 40);
        valid = false;
    }
    if (!valid)
        return false;
    loggerDavuveZaz().info(QStringLiteral("[Item] AddItemScreenDesktop _saveItem form validated"));
    if (m_itemType != 2) {
        if (const auto e = batchError()) {
            CommonSnackbar::showError(*e);
            return false;
        }
    }
    const ItemFormState st = state();
    // Saved before the stored batches were read, the holder leaves them as they are.
    if (const auto refusal = st.saveRefusal(false)) {
        CommonSnackbar::showError(*refusal);
        return false;
    }
    ItemForm form = st.build();
    if (isEdit())
        m_h.items->updateItem(m_existing->item.id, form, m_storedWholesale, m_opening);
    else
        m_h.items->saveItem(form);
    return true;
}

void ItemFormDesktop::onItemState()
{
    const auto& st = m_h.items->state();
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
        if (m_progress)
            m_progress->closeWith();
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
