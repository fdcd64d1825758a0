#pragma once

#include "cubit/item/item_cubit.h"
#include "models/batch_model.h"
#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// The unit choice of an item: primary unit, optional secondary unit and a stored or typed rate.
struct UnitChoice {
    std::optional<QString> primaryUnitId;
    std::optional<QString> secondaryUnitId;
    std::optional<QString> conversionId;
    std::optional<double> rate;
    std::optional<QString> primaryUnitName;
    std::optional<QString> secondaryUnitName;
};

// One batch row of an item form as typed.
struct ItemFormBatchInput {
    std::optional<BatchModel> stored; // the stored batch the row shows; none for a new row
    std::optional<QString> warehouseId; // a stored row's own warehouse
    QString number;
    QString quantity;
    QString mrp;
    QString cost;
    QString selling;
    QString notes;
    std::optional<QDateTime> mfg;
    std::optional<QDateTime> expiry;

    // Which amount of the row a failed check is about.
    enum class Part { none, number, quantity, mfg, expiry, mrp, cost, selling };
};

// One wholesale slab row as typed; `id` names a stored slab.
struct ItemFormWholesaleInput {
    QString qty;
    QString price;
    std::optional<QString> id;
};

// The input of the item form as the user typed it, the same for the desktop and the phone forms,
// with the form's checks and the values its save hands to the item holder. The forms keep only
// widgets; every rule about what may be saved and how it is stored lives here.
struct ItemFormState {
    // The number fields of the form that carry a check of their own.
    enum class Field { name, salePrice, purchasePrice, discount, openingStock, lowStock, pricePerUnit };
    // The batch checks of the desktop form start with the dates, the phone form's with the quantity.
    enum class BatchOrder { datesFirst, quantityFirst };

    bool edit = false;
    qint64 itemType = ::code(ItemType::product);
    QString name;
    QString code;
    QString hsn;
    QString description;
    QString salePrice;
    QString purchasePrice;
    QString discount;
    QString discountType = QStringLiteral("fixed");
    QString openingStock;
    QString lowStock;
    QString pricePerUnit;
    QDateTime asOf;
    UnitChoice unit;
    std::optional<QString> categoryId;
    std::optional<QString> taxGroupId;
    std::optional<QString> warehouseId;
    std::vector<ItemFormWholesaleInput> wholesale;
    std::vector<ItemFormBatchInput> batches;
    // An edited item's stored batches are in `batches` (false until they were read, and after a
    // failed read).
    bool batchesLoaded = true;

    bool isService() const { return itemType == ItemType::service; }

    // The checks of single fields ("Enter a valid number" and the like), none when the text passes.
    static std::optional<QString> requiredName(const QString& text);
    static std::optional<QString> requiredSalePrice(const QString& text);
    // Blank passes; text that is not a number does not.
    static std::optional<QString> optionalNumber(const QString& text);
    // A wholesale field: blank gives "Required".
    static std::optional<QString> requiredNumber(const QString& text);

    // The check of one field as the form holds it now; fields a service hides are not checked.
    std::optional<QString> fieldError(Field field) const;
    // Every field that fails, with its message, in form order (wholesale rows included: index
    // and whether the quantity or the price failed).
    struct FieldFailure {
        std::optional<Field> field;
        int wholesaleRow = -1;
        bool wholesaleQty = false;
        QString message;
    };
    std::vector<FieldFailure> fieldFailures() const;

    // The first failed check of a batch row with a batch number (rows without one are left
    // out), with the part it is about; none when the row passes.
    static std::optional<std::pair<QString, ItemFormBatchInput::Part>> checkBatch(const ItemFormBatchInput& row, BatchOrder order);
    // The first failure over every batch row (hidden ones too), with the row's index.
    struct BatchFailure {
        int row = -1;
        ItemFormBatchInput::Part part = ItemFormBatchInput::Part::none;
        QString message;
    };
    std::optional<BatchFailure> batchFailure(BatchOrder order) const;

    // What stops a save whose fields and batches pass: an edit whose stored batches are not
    // read (a save would replace them), stock or batches without a warehouse. None when it may go.
    std::optional<QString> saveRefusal(bool requireStoredBatches) const;

    // The values the save hands to the item holder. A service hands over no stock, batches or
    // wholesale slabs, whatever its hidden sections still hold; the discount type is stored as
    // "fixed" or "percent".
    ItemForm build() const;
    static BatchModel batchModel(const ItemFormBatchInput& row, const std::optional<QString>& newRowWarehouse);
    static QString storedDiscountType(const QString& typed);

    // "1 Box = 12.0 Pieces", the primary unit's name alone, or empty without a unit.
    QString unitSummary() const;
    // Takes a unit picker's result; false when it named no primary unit (the picker's "Delete"):
    // the item then keeps no unit.
    bool applyUnitResult(const QVariantMap& result);

    // The 12 random digits of "Assign Code".
    static QString randomCode();
};
