#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_edit_form.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/item_form_fields.h"
#include "screens/items/items_support.h"
#include "screens/items/mobile/mobile_id_pick_list.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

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

    bool isEdit() const { return m_form.isEdit(); }
    // Runs the checks and, when they pass, hands the item to the holder. False when a check failed.
    bool save();
    ItemFormState state() const;
    bool batchesLoaded() const { return m_form.batchesLoaded(); }
    bool batchesLoadFailed() const { return m_form.batchesFailed(); }
    bool saveEnabled() const;

    // A code read by a barcode scanner: non-empty text becomes the item code.
    void applyScannedCode(const QString& code);
    // The scanner could not read a code.
    void scanFailed();

    void setItemType(qint64 type);
    void applyUnitResult(const QVariantMap& result);
    QString unitSummary() const { return m_form.unitSummary(); }
    ItemBatchRow* addBatchRow(std::optional<BatchModel> stored = std::nullopt);
    void addWholesaleRow(const QString& price = {}, const QString& qty = {}, std::optional<QString> id = std::nullopt);
    void selectWarehouse(const std::optional<QString>& id);
    void selectCategory(const std::optional<QString>& id);
    void selectTaxGroup(const std::optional<QString>& id);
    void setDiscountType(const QString& type);
    const std::optional<QString>& warehouseId() const { return m_form.warehouseId(); }
    QCoro::Task<void> openUnitPage();
    // The scan sheet (camera, or a typed or USB-scanned code); a code read fills the item code.
    QCoro::Task<void> scanWithSheet();

signals:
    // "Scan code" was pressed: the scanner answers with applyScannedCode or scanFailed.
    void scanRequested();

private:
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

    ItemEditForm m_form;
    ItemFormFields m_f;
    bool m_saving = false;
    QPointer<ModalOverlay> m_progress;

    InternalPageAppBar* m_bar;
    AppBarSaveButton* m_saveButton;
    QScrollArea* m_scroll;
    QPushButton* m_unitButton;
    QLabel* m_unitSummary;
    QPushButton* m_assign;
    QPushButton* m_scan;
    MobileIdPickList* m_category;
    QLabel* m_categoryStatus;
    MobileIdPickList* m_taxGroup;
    QVBoxLayout* m_wholesaleRows;
    MobileIdPickList* m_warehouse;
    CommonTextField* m_warehouseFixed;
    QLabel* m_warehouseStatus;
    QLabel* m_noBatches;
    QLabel* m_batchStatus;
    QVBoxLayout* m_batchRows;
    QPushButton* m_addBatch;
};
