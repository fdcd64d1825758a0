#pragma once

#include "models/item_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommonDatePickerField;
class CommonTextField;
class IdPickList;
class QLabel;
class QPushButton;
class StockTransactionCubit;
class WarehouseCubit;
struct BatchModel;
struct UnitModel;

// What opens the adjustment form: the item and, for a stored adjustment, its values.
struct AdjustStockData {
    ItemModel item;
    std::optional<QString> id; // a stored adjustment: edit mode
    QString type = QStringLiteral("in");
    QString warehouse;
    std::optional<QDateTime> transactionDate;
    QString unit;
    std::optional<double> quantity;
    std::optional<double> pricePerUnit;
    QString adjustDetail;
    std::optional<QString> batchId;
};

// The stock adjustment form: direction, warehouse, batch, date, quantity, unit and price of one
// manual stock change, or the change or deletion of a stored one. It writes nothing itself: the
// movement holder stores it; the dialog closes only after StockTransactionSuccess and shows a
// failure while staying open.
class AdjustStockForm : public QWidget {
    Q_OBJECT
public:
    AdjustStockForm(AdjustStockData data, std::shared_ptr<WarehouseCubit> warehouses, std::shared_ptr<StockTransactionCubit> movements,
                        std::function<void()> onSaved, QWidget* parent = nullptr);
    ~AdjustStockForm() override;

    // Checks and hands the adjustment over; false when a check failed or nothing was sent.
    bool submit();
    void setType(const QString& type);
    void chooseBatch(const QString& id);
    void chooseWarehouse(const QString& id);
    QString warehouse() const { return m_warehouse; }
    QString unit() const { return m_unit; }
    const std::vector<BatchModel>& batches() const;
    // 12.0 -> "12", 2.5 -> "2.5".
    static QString fmtQty(double value);

private:
    void render();
    void renderWarehouses();
    QCoro::Task<void> confirmDelete();
    void onState();

    AdjustStockData m_d;
    std::shared_ptr<WarehouseCubit> m_warehouses;
    std::shared_ptr<StockTransactionCubit> m_movements;
    std::function<void()> m_onSaved;
    QString m_type;
    QString m_warehouse;
    QDateTime m_date;
    QString m_unit;
    std::unique_ptr<std::vector<BatchModel>> m_batches;
    std::vector<UnitModel>* m_unitsPtr = nullptr;
    std::unique_ptr<std::vector<UnitModel>> m_units;
    std::optional<QString> m_batchId;
    bool m_warehouseAuto = false;
    bool m_unitAuto = false;
    bool m_sent = false;

    QPushButton* m_in;
    QPushButton* m_out;
    IdPickList* m_warehousePick;
    QLabel* m_warehouseStatus;
    IdPickList* m_batchPick;
    CommonDatePickerField* m_dateField;
    CommonTextField* m_quantity;
    IdPickList* m_unitPick;
    CommonTextField* m_unitFixed;
    CommonTextField* m_price;
    CommonTextField* m_detail;
};

// The "Adjust Stock" dialog, 700 wide, holding the form.
class AdjustStockDesktop {
public:
    static QCoro::Task<void> show(QWidget* context, AdjustStockData data, std::shared_ptr<WarehouseCubit> warehouses,
                                  std::shared_ptr<StockTransactionCubit> movements, std::function<void()> onSaved);
};
