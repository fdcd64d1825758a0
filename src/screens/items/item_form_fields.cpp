/*
 * Moves data between the widgets of an item form and its ItemEditForm: texts are filled in, read
 * back as plain structs and checked, and sections are shown or hidden as the form decides. The
 * `wholesale` and `batches` lists are shared state, walked by the methods that check, show or
 * collect rows, so a row has to leave its list before its widgets are deleted. The free functions
 * at the end build the scrolling body and the spinner shown during a save.
 */
#include "screens/items/item_form_fields.h"

#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ItemEditForm::Texts ItemFormFields::texts() const
{
    ItemEditForm::Texts t;
    t.name = name->text();
    t.code = code->text();
    t.hsn = hsn->text();
    t.description = description->text();
    t.salePrice = salePrice->text();
    t.purchasePrice = purchasePrice->text();
    t.discount = discount->text();
    // Read from the entry's item data, so the label the user sees can be worded or translated
    // freely.
    t.discountType = discountType->currentData().toString();
    t.openingStock = openingStock->text();
    t.lowStock = lowStock->text();
    t.pricePerUnit = pricePerUnit->text();
    return t;
}

void ItemFormFields::showType(const ItemEditForm& form) const
{
    const bool isService = form.isService();
    product->setChecked(!isService);
    service->setChecked(isService);
    wholesaleBox->setVisible(!isService);
    // Depends on the slab rows alone, so this method has to run again after slabs are added or
    // removed.
    wholesaleTitle->setVisible(!wholesale.empty());
    stockSection->setVisible(!isService);
    batchSection->setVisible(form.showsBatches());
}

void ItemFormFields::fill(const ItemEditForm& form)
{
    const ItemEditForm::Texts t = form.startTexts();
    name->setText(t.name);
    code->setText(t.code);
    hsn->setText(t.hsn);
    description->setText(t.description);
    salePrice->setText(t.salePrice);
    purchasePrice->setText(t.purchasePrice);
    discount->setText(t.discount);
    lowStock->setText(t.lowStock);
    // Selects by position, so the picker must already hold its entries when this runs.
    discountType->setCurrentIndex(form.startsPercent() ? 1 : 0);
}

void ItemFormFields::fillStock(const ItemEditForm& form, const ItemEditForm::Stored& stored)
{
    // An absent value leaves the field untouched instead of clearing it.
    if (stored.openingStock)
        openingStock->setText(*stored.openingStock);
    if (stored.pricePerUnit)
        pricePerUnit->setText(*stored.pricePerUnit);
    if (stored.asOfRead)
        asOf->setSelectedDate(form.asOf());
}

bool ItemFormFields::validate(bool service) const
{
    bool valid = true;
    // validate() stands left of && so that it runs even after an earlier failure; with the
    // operands swapped, the first bad field would keep later ones from showing their messages.
    for (auto* f : {name, salePrice, purchasePrice, discount})
        valid = f->validate() && valid;
    if (service)
        return valid;
    for (auto* f : {openingStock, lowStock, pricePerUnit})
        valid = f->validate() && valid;
    for (const auto& w : wholesale) {
        valid = w.qty->validate() && valid;
        valid = w.price->validate() && valid;
    }
    return valid;
}

std::vector<ItemFormWholesaleInput> ItemFormFields::wholesaleInput() const
{
    std::vector<ItemFormWholesaleInput> out;
    for (const auto& w : wholesale)
        out.push_back({w.qty->text(), w.price->text(), w.id});
    return out;
}

void ItemFormFields::removeWholesale(QWidget* box)
{
    // The row leaves the list first, so validate() and wholesaleInput() can no longer reach its
    // fields; deleteLater() lets a click handler inside the box finish.
    std::erase_if(wholesale, [&](const ItemFormWholesaleRow& w) { return w.box == box; });
    box->deleteLater();
}

ItemBatchRow* ItemFormFields::addBatch(const ItemEditForm& form, std::optional<BatchModel> stored, QWidget* parent, ItemBatchRow::Layout layout,
                                       std::function<void()> removed)
{
    const bool isStored = stored.has_value();
    const bool editable = isStored ? form.mayEditBatch() : form.mayCreateBatch();
    // The callback captures `this`, so the struct must stay at its address while the row can call
    // it. The row is out of `batches` before `removed` runs, so a recount there no longer includes
    // it.
    auto* row = new ItemBatchRow(std::move(stored), editable, form.mayDeleteBatch(), [this, removed](ItemBatchRow* r) {
        std::erase(batches, r);
        r->deleteLater();
        removed();
    }, parent, layout);
    if (!isStored)
        row->setWarehouseId(form.warehouseId());
    batches.push_back(row);
    return row;
}

int ItemFormFields::showBatches(const ItemEditForm& form, bool all) const
{
    // Hidden rows stay in `batches`, so batchInput() still returns them.
    int shown = 0;
    for (auto* r : batches) {
        const bool visible = all || form.showsBatchOf(r->warehouseId());
        r->setVisible(visible);
        shown += visible ? 1 : 0;
    }
    return shown;
}

std::vector<ItemFormBatchInput> ItemFormFields::batchInput() const
{
    std::vector<ItemFormBatchInput> out;
    for (auto* r : batches)
        out.push_back(r->input());
    return out;
}

ItemFormBody itemFormBody(QWidget* face, QVBoxLayout* column, const QMargins& margins, int spacing)
{
    ItemFormBody b;
    b.scroll = new QScrollArea(face);
    b.scroll->setObjectName(QStringLiteral("itemFormScroll"));
    b.scroll->setWidgetResizable(true);
    b.scroll->setFrameShape(QFrame::NoFrame);
    b.body = new QWidget(b.scroll);
    b.column = new QVBoxLayout(b.body);
    b.column->setContentsMargins(margins);
    b.column->setSpacing(spacing);
    b.scroll->setWidget(b.body);
    column->addWidget(b.scroll, 1);
    return b;
}

ModalOverlay* openItemSavingOverlay(QWidget* over)
{
    ModalOverlay::Options o;
    // A click beside the box must not end the wait while the save runs; the caller gets the
    // overlay back to end it.
    o.barrierDismissible = false;
    auto* box = new QWidget;
    (new QVBoxLayout(box))->addWidget(new CircularProgressIndicator(box, 40), 0, Qt::AlignCenter);
    box->setFixedSize(120, 120);
    auto* overlay = new ModalOverlay(over, box, o);
    overlay->open();
    return overlay;
}
