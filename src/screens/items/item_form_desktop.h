#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_edit_form.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/item_form_fields.h"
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

    bool isEdit() const { return m_form.isEdit(); }
    // Runs the checks and, when they pass, hands the item to the holder. False when a check failed.
    bool save();
    // The values the save hands over (no checks).
    ItemForm buildForm() const;
    // The form's input as typed, with its checks.
    ItemFormState state() const;
    // The first failed batch check, or none.
    std::optional<QString> batchError() const;
    qint64 itemType() const { return m_form.itemType(); }
    void setItemType(qint64 type);
    void applyUnitResult(const QVariantMap& result);
    const UnitChoice& unitChoice() const { return m_form.unit(); }
    QString unitSummary() const;
    bool batchesLoaded() const { return m_form.batchesLoaded(); }
    ItemBatchRow* addBatchRow(std::optional<BatchModel> stored = std::nullopt);
    void addWholesaleRow(const QString& qty = {}, const QString& price = {}, std::optional<QString> id = std::nullopt);
    void selectWarehouse(const QString& id);
    QCoro::Task<void> openUnitDialog();
    void selectCategory(const QString& id) { m_form.pickCategory(id); }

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
    void onItemState();
    void loadStored();
    QCoro::Task<void> openAddCategory(QString name);
    void onCodeChanged(const QString& text);

    ItemEditForm m_form;
    std::function<void()> m_onUpdated;
    ItemFormFields m_f;
    QString m_categorySearch;
    bool m_typedByHand = false;
    QPointer<ModalOverlay> m_progress;

    QPushButton* m_unitButton;
    QLabel* m_unitSummary;
    QPushButton* m_assign;
    IdPickList* m_category;
    IdPickList* m_taxGroup;
    QVBoxLayout* m_wholesaleRows;
    IdPickList* m_warehouse;
    CommonTextField* m_warehouseFixed;
    QLabel* m_warehouseStatus;
    QVBoxLayout* m_batchRows;
    QLabel* m_noBatches;
    QPushButton* m_addBatch;
};
