#pragma once

#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class CommonTextField;
class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTableWidget;
class WarehouseCubit;

// The add and edit dialog of a warehouse. Closes with true only after the holder published
// WarehouseSuccess; a failure is shown and the dialog stays open with its input.
class WarehouseDialogDesktop : public QWidget {
    Q_OBJECT
public:
    WarehouseDialogDesktop(std::shared_ptr<WarehouseCubit> cubit, std::optional<WarehouseModel> existing, QWidget* parent = nullptr);
    // Runs the checks and hands the warehouse over; false when a check failed.
    bool saveWarehouse();
    static QCoro::Task<bool> show(QWidget* context, std::shared_ptr<WarehouseCubit> cubit, std::optional<WarehouseModel> existing);

private:
    void onState();

    std::shared_ptr<WarehouseCubit> m_cubit;
    std::optional<WarehouseModel> m_existing;
    bool m_sent = false;
    CommonTextField* m_name;
    QComboBox* m_type;
    QLabel* m_typeError;
    CommonTextField* m_location;
    CommonTextField* m_email;
    CommonTextField* m_phone;
    QCheckBox* m_default;
    QLabel* m_failure;
};

// The warehouses of the company: search, add, edit and delete (a warehouse that holds stock or
// is used by documents is refused by the holder and the refusal is shown).
class WarehouseScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseScreenDesktop(QWidget* parent = nullptr);
    std::shared_ptr<WarehouseCubit> cubit() const { return m_cubit; }
    QCoro::Task<void> addWarehouse();
    QCoro::Task<void> editWarehouse(WarehouseModel warehouse);
    QCoro::Task<void> deleteWarehouse(QString id);

private:
    void render();

    std::shared_ptr<WarehouseCubit> m_cubit;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    QLabel* m_error;
};
