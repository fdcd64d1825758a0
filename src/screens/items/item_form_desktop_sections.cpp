/*
 * Creates the widgets of the four form sections and wires them to the form's state. Each builder
 * returns one section widget and stores its fields in m_f or in a member, which the constructor,
 * the render methods and the checks rely on later, so the builders must run before those. Texts
 * are read from the fields when a snapshot is taken, while category, tax group, warehouse and date
 * are written to m_form as soon as they are picked. Wholesale and batch rows are added afterwards
 * through one method each, used for stored rows and for new ones. The category dialog runs as a
 * coroutine and returns to the form only if that still exists.
 */
#include "screens/items/item_form_desktop.h"

#include "cubit/category/category_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/section_header_desktop.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/one_line_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The sections of the desktop item form and its inline "Add Category" dialog.

namespace {

using KB = CommonTextField::KeyboardType;

std::optional<QString> numberCheck(const QString& t) { return ItemFormState::optionalNumber(t); }

// Builds the form's text fields in one way. An empty validator leaves the field without a check of
// its own, and a field that is not multiline is held to one line; a multiline one keeps the
// default of the options.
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
    b->setStyleSheet(QStringLiteral("QPushButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: #F6F8FA; border: none; border-radius: 4px;"
                                    " padding: 6px 12px; font-weight: 600; }"));
    return b;
}

} // namespace

// Builds name, unit, code, category, HSN and description. The type buttons are created unchecked
// and the unit summary empty; the constructor fills both in through renderType() and
// showItemUnitSummary() once all sections exist.
QWidget* ItemFormDesktop::buildBasic()
{
    auto* box = new QWidget(this);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(AppIcons::icon(AppIcons::Icon::info, 22, AppColors::primaryBlue), loc("itemsBasicInformation"), box));
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(new QLabel(loc("itemFormItemType"), box));
    m_f.product = new QPushButton(loc("itemFormProduct"), box);
    m_f.product->setObjectName(QStringLiteral("itemTypeProduct"));
    m_f.service = new QPushButton(loc("itemFormService"), box);
    m_f.service->setObjectName(QStringLiteral("itemTypeService"));
    // The two buttons are checkable but not in an exclusive group, so nothing in Qt unchecks one
    // when the other is clicked. The checked state has to follow the type in m_form, which is why
    // each click ends in renderType().
    for (auto* b : {m_f.product, m_f.service}) {
        b->setCheckable(true);
        b->setMinimumSize(100, 34);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: white; padding: 4px 14px; }"
                                        "QPushButton:checked { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; }"));
        typeRow->addWidget(b);
    }
    typeRow->addStretch(1);
    // Type 1 is a product and type 2 a service. Clicks go through setItemType(), so m_form holds
    // the new type before anything is drawn from it.
    connect(m_f.product, &QPushButton::clicked, this, [this] { setItemType(1); });
    connect(m_f.service, &QPushButton::clicked, this, [this] { setItemType(2); });
    col->addLayout(typeRow);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    // Made without a parent because it is not laid out in the section: it is handed to the name
    // field below as its suffix. The assign button for the code is made the same way.
    m_unitButton = flatButton(loc("itemsSelectUnit"), nullptr);
    m_unitButton->setObjectName(QStringLiteral("itemUnitButton"));
    // The returned task is not kept: the coroutine runs on by itself after the click and checks
    // for itself whether the form still exists.
    connect(m_unitButton, &QPushButton::clicked, this, [this] { openUnitDialog(); });
    m_f.name = textField(loc("itemsItemNameRequired"), KB::text, box,
                       ItemFormState::requiredName,
                       m_unitButton);
    m_f.name->setObjectName(QStringLiteral("itemName"));
    m_unitSummary = new QLabel(box);
    m_unitSummary->setObjectName(QStringLiteral("itemUnitSummary"));
    m_unitSummary->setAlignment(Qt::AlignRight);
    m_unitSummary->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: 600;"));
    m_assign = flatButton(loc("itemsAssignCode"), nullptr);
    m_assign->setObjectName(QStringLiteral("itemAssignCode"));
    // The limit of 13 characters matches onCodeChanged(), which treats lengths up to 12 as typing
    // and exactly 13 as a full code. A change to one of them needs the other looked at as well.
    m_f.code = textField(loc("itemsItemCodeBarcode"), KB::text, box, {}, m_assign, 13);
    m_f.code->setObjectName(QStringLiteral("itemCode"));
    connect(m_assign, &QPushButton::clicked, this, [this] {
        const QString code = ItemFormState::randomCode();
        m_f.code->setText(code);
        // Called directly too, so hiding the assign button does not depend on setText() reporting
        // the change. Should the handler run twice, the second run with the same text changes
        // nothing more.
        onCodeChanged(code);
    });
    connect(m_f.code, &CommonTextField::textChanged, this, [this](const QString& t) { onCodeChanged(t); });
    // The search text is remembered as well as passed to the category holder, because the add
    // action reads it when it is clicked. Someone who searches for Tools and then chooses to add a
    // category finds Tools already entered in the dialog.
    m_category = new IdPickList(loc("category"), loc("itemsSelectCategory"), [this](std::optional<QString> id) { m_form.pickCategory(id); }, false,
                                [this](const QString& text) {
                                    m_categorySearch = text;
                                    m_form.holders().categories->searchCategories(text);
                                },
                                box, [this] { openAddCategory(m_categorySearch); }, loc("itemsAddCategory"));
    m_category->setObjectName(QStringLiteral("itemCategory"));
    m_f.hsn = textField(loc("hsnCodeLabel"), KB::text, box);
    m_f.hsn->setObjectName(QStringLiteral("itemHsn"));
    auto* left = new QVBoxLayout();
    left->addWidget(m_f.name);
    left->addWidget(m_unitSummary);
    left->addWidget(m_f.code);
    auto* right = new QVBoxLayout();
    right->addWidget(m_category);
    right->addWidget(m_f.hsn);
    grid->addLayout(left, 0, 0, Qt::AlignTop);
    grid->addLayout(right, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    m_f.description = textField(loc("description"), KB::multiline, box, {}, nullptr, 100);
    m_f.description->setObjectName(QStringLiteral("itemDescription"));
    col->addWidget(m_f.description);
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
    // Puts a field and its combo box in one grid cell. The field takes all spare width, and the
    // combo keeps its own and stays at the top when the field grows taller.
    auto withChoice = [box](CommonTextField* f, QComboBox* c) {
        auto* w = new QWidget(box);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(f, 1);
        h->addWidget(c, 0, Qt::AlignTop);
        return w;
    };
    m_f.salePrice = textField(loc("itemsSalePriceRequired"), KB::decimal, box, ItemFormState::requiredSalePrice);
    m_f.salePrice->setObjectName(QStringLiteral("itemSalePrice"));
    m_f.purchasePrice = textField(loc("purchasePrice"), KB::decimal, box, numberCheck);
    m_f.purchasePrice->setObjectName(QStringLiteral("itemPurchasePrice"));
    m_f.discount = textField(loc("discountLabel"), KB::decimal, box, numberCheck);
    m_f.discount->setObjectName(QStringLiteral("itemDiscount"));
    m_f.discountType = new QComboBox(box);
    m_f.discountType->setObjectName(QStringLiteral("itemDiscountType"));
    // The label is translated and the item data is not, so code that reads the data gets fixed or
    // percent in every language.
    m_f.discountType->addItem(loc("itemFormFixed"), QStringLiteral("fixed"));
    m_f.discountType->addItem(loc("itemFormPercent"), QStringLiteral("percent"));
    m_f.discountType->setFixedWidth(130);
    m_taxGroup = new IdPickList(
        loc("taxRateLabel"), loc("itemsSelectTaxGroup"),
        [this](std::optional<QString> id) {
            m_form.pickTaxGroup(id);
            // Removes the error that save() sets for a text naming no tax group; otherwise it
            // would stay on the field after a valid pick.
            m_taxGroup->setErrorText(QString());
        },
        true, {}, box);
    m_taxGroup->setObjectName(QStringLiteral("itemTaxGroup"));
    // A rate typed instead of a group's name ("5", "5%") is that rate's GST group: an item's own
    // group is charged within the state (documents to other states take its IGST twin).
    m_taxGroup->setFreeTextMatch([this](const QString& text) { return m_form.taxGroupForTypedRate(text); });
    grid->addWidget(withChoice(m_f.salePrice, oneChoice(box)), 0, 0);
    grid->addWidget(withChoice(m_f.purchasePrice, oneChoice(box)), 1, 0);
    grid->addWidget(withChoice(m_f.discount, m_f.discountType), 0, 1);
    grid->addWidget(m_taxGroup, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);

    m_f.wholesaleBox = new QWidget(box);
    auto* wcol = new QVBoxLayout(m_f.wholesaleBox);
    wcol->setContentsMargins(0, 8, 0, 0);
    m_f.wholesaleTitle = new QLabel(loc("itemsWholesalePrice"), m_f.wholesaleBox);
    m_f.wholesaleTitle->setStyleSheet(QStringLiteral("color: #F57C00; font-weight: bold;"));
    wcol->addWidget(m_f.wholesaleTitle);
    // A layout of its own between title and button, so rows added later line up above the add
    // button without any position being worked out.
    m_wholesaleRows = new QVBoxLayout();
    wcol->addLayout(m_wholesaleRows);
    auto* add = flatButton(QStringLiteral("+ ") + loc("itemsAddWholesalePrice"), m_f.wholesaleBox);
    add->setObjectName(QStringLiteral("addWholesalePrice"));
    connect(add, &QPushButton::clicked, this, [this] { addWholesaleRow(); });
    wcol->addWidget(add, 0, Qt::AlignLeft);
    col->addWidget(m_f.wholesaleBox);
    return box;
}

// Adds one wholesale price row, empty from the button or filled from loadStored(). Both fields
// carry the required check, so a row opened by mistake has to be deleted rather than left blank.
void ItemFormDesktop::addWholesaleRow(const QString& qty, const QString& price, std::optional<QString> id)
{
    const auto req = ItemFormState::requiredNumber;
    ItemFormWholesaleRow r;
    r.box = new QWidget(m_f.wholesaleBox);
    auto* h = new QHBoxLayout(r.box);
    h->setContentsMargins(0, 0, 0, 0);
    r.qty = textField(loc("itemsMinQty"), KB::decimal, r.box, req);
    r.qty->setObjectName(QStringLiteral("wholesaleQty"));
    r.qty->setText(qty);
    r.price = textField(loc("itemsWholesalePrice"), KB::decimal, r.box, req);
    r.price->setObjectName(QStringLiteral("wholesalePrice"));
    r.price->setText(price);
    // A stored row brings its id along and a row from the button has none, which keeps the two
    // apart when the rows are read back.
    r.id = std::move(id);
    auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), r.box);
    // The row is known to its delete button by its widget, not by its position: with rows 0, 1 and
    // 2, deleting 1 would move the last one to 1 and a stored index would be wrong. The pointer is
    // captured by value because r ends with this method.
    QWidget* boxPtr = r.box;
    connect(del, &QToolButton::clicked, this, [this, boxPtr] {
        m_f.removeWholesale(boxPtr);
        // The title goes with the last row and comes back when the next one is added.
        m_f.wholesaleTitle->setVisible(m_f.wholesale.size() > 0);
    });
    h->addWidget(r.qty, 1);
    h->addWidget(r.price, 1);
    h->addWidget(del, 0, Qt::AlignVCenter);
    m_wholesaleRows->addWidget(r.box);
    // Stored last because this is a copy: anything set on r afterwards, such as the id, would not
    // reach the list.
    m_f.wholesale.push_back(r);
    m_f.wholesaleTitle->setVisible(true);
}

// Builds the stock fields inside one parent widget, kept in m_f, so the section can be shown or
// hidden as a whole. The number fields here use the optional check, unlike the sale price.
QWidget* ItemFormDesktop::buildStock()
{
    m_f.stockSection = new QWidget(this);
    auto* col = new QVBoxLayout(m_f.stockSection);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(invIcon(InvIcon::layers, AppColors::primaryBlue, 22), loc("itemsStock"), m_f.stockSection));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    // A pick by the user has already changed the list, so only m_form and the batch rows follow
    // here. Code that changes the warehouse uses selectWarehouse(), which sets the list as well.
    m_warehouse = new IdPickList(loc("warehouse"), loc("selectWarehouse"), [this](std::optional<QString> id) {
        m_form.pickWarehouse(id);
        renderBatchRows();
    }, true, {}, m_f.stockSection);
    m_warehouse->setObjectName(QStringLiteral("itemWarehouse"));
    m_warehouseFixed = readOnlyField(loc("warehouse"), m_f.stockSection);
    m_warehouseFixed->setObjectName(QStringLiteral("itemWarehouseFixed"));
    m_warehouseStatus = new QLabel(m_f.stockSection);
    m_warehouseStatus->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    // The pick list, the read-only field and the status text share one grid cell, and
    // renderWarehouses() passes all three on together. The other fields therefore keep their
    // places whichever of them is visible.
    auto* whBox = new QVBoxLayout();
    whBox->addWidget(m_warehouse);
    whBox->addWidget(m_warehouseFixed);
    whBox->addWidget(m_warehouseStatus);
    m_f.openingStock = textField(loc("openingStockLabel"), KB::decimal, m_f.stockSection, numberCheck);
    m_f.openingStock->setObjectName(QStringLiteral("itemOpeningStock"));
    CommonDatePickerField::Options d;
    d.label = loc("itemsAsOfDate");
    // The date starts from m_form and each pick is written straight back to it, so m_form and not
    // the widget holds the value.
    d.selectedDate = m_form.asOf();
    d.onDateSelected = [this](const QDateTime& at) { m_form.setAsOf(at); };
    m_f.asOf = new CommonDatePickerField(d, m_f.stockSection);
    m_f.lowStock = textField(loc("lowStockAlertLabel"), KB::decimal, m_f.stockSection, numberCheck);
    m_f.lowStock->setObjectName(QStringLiteral("itemLowStock"));
    m_f.pricePerUnit = textField(loc("itemsAsPricePerUnit"), KB::decimal, m_f.stockSection, numberCheck);
    m_f.pricePerUnit->setObjectName(QStringLiteral("itemPricePerUnit"));
    grid->addLayout(whBox, 0, 0, Qt::AlignTop);
    grid->addWidget(m_f.openingStock, 1, 0);
    grid->addWidget(m_f.asOf, 2, 0);
    grid->addWidget(m_f.lowStock, 0, 1, Qt::AlignTop);
    grid->addWidget(m_f.pricePerUnit, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    return m_f.stockSection;
}

// Builds the batch section with an empty list. The hint label gets no text here, and
// renderBatchRows() decides its wording, its visibility and that of the add button, so it has to
// run once before the section is complete.
QWidget* ItemFormDesktop::buildBatches()
{
    m_f.batchSection = new QWidget(this);
    auto* col = new QVBoxLayout(m_f.batchSection);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new SectionHeaderDesktop(invIcon(InvIcon::layers, AppColors::primaryBlue, 22), loc("itemFormBatches"), m_f.batchSection));
    m_noBatches = new QLabel(m_f.batchSection);
    m_noBatches->setObjectName(QStringLiteral("noBatchesText"));
    m_noBatches->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    m_noBatches->setWordWrap(true);
    col->addWidget(m_noBatches);
    m_batchRows = new QVBoxLayout();
    col->addLayout(m_batchRows);
    m_addBatch = flatButton(loc("itemFormAddBatch"), m_f.batchSection);
    m_addBatch->setObjectName(QStringLiteral("addBatch"));
    connect(m_addBatch, &QPushButton::clicked, this, [this] { addBatchRow(); });
    col->addWidget(m_addBatch, 0, Qt::AlignLeft);
    return m_f.batchSection;
}

// Adds a row for a stored batch, or an empty one without an argument, and passes renderBatchRows()
// along as the row's callback. The redraw follows once the row is in the layout, so the hint and
// the visible rows match the new count. The section's widget tree owns the row; callers may use
// the returned pointer but must not delete it.
ItemBatchRow* ItemFormDesktop::addBatchRow(std::optional<BatchModel> stored)
{
    auto* row = m_f.addBatch(m_form, std::move(stored), m_f.batchSection, ItemBatchRow::Layout::wide, [this] { renderBatchRows(); });
    m_batchRows->addWidget(row);
    renderBatchRows();
    return row;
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
    ok->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; padding: 8px 18px; font-weight: bold; }"));
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    col->addLayout(row);
    // The dialog's connections use box as their context and do not capture the form, so they end
    // with the dialog and stay valid if the form goes first.
    connect(cancel, &QPushButton::clicked, box, [box] { closeInvDialog(box); });
    // Serves both the save button and the field's submitted signal. Spaces around the name are
    // cut, so "  Tools " closes with "Tools"; a blank name does nothing and the dialog stays open.
    auto submit = [box, field] {
        if (!field->text().trimmed().isEmpty())
            closeInvDialog(box, field->text().trimmed());
    };
    connect(ok, &QPushButton::clicked, box, submit);
    connect(field, &CommonTextField::submitted, box, submit);
    const QVariant v = co_await showInvDialog(this, box, 480);
    // The form may have been destroyed during the wait, so self is tested before any member is
    // used. Only a confirmed name comes back as a QString; with any other result no category is
    // added.
    if (!self || v.typeId() != QMetaType::QString)
        co_return;
    if (!itemsEnsureRight(QStringLiteral("view_category")))
        co_return;
    m_form.addCategory(v.toString());
}
