#pragma once

#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CommonDatePickerField;
class CommonTextField;
class IdPickList;
class ItemCubit;
class QLabel;
class QPushButton;
class QTableWidget;
class StockInternalTransferCubit;
class WarehouseCubit;

// Picks quantities from an item's batches (never more than a batch holds). Completes with the
// batches whose picked quantity is above 0, each carrying the picked quantity; none on cancel.
class TransferBatchDialog : public QWidget {
    Q_OBJECT
public:
    TransferBatchDialog(std::vector<BatchModel> batches, std::vector<BatchModel> picked, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<std::vector<BatchModel>>> show(QWidget* context, std::vector<BatchModel> batches,
                                                                   std::vector<BatchModel> picked);
    std::vector<BatchModel> picks() const;
    void setPicked(int row, double quantity);

private:
    std::vector<BatchModel> m_batches;
    std::vector<class QDoubleSpinBox*> m_spins;
    QPushButton* m_confirm;
};

// Moves stock of several items from one warehouse to another: date, warehouses, pending rows
// with quantities and batches, and the save that hands the rows to the transfer holder. After
// a successful transfer the page is replaced by the transfer history.
class StockTransferScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit StockTransferScreenDesktop(std::optional<int> menuIndex = std::nullopt, QWidget* parent = nullptr);

    const std::vector<TransferItem>& rows() const { return m_rows; }
    void chooseFrom(const QString& id);
    void chooseTo(const QString& id);
    QCoro::Task<void> chooseItem(std::optional<QString> itemId);
    void setQuantityText(const QString& text);
    void setPickedBatches(std::vector<BatchModel> picks);
    bool addItem();
    void removeItem(int index);
    bool save();
    double available() const { return m_available; }
    const std::vector<BatchModel>& availableBatches() const { return m_batches; }
    static std::vector<BatchModel> mergeBatches(const std::vector<BatchModel>& existing, const std::vector<BatchModel>& picks);

private:
    void render();
    void renderWarehouses();
    void renderItems();
    void renderRows();
    void onTransferState();
    QCoro::Task<void> openBatchSelection();
    double pickedTotal() const;
    std::optional<WarehouseModel> warehouse(const QString& id) const;

    std::optional<int> m_menuIndex;
    std::shared_ptr<WarehouseCubit> m_warehouses;
    std::shared_ptr<ItemCubit> m_items;
    std::shared_ptr<StockInternalTransferCubit> m_transfer;
    std::optional<ItemWithRelational> m_item;
    std::optional<QString> m_from;
    std::optional<QString> m_to;
    double m_available = 0;
    std::vector<BatchModel> m_batches;
    std::vector<BatchModel> m_picked;
    std::vector<TransferItem> m_rows;
    bool m_saving = false;

    CommonDatePickerField* m_date;
    IdPickList* m_fromPick;
    IdPickList* m_toPick;
    QLabel* m_warehouseStatus;
    IdPickList* m_itemPick;
    CommonTextField* m_quantity;
    QLabel* m_availableLabel;
    QPushButton* m_batchButton;
    QTableWidget* m_table;
};
