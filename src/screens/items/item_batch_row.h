#pragma once

#include "models/batch_model.h"
#include "cubit/item/item_form_state.h"

#include <QWidget>

#include <functional>
#include <optional>

class CommonDatePickerField;
class CommonTextField;
class QComboBox;
class QToolButton;

// One batch row of the item forms: number (with "Auto"), dates, quick expiry, quantity, prices
// and notes. A stored row keeps its id and warehouse.
class ItemBatchRow : public QWidget {
    Q_OBJECT
public:
    // `wide` lays the row out on two lines (desktop), `narrow` in two columns (phone).
    enum class Layout { wide, narrow };
    ItemBatchRow(std::optional<BatchModel> stored, bool editable, bool removable, std::function<void(ItemBatchRow*)> onRemove,
                 QWidget* parent = nullptr, Layout layout = Layout::wide);

    QString batchNumber() const;
    // The row as typed.
    ItemFormBatchInput input() const;
    // The first failed check of a row with a batch number, or none.
    std::optional<QString> check() const;
    // The batch to store (the holder fills in company and item).
    BatchModel toBatch(const std::optional<QString>& newRowWarehouse) const;
    const std::optional<QString>& storedId() const { return m_storedId; }
    const std::optional<QString>& warehouseId() const { return m_warehouseId; }
    void setWarehouseId(std::optional<QString> id) { m_warehouseId = std::move(id); }

    CommonTextField* numberField() const { return m_number; }
    CommonTextField* quantityField() const { return m_quantity; }
    CommonTextField* mrpField() const { return m_mrp; }
    CommonTextField* costField() const { return m_cost; }
    CommonTextField* sellingField() const { return m_selling; }
    // The text field of a part of the row (none for the dates).
    CommonTextField* fieldFor(ItemFormBatchInput::Part part) const;
    void setDates(std::optional<QDateTime> mfg, std::optional<QDateTime> expiry);

private:
    std::optional<BatchModel> m_original;
    std::optional<QString> m_storedId;
    std::optional<QString> m_warehouseId;
    std::optional<QDateTime> m_mfg;
    std::optional<QDateTime> m_expiry;
    bool m_editable;
    CommonTextField* m_number;
    CommonTextField* m_quantity;
    CommonTextField* m_mrp;
    CommonTextField* m_cost;
    CommonTextField* m_selling;
    CommonTextField* m_notes;
    CommonDatePickerField* m_mfgField;
    CommonDatePickerField* m_expiryField;
    QComboBox* m_quick;
    QToolButton* m_auto = nullptr;
};
