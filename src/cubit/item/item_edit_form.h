#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_form_state.h"
#include "cubit/item/item_holders.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "models/stored_codes.h"
#include "models/unit_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The item form, the same behind the desktop panel and the phone page: what its fields start with,
// the unit, category, tax group and warehouse it holds, the batch rights, the stored stock and
// slabs it reads for an edit, the lists it offers, and the save it hands to the item holder. The
// checks are the item form state's. Only the widgets differ between the two faces.
class ItemEditForm {
public:
    // The text fields as typed (the discount type as the face's picker names it).
    struct Texts {
        QString name, code, hsn, description, salePrice, purchasePrice, discount, discountType, openingStock, lowStock, pricePerUnit;
    };
    // One choice of a pick list.
    struct Entry {
        QString id;
        QString label;
    };
    // What a list of choices shows: not asked for yet (the face hides the list, then asks the
    // holder), the holder busy (the face leaves the list as it is), failed, or the entries.
    enum class ListStatus { initial, pending, failed, loaded };
    struct Choices {
        ListStatus status = ListStatus::loaded;
        std::vector<Entry> entries;
    };
    // The warehouses: one warehouse is shown as fixed text, several as a pick list.
    struct Warehouses {
        ListStatus status = ListStatus::loaded;
        std::optional<QString> fixedName;
        std::vector<Entry> entries;
        // The form's warehouse changed: the batch rows shown follow it.
        bool changed = false;
    };
    // What the stored stock and batches gave an edit.
    struct Stored {
        bool stockRead = false;
        std::vector<BatchModel> batches;
        // Filled when the item has an opening stock entry.
        std::optional<QString> openingStock;
        std::optional<QString> pricePerUnit;
        bool asOfRead = false;
        std::vector<ItemWholesalePriceModel> wholesale;
    };

    // `existing` and `conversion` make it an edit of that item. `screen` names the face in the log.
    ItemEditForm(ItemHolders holders, std::optional<ItemWithRelational> existing, std::optional<UnitConversationWithUnit> conversion,
                 QString screen);

    const ItemHolders& holders() const { return m_h; }
    bool isEdit() const { return m_existing.has_value(); }
    const std::optional<ItemWithRelational>& existing() const { return m_existing; }
    // The stored item's texts; empty texts and the "fixed" discount for a new item.
    Texts startTexts() const;
    // Whether the stored discount is a percentage (older phone saves wrote "percentage").
    bool startsPercent() const;

    qint64 itemType() const { return m_itemType; }
    void setItemType(qint64 type) { m_itemType = type; }
    bool isService() const { return m_itemType == ItemType::service; }

    const UnitChoice& unit() const { return m_unit; }
    // Takes a unit picker's result; false when it named no primary unit (the item keeps none).
    bool applyUnitResult(const QVariantMap& result);
    QString unitSummary() const;

    const std::optional<QString>& categoryId() const { return m_categoryId; }
    void pickCategory(std::optional<QString> id) { m_categoryId = std::move(id); }
    // Asks the category holder to add `name`; the new category is chosen once the list has it.
    void addCategory(const QString& name);
    const std::optional<QString>& taxGroupId() const { return m_taxGroupId; }
    void pickTaxGroup(std::optional<QString> id) { m_taxGroupId = std::move(id); }
    const std::optional<QString>& warehouseId() const { return m_warehouseId; }
    void pickWarehouse(std::optional<QString> id) { m_warehouseId = std::move(id); }
    // The only warehouse of the company, else its default one (a failed read is logged).
    void pickStartWarehouse();
    const QDateTime& asOf() const { return m_asOf; }
    void setAsOf(const QDateTime& at) { m_asOf = at; }

    bool mayCreateBatch() const { return m_mayCreateBatch; }
    bool mayEditBatch() const { return m_mayEditBatch; }
    bool mayDeleteBatch() const { return m_mayDeleteBatch; }
    // A product's batch section is shown to a user who may do anything with batches.
    bool showsBatches() const;
    // Whether a batch row of `rowWarehouse` is shown under the form's warehouse (rows of no
    // warehouse, or while the form has none, always are).
    bool showsBatchOf(const std::optional<QString>& rowWarehouse) const;
    bool batchesLoaded() const { return m_batchesLoaded; }
    bool batchesFailed() const { return m_batchesFailed; }

    // Asks the holders for their lists (the faces hide a list first: a holder may answer at once).
    void requestCategories();
    void requestTaxGroups();
    void requestWarehouses();
    // The lists as their holders have them now (the chosen category stays offered while a
    // search or a filtered list lacks it); the warehouses also settle the form's warehouse.
    Choices categories();
    Choices taxGroups() const;
    Warehouses warehouses();
    // The offered tax group a typed rate ("5", "5%") stands for, by its index in taxGroups(); -1
    // for none.
    int taxGroupForTypedRate(const QString& text) const;

    // Reads an edit's stored stock, batches and wholesale slabs; takes the opening stock's date,
    // price and warehouse. A failed read of the batches leaves the form unable to replace them.
    Stored loadStored();

    // The form's input: the typed texts, slabs and batch rows with what the form holds.
    ItemFormState state(const Texts& typed, std::vector<ItemFormWholesaleInput> wholesale, std::vector<ItemFormBatchInput> batches) const;
    // The right a save needs: "edit_item" or "add_item".
    QString saveRight() const;
    // Hands the checked input to the item holder (a new item, or the changes to the stored one).
    void submit(const ItemFormState& state);

private:
    ItemHolders m_h;
    std::optional<ItemWithRelational> m_existing;
    QString m_screen;
    qint64 m_itemType = code(ItemType::product);
    UnitChoice m_unit;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_pendingCategory;
    std::optional<QString> m_taxGroupId;
    std::optional<QString> m_warehouseId;
    QDateTime m_asOf;
    bool m_mayCreateBatch = false;
    bool m_mayEditBatch = false;
    bool m_mayDeleteBatch = false;
    bool m_batchesLoaded = true;
    bool m_batchesFailed = false;
    std::vector<ItemWholesalePriceModel> m_storedWholesale;
    std::optional<StockTransactionWithRelational> m_opening;
};
