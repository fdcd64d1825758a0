#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/items_support.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class AppBarSaveButton;
class CommonDatePickerField;
class CommonTextField;
class InternalPageAppBar;
class ItemBatchRow;
class ModalOverlay;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct MobileIdPickLabels {
    std::shared_ptr<std::map<QString, QString>> m_idLabels = std::make_shared<std::map<QString, QString>>();
};
// A phone pick list over ids shown by their labels.
class MobileIdPickList : private MobileIdPickLabels, public CustomSearchableDropdownMobile<QString> {
public:
    struct Entry {
        QString id;
        QString label;
    };
    MobileIdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged, QWidget* parent = nullptr);
    void setEntries(const std::vector<Entry>& entries, std::optional<QString> selected);
};

// The phone item form, a full page: creates a product or service, or changes a stored one. Its
// checks and the values it saves are the item form state's, shared with the desktop form; the
// item holder stores everything in one transaction. The page closes with true after ItemSaved
// and stays open with all input after ItemSaveError. An edit is saved only once the stored
// batches have been read (a save replaces them).
class ItemFormMobile : public QWidget {
    Q_OBJECT
public:
    ItemFormMobile(ItemHolders holders, std::optional<ItemWithRelational> existing = std::nullopt,
                   std::optional<UnitConversationWithUnit> conversion = std::nullopt, QWidget* parent = nullptr);
    ~ItemFormMobile() override;

    // Pushes the form as a page over `context`; true when it closed after a save.
    static QCoro::Task<bool> open(QWidget* context, ItemHolders holders, std::optional<ItemWithRelational> existing = std::nullopt,
                                  std::optional<UnitConversationWithUnit> conversion = std::nullopt);

    bool isEdit() const { return m_existing.has_value(); }
    // Runs the checks and, when they pass, hands the item to the holder. False when a check failed.
    bool save();
    ItemFormState state() const;
    bool batchesLoaded() const { return m_batchesLoaded; }
    bool batchesLoadFailed() const { return m_batchesFailed; }
    bool saveEnabled() const;

    // A code read by a barcode scanner: non-empty text becomes the item code.
    void applyScannedCode(const QString& code);
    // The scanner could not read a code.
    void scanFailed();

    void setItemType(qint64 type);
    void applyUnitResult(const QVariantMap& result);
    QString unitSummary() const { return state().unitSummary(); }
    ItemBatchRow* addBatchRow(std::optional<BatchModel> stored = std::nullopt);
    void addWholesaleRow(const QString& price = {}, const QString& qty = {}, std::optional<QString> id = std::nullopt);
    void selectWarehouse(const std::optional<QString>& id);
    void selectCategory(const std::optional<QString>& id);
    void selectTaxGroup(const std::optional<QString>& id);
    void setDiscountType(const QString& type);
    const std::optional<QString>& warehouseId() const { return m_warehouseId; }
    QCoro::Task<void> openUnitPage();
    // The scan sheet (camera, or a typed or USB-scanned code); a code read fills the item code.
    QCoro::Task<void> scanWithSheet();

signals:
    // "Scan code" was pressed: the scanner answers with applyScannedCode or scanFailed.
    void scanRequested();

private:
    struct WholesaleRow {
        QWidget* box;
        CommonTextField* price;
        CommonTextField* qty;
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
    void renderCode();
    void renderSave();
    void loadStored();
    void onItemState();

    ItemHolders m_h;
    std::optional<ItemWithRelational> m_existing;
    qint64 m_itemType = 1;
    UnitChoice m_unit;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_taxGroupId;
    std::optional<QString> m_warehouseId;
    QDateTime m_asOf;
    bool m_mayCreateBatch = false;
    bool m_mayEditBatch = false;
    bool m_mayDeleteBatch = false;
    bool m_batchesLoaded = true;
    bool m_batchesFailed = false;
    bool m_saving = false;
    std::vector<ItemWholesalePriceModel> m_storedWholesale;
    std::optional<StockTransactionWithRelational> m_opening;
    std::vector<WholesaleRow> m_wholesale;
    std::vector<ItemBatchRow*> m_batches;
    QPointer<ModalOverlay> m_progress;

    InternalPageAppBar* m_bar;
    AppBarSaveButton* m_saveButton;
    QScrollArea* m_scroll;
    QPushButton* m_product;
    QPushButton* m_service;
    CommonTextField* m_name;
    QPushButton* m_unitButton;
    QLabel* m_unitSummary;
    CommonTextField* m_code;
    QPushButton* m_assign;
    QPushButton* m_scan;
    MobileIdPickList* m_category;
    QLabel* m_categoryStatus;
    CommonTextField* m_hsn;
    CommonTextField* m_description;
    CommonTextField* m_salePrice;
    CommonTextField* m_discount;
    QComboBox* m_discountType;
    CommonTextField* m_purchasePrice;
    MobileIdPickList* m_taxGroup;
    QWidget* m_wholesaleBox;
    QLabel* m_wholesaleTitle;
    QVBoxLayout* m_wholesaleRows;
    QWidget* m_stockSection;
    CommonTextField* m_openingStock;
    CommonDatePickerField* m_asOfField;
    CommonTextField* m_pricePerUnit;
    CommonTextField* m_lowStock;
    MobileIdPickList* m_warehouse;
    CommonTextField* m_warehouseFixed;
    QLabel* m_warehouseStatus;
    QWidget* m_batchSection;
    QLabel* m_noBatches;
    QLabel* m_batchStatus;
    QVBoxLayout* m_batchRows;
    QPushButton* m_addBatch;
};
