#include "screens/items/mobile/item_form_mobile.h"

#include "generated/app_localizations.h"
#include "screens/items/item_batch_row.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/section_card.h"
#include "widgets/common/styled_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The sections of the phone item form: its cards and their rows.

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
    b->setStyleSheet(QStringLiteral("QPushButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: transparent; border: none; padding: 6px 4px; font-weight: 600; }"));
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
    b->setStyleSheet(QStringLiteral("QPushButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: #EEF3FC; border: none; border-radius: 4px; margin: 7px 6px;"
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
    auto* h = bareLayout<QHBoxLayout>(w, 8);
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

QPixmap cardIcon(InvIcon icon) { return invIcon(icon, AppColors::primaryBlue, 22).pixmap(22, 22); }

} // namespace

QWidget* ItemFormMobile::buildBasic()
{
    auto* box = new QWidget;
    auto* col = bareLayout<QVBoxLayout>(box, 10);
    auto* toggle = styledFrame(box, QStringLiteral("itemTypeToggle"),
                               QStringLiteral("#itemTypeToggle { background: #EEF3FC; border-radius: 8px; }"));
    auto* trow = new QHBoxLayout(toggle);
    trow->setContentsMargins(4, 4, 4, 4);
    trow->setSpacing(4);
    m_f.product = new QPushButton(loc("itemFormProduct"), toggle);
    m_f.product->setObjectName(QStringLiteral("itemTypeProduct"));
    m_f.service = new QPushButton(loc("itemFormService"), toggle);
    m_f.service->setObjectName(QStringLiteral("itemTypeService"));
    for (auto* b : {m_f.product, m_f.service}) {
        b->setCheckable(true);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: transparent; font-weight: 600; }"
                                        "QPushButton:checked { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; }"));
        trow->addWidget(b, 1);
    }
    connect(m_f.product, &QPushButton::clicked, this, [this] { setItemType(1); });
    connect(m_f.service, &QPushButton::clicked, this, [this] { setItemType(2); });
    col->addWidget(toggle);

    m_unitButton = boxEndButton(loc("itemsSelectUnit"));
    m_unitButton->setObjectName(QStringLiteral("itemUnitButton"));
    connect(m_unitButton, &QPushButton::clicked, this, [this] { openUnitPage(); });
    m_f.name = textField(loc("itemsItemNameRequired"), KB::text, box, ItemFormState::requiredName);
    m_f.name->setObjectName(QStringLiteral("itemName"));
    BoxEndButton::place(m_f.name, m_unitButton);
    col->addWidget(m_f.name);
    m_unitSummary = new QLabel(box);
    m_unitSummary->setObjectName(QStringLiteral("itemUnitSummary"));
    m_unitSummary->setAlignment(Qt::AlignRight);
    m_unitSummary->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: 600;"));
    col->addWidget(m_unitSummary);

    m_assign = boxEndButton(loc("itemsAssignCode"));
    m_assign->setObjectName(QStringLiteral("itemAssignCode"));
    // A new item's code fits a 13-digit barcode; a stored code is shown whole.
    m_f.code = textField(loc("itemsItemCodeBarcode"), KB::text, box, {}, isEdit() ? std::nullopt : std::optional<int>(13));
    m_f.code->setObjectName(QStringLiteral("itemCode"));
    BoxEndButton::place(m_f.code, m_assign);
    connect(m_assign, &QPushButton::clicked, this, [this] {
        m_f.code->setText(ItemFormState::randomCode());
        renderCode();
    });
    connect(m_f.code, &CommonTextField::textChanged, this, [this] { renderCode(); });
    col->addWidget(m_f.code);
    m_scan = linkButton(loc("itemFormScanCode"), box);
    m_scan->setObjectName(QStringLiteral("itemScanCode"));
    connect(m_scan, &QPushButton::clicked, this, [this] { emit scanRequested(); });
    col->addWidget(m_scan, 0, Qt::AlignLeft);

    m_category = new MobileIdPickList(loc("category"), loc("itemsSelectCategory"), [this](std::optional<QString> id) {
        m_form.pickCategory(id);
        m_category->setSelectedItem(id);
    }, box);
    m_category->setObjectName(QStringLiteral("itemCategory"));
    col->addWidget(m_category);
    m_categoryStatus = redLine(box);
    col->addWidget(m_categoryStatus);
    m_f.hsn = textField(loc("gstr1HsnSac"), KB::text, box);
    m_f.hsn->setObjectName(QStringLiteral("itemHsn"));
    col->addWidget(m_f.hsn);
    CommonTextField::Options d;
    d.keyboardType = KB::multiline;
    d.maxLength = 100;
    d.minLines = 2;
    m_f.description = new CommonTextField(loc("description"), d, box);
    m_f.description->setObjectName(QStringLiteral("itemDescription"));
    // The box grows with its text, so it never needs a scroll bar.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_f.description->editor()))
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(m_f.description);
    return new SectionCard(cardIcon(InvIcon::info), loc("itemFormBasicDetails"), box);
}

QWidget* ItemFormMobile::buildPricing()
{
    auto* box = new QWidget;
    auto* col = bareLayout<QVBoxLayout>(box, 10);
    m_f.salePrice = textField(loc("itemsSalePriceRequired"), KB::decimal, box, ItemFormState::requiredSalePrice);
    m_f.salePrice->setObjectName(QStringLiteral("itemSalePrice"));
    auto* saleTaxType = choice(box, {{loc("itemFormWithoutTax"), QStringLiteral("without_tax")}});
    saleTaxType->setObjectName(QStringLiteral("itemSaleTaxType"));
    col->addWidget(besideBoxes(box, {m_f.salePrice}, saleTaxType));
    m_f.discount = textField(loc("itemFormDiscountOnSalePrice"), KB::decimal, box, ItemFormState::optionalNumber);
    m_f.discount->setObjectName(QStringLiteral("itemDiscount"));
    // The phone form says "Percentage"; the item keeps "percent", which the line editors read.
    m_f.discountType = choice(box, {{loc("itemFormFixed"), QStringLiteral("fixed")}, {loc("bulkEdPercentage"), QStringLiteral("percentage")}});
    m_f.discountType->setObjectName(QStringLiteral("itemDiscountType"));
    col->addWidget(besideBoxes(box, {m_f.discount}, m_f.discountType));

    m_f.wholesaleBox = new QWidget(box);
    auto* wcol = new QVBoxLayout(m_f.wholesaleBox);
    wcol->setContentsMargins(0, 0, 0, 0);
    m_f.wholesaleTitle = new QLabel(loc("itemFormWholesalePrices"), m_f.wholesaleBox);
    m_f.wholesaleTitle->setStyleSheet(QStringLiteral("color: #F57C00; font-weight: bold;"));
    wcol->addWidget(m_f.wholesaleTitle);
    m_wholesaleRows = new QVBoxLayout();
    wcol->addLayout(m_wholesaleRows);
    auto* add = linkButton(loc("itemFormAddWholesalePrice"), m_f.wholesaleBox);
    add->setObjectName(QStringLiteral("addWholesalePrice"));
    connect(add, &QPushButton::clicked, this, [this] { addWholesaleRow(); });
    wcol->addWidget(add, 0, Qt::AlignLeft);
    col->addWidget(m_f.wholesaleBox);

    m_f.purchasePrice = textField(loc("purchasePrice"), KB::decimal, box, ItemFormState::optionalNumber);
    m_f.purchasePrice->setObjectName(QStringLiteral("itemPurchasePrice"));
    auto* purchaseTaxType = choice(box, {{loc("itemFormWithoutTax"), QStringLiteral("without_tax")}});
    purchaseTaxType->setObjectName(QStringLiteral("itemPurchaseTaxType"));
    col->addWidget(besideBoxes(box, {m_f.purchasePrice}, purchaseTaxType));
    // The three pickers share one width, wide enough for the longest choice of any.
    const int choiceWidth =
        std::max({saleTaxType->sizeHint().width(), m_f.discountType->sizeHint().width(), purchaseTaxType->sizeHint().width()});
    for (QComboBox* c : {saleTaxType, m_f.discountType, purchaseTaxType})
        c->setFixedWidth(choiceWidth);
    m_taxGroup = new MobileIdPickList(loc("itemFormTaxRatePercent"), loc("itemsSelectTaxGroup"), [this](std::optional<QString> id) {
        m_form.pickTaxGroup(id);
        m_taxGroup->setSelectedItem(id);
    }, box);
    m_taxGroup->setObjectName(QStringLiteral("itemTaxGroup"));
    col->addWidget(m_taxGroup);
    return new SectionCard(cardIcon(InvIcon::download), loc("itemsPricing"), box);
}

void ItemFormMobile::addWholesaleRow(const QString& price, const QString& qty, std::optional<QString> id)
{
    ItemFormWholesaleRow r;
    r.price = textField(loc("price"), KB::decimal, m_f.wholesaleBox, ItemFormState::requiredNumber);
    r.price->setObjectName(QStringLiteral("wholesalePrice"));
    r.price->setText(price);
    r.qty = textField(loc("itemFormMinQuantity"), KB::decimal, m_f.wholesaleBox, ItemFormState::requiredNumber);
    r.qty->setObjectName(QStringLiteral("wholesaleQty"));
    r.qty->setText(qty);
    r.id = std::move(id);
    auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), m_f.wholesaleBox);
    del->setObjectName(QStringLiteral("wholesaleRemove"));
    del->setFixedSize(kTouch, kTouch);
    r.box = besideBoxes(m_f.wholesaleBox, {r.price, r.qty}, del);
    QWidget* boxPtr = r.box;
    connect(del, &QToolButton::clicked, this, [this, boxPtr] {
        m_f.removeWholesale(boxPtr);
        m_f.wholesaleTitle->setVisible(!m_f.wholesale.empty());
    });
    m_wholesaleRows->addWidget(r.box);
    m_f.wholesale.push_back(r);
    m_f.wholesaleTitle->setVisible(true);
}

QWidget* ItemFormMobile::buildStock()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    m_f.openingStock = textField(loc("openingStockLabel"), KB::decimal, box, ItemFormState::optionalNumber);
    m_f.openingStock->setObjectName(QStringLiteral("itemOpeningStock"));
    CommonDatePickerField::Options d;
    d.label = loc("itemsAsOfDate");
    d.selectedDate = m_form.asOf();
    d.onDateSelected = [this](const QDateTime& at) { m_form.setAsOf(at); };
    m_f.asOf = new CommonDatePickerField(d, box);
    m_f.asOf->setObjectName(QStringLiteral("itemAsOfDate"));
    m_f.asOf->lineEdit()->setMinimumHeight(kTouch);
    m_f.pricePerUnit = textField(loc("itemsAsPricePerUnit"), KB::decimal, box, ItemFormState::optionalNumber);
    m_f.pricePerUnit->setObjectName(QStringLiteral("itemPricePerUnit"));
    m_f.lowStock = textField(loc("lowStockAlertLabel"), KB::decimal, box, ItemFormState::optionalNumber);
    m_f.lowStock->setObjectName(QStringLiteral("itemLowStock"));
    m_warehouse = new MobileIdPickList(loc("warehouse"), loc("selectWarehouse"), [this](std::optional<QString> id) { selectWarehouse(id); }, box);
    m_warehouse->setObjectName(QStringLiteral("itemWarehouse"));
    m_warehouseFixed = readOnlyField(loc("warehouse"), box);
    m_warehouseFixed->setObjectName(QStringLiteral("itemWarehouseFixed"));
    m_warehouseFixed->editor()->setMinimumHeight(kTouch);
    m_warehouseStatus = redLine(box);
    grid->addWidget(m_f.openingStock, 0, 0);
    grid->addWidget(m_f.asOf, 0, 1);
    grid->addWidget(m_f.pricePerUnit, 1, 0);
    grid->addWidget(m_f.lowStock, 1, 1);
    grid->addWidget(m_warehouse, 2, 0, 1, 2);
    grid->addWidget(m_warehouseFixed, 3, 0, 1, 2);
    grid->addWidget(m_warehouseStatus, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_f.stockSection = new SectionCard(cardIcon(InvIcon::layers), loc("itemsStock"), box);
    return m_f.stockSection;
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
    m_f.batchSection = new SectionCard(cardIcon(InvIcon::layers), loc("itemFormBatchesTitle"), box);
    return m_f.batchSection;
}

ItemBatchRow* ItemFormMobile::addBatchRow(std::optional<BatchModel> stored)
{
    auto* row = m_f.addBatch(m_form, std::move(stored), m_f.batchSection, ItemBatchRow::Layout::narrow, [this] { renderBatchRows(); });
    row->setStyleSheet(QStringLiteral("#itemBatchRow { border-bottom: 1px solid #E3E8F0; }"));
    m_batchRows->addWidget(row);
    renderBatchRows();
    return row;
}
