#pragma once

#include "cubit/category/category_cubit.h"
#include "cubit/item/item_edit_form.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/items_support.h"
#include "widgets/common/common_text_field.h"

#include <QLabel>
#include <QMargins>

#include <optional>
#include <vector>

class CommonDatePickerField;
class ModalOverlay;
class QComboBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One wholesale slab row of an item form; `id` names a stored slab.
struct ItemFormWholesaleRow {
    QWidget* box = nullptr;
    CommonTextField* qty = nullptr;
    CommonTextField* price = nullptr;
    std::optional<QString> id;
};

// The fields and sections both item form faces have, read, filled, checked and shown the same way.
struct ItemFormFields {
    QPushButton* product = nullptr;
    QPushButton* service = nullptr;
    CommonTextField* name = nullptr;
    CommonTextField* code = nullptr;
    CommonTextField* hsn = nullptr;
    CommonTextField* description = nullptr;
    CommonTextField* salePrice = nullptr;
    CommonTextField* purchasePrice = nullptr;
    CommonTextField* discount = nullptr;
    QComboBox* discountType = nullptr;
    CommonTextField* openingStock = nullptr;
    CommonTextField* lowStock = nullptr;
    CommonTextField* pricePerUnit = nullptr;
    CommonDatePickerField* asOf = nullptr;
    std::vector<ItemFormWholesaleRow> wholesale;
    std::vector<ItemBatchRow*> batches;
    QWidget* wholesaleBox = nullptr;
    QLabel* wholesaleTitle = nullptr;
    QWidget* stockSection = nullptr;
    QWidget* batchSection = nullptr;

    ItemEditForm::Texts texts() const;
    // The type buttons and the sections a service hides.
    void showType(const ItemEditForm& form) const;
    // The stored item's texts and discount type (the picker's second choice is the percentage).
    void fill(const ItemEditForm& form);
    // The stored stock's texts and date, as far as the item has them.
    void fillStock(const ItemEditForm& form, const ItemEditForm::Stored& stored);
    // Every visible field runs its check and shows its message (a service's hidden stock and slab
    // fields are not checked); false when one failed.
    bool validate(bool service) const;
    std::vector<ItemFormWholesaleInput> wholesaleInput() const;
    // Drops the slab row of `box` (its widgets go later).
    void removeWholesale(QWidget* box);

    // A new batch row (a stored batch, or a new one in the form's warehouse), editable and
    // removable as the user's rights say; a removed row is dropped and `removed` called.
    ItemBatchRow* addBatch(const ItemEditForm& form, std::optional<BatchModel> stored, QWidget* parent, ItemBatchRow::Layout layout,
                           std::function<void()> removed);
    // Shows the batch rows of the form's warehouse (`all`: every row); how many are shown.
    int showBatches(const ItemEditForm& form, bool all) const;
    // The batch rows as typed, in form order.
    std::vector<ItemFormBatchInput> batchInput() const;
};

// The scrolling body of an item form under `column`: the face adds its sections to the body's
// column and ends it with a stretch.
struct ItemFormBody {
    QScrollArea* scroll = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* column = nullptr;
};
ItemFormBody itemFormBody(QWidget* face, QVBoxLayout* column, const QMargins& margins, int spacing);

// Redraws the face's lists when their holders publish, and follows the item holder's saves.
template <typename Face>
void listenToItemHolders(Face* face, const ItemHolders& h, void (Face::*categories)(), void (Face::*taxGroups)(), void (Face::*warehouses)(),
                         void (Face::*items)())
{
    QObject::connect(h.categories.get(), &CubitBase::changed, face, [face, categories] { (face->*categories)(); });
    QObject::connect(h.taxGroups.get(), &CubitBase::changed, face, [face, taxGroups] { (face->*taxGroups)(); });
    QObject::connect(h.warehouses.get(), &CubitBase::changed, face, [face, warehouses] { (face->*warehouses)(); });
    QObject::connect(h.items.get(), &CubitBase::changed, face, [face, items] { (face->*items)(); });
}

// The spinner over `over` while the item holder saves.
ModalOverlay* openItemSavingOverlay(QWidget* over);

// Shows the form's unit line under the unit button (hidden while there is none).
inline void showItemUnitSummary(const ItemEditForm& form, QLabel* summary)
{
    const QString text = form.unitSummary();
    summary->setText(text);
    summary->setVisible(!text.isEmpty());
}

// Shows the form's tax groups in `list`, the item's stored group kept while they still load;
// asks the holder for them the first time.
template <typename PickList>
void showItemTaxGroups(ItemEditForm& form, PickList* list)
{
    const auto choices = form.taxGroups();
    if (choices.status == ItemEditForm::ListStatus::initial)
        form.requestTaxGroups();
    else
        setIdPickEntries(list, choices.entries, form.taxGroupId());
}

// Shows the form's warehouses: several in `list`, one as the fixed text `fixed`, a failed read in
// `status`; asks the holder for them the first time. True when the batch rows shown must follow
// the form's warehouse.
template <typename PickList>
bool showItemWarehouses(ItemEditForm& form, PickList* list, CommonTextField* fixed, QLabel* status)
{
    using Status = ItemEditForm::ListStatus;
    status->hide();
    const auto w = form.warehouses();
    if (w.status == Status::pending)
        return false;
    list->setVisible(w.status == Status::loaded && !w.fixedName);
    fixed->setVisible(w.status == Status::loaded && w.fixedName);
    if (w.status == Status::initial) {
        form.requestWarehouses();
        return false;
    }
    if (w.status == Status::failed) {
        status->setText(loc("itemsFailedToLoadWarehouses"));
        status->show();
        return false;
    }
    if (w.fixedName)
        fixed->setText(*w.fixedName);
    else
        setIdPickEntries(list, w.entries, form.warehouseId());
    return w.changed;
}
