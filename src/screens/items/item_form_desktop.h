#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/items_support.h"
#include "screens/items/unit_selection_screen_desktop.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class CommonDatePickerField;
class CommonTextField;
class ItemBatchRow;
class ModalOverlay;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The desktop item form: creates a product or service, or changes a stored one, with unit,
// category, prices, tax group, wholesale prices, opening stock and batches. The item holder
// stores everything in one transaction; the form closes its panel with true after ItemSaved and
// stays open with its values after ItemSaveError (the failure is shown).
class ItemFormDesktop : public QWidget {
    Q_OBJECT
public:
    // `existing` and `conversion` set the form to edit that item.
    ItemFormDesktop(ItemHolders holders, std::optional<ItemWithRelational> existing = std::nullopt,
                    std::optional<UnitConversationWithUnit> conversion = std::nullopt, std::function<void()> onUpdated = {},
                    QWidget* parent = nullptr);
    ~ItemFormDesktop() override;

    bool isEdit() const { return m_existing.has_value(); }
    // Runs the checks and, when they pass, hands the item to the holder. False when a check failed.
    bool save();
    // The values the save hands over (no checks).
    ItemForm buildForm() const;
    // The form's input as typed, with its checks.
    ItemFormState state() const;
    // The first failed batch check, or none.
    std::optional<QString> batchError() const;
    qint64 itemType() const { return m_itemType; }
    void setItemType(qint64 type);
    void applyUnitResult(const QVariantMap& result);
    const UnitChoice& unitChoice() const { return m_unit; }
    QString unitSummary() const;
    bool batchesLoaded() const { return m_batchesLoaded; }
    ItemBatchRow* addBatchRow(std::optional<BatchModel> stored = std::nullopt);
    void addWholesaleRow(const QString& qty = {}, const QString& price = {}, std::optional<QString> id = std::nullopt);
    void selectWarehouse(const QString& id);
    QCoro::Task<void> openUnitDialog();
    void selectCategory(const QString& id) { m_categoryId = id; }

private:
    struct WholesaleRow {
        QWidget* box;
        CommonTextField* qty;
        CommonTextField* price;
        std::optional<QString> id;
    };
    QWidget* buildBasic();
    QWidget* buildPricing();
    QWidget* buildStock();
    QWidget* buildBatches();
    void renderCategories();
    void renderTaxGroups();
    void renderWarehouses();
    void renderBatchRows();
    void renderType();
    void onItemState();
    void loadStored();
    QCoro::Task<void> openAddCategory(QString name);
    void onCodeChanged(const QString& text);

    ItemHolders m_h;
    std::optional<ItemWithRelational> m_existing;
    std::function<void()> m_onUpdated;
    qint64 m_itemType = 1;
    UnitChoice m_unit;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_taxGroupId;
    std::optional<QString> m_warehouseId;
    std::optional<QString> m_pendingCategory;
    QString m_categorySearch;
    QDateTime m_asOf;
    bool m_typedByHand = false;
    bool m_mayCreateBatch = false;
    bool m_mayEditBatch = false;
    bool m_mayDeleteBatch = false;
    bool m_batchesLoaded = true;
    std::vector<ItemWholesalePriceModel> m_storedWholesale;
    std::optional<StockTransactionWithRelational> m_opening;
    std::vector<WholesaleRow> m_wholesale;
    std::vector<ItemBatchRow*> m_batches;
    QPointer<ModalOverlay> m_progress;

    QPushButton* m_product;
    QPushButton* m_service;
    CommonTextField* m_name;
    QPushButton* m_unitButton;
    QLabel* m_unitSummary;
    CommonTextField* m_code;
    QPushButton* m_assign;
    IdPickList* m_category;
    CommonTextField* m_hsn;
    CommonTextField* m_description;
    CommonTextField* m_salePrice;
    CommonTextField* m_purchasePrice;
    CommonTextField* m_discount;
    QComboBox* m_discountType;
    IdPickList* m_taxGroup;
    QWidget* m_wholesaleBox;
    QVBoxLayout* m_wholesaleRows;
    QLabel* m_wholesaleTitle;
    QWidget* m_stockSection;
    IdPickList* m_warehouse;
    CommonTextField* m_warehouseFixed;
    QLabel* m_warehouseStatus;
    CommonTextField* m_opening_;
    CommonDatePickerField* m_asOfField;
    CommonTextField* m_lowStock;
    CommonTextField* m_pricePerUnit;
    QWidget* m_batchSection;
    QVBoxLayout* m_batchRows;
    QLabel* m_noBatches;
    QPushButton* m_addBatch;
};
