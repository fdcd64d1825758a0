#pragma once

#include "cubit/cubit.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class WarehouseRepository;
struct StagedRecord;

struct WarehouseInitial {
    bool operator==(const WarehouseInitial&) const = default;
};
struct WarehouseLoading {
    bool operator==(const WarehouseLoading&) const = default;
};
struct WarehouseLoaded {
    std::vector<WarehouseModel> warehouses;
    // By value over every field of every warehouse (the model has no comparison of its own).
    bool operator==(const WarehouseLoaded& other) const
    {
        return std::equal(warehouses.begin(), warehouses.end(), other.warehouses.begin(), other.warehouses.end(),
                          [](const WarehouseModel& a, const WarehouseModel& b) {
                              return a.toJson() == b.toJson() && a.isSynced == b.isSynced && a.hasConflict == b.hasConflict;
                          });
    }
};
struct WarehouseSuccess {
    bool operator==(const WarehouseSuccess&) const = default;
};
struct WarehouseFailure {
    QString message;
    bool operator==(const WarehouseFailure&) const = default;
};
using WarehouseState = std::variant<WarehouseInitial, WarehouseLoading, WarehouseLoaded, WarehouseSuccess, WarehouseFailure>;

// What the warehouse dialog hands over for a new warehouse.
struct WarehouseForm {
    QString name;
    qint64 type = 1; // 1 Main Godown ... 6 Others
    std::optional<QString> phoneNo;
    std::optional<QString> emailId;
    std::optional<QString> address;
    bool isDefault = false;
};

// The warehouses (godowns) of the current company; at most one is the default. Each change writes
// the warehouse, the previous default's cleared flag, the activity-log row and the sync-queue rows
// in one transaction and sends after the commit. Never throws.
class WarehouseCubit : public Cubit<WarehouseState>, public std::enable_shared_from_this<WarehouseCubit> {
public:
    WarehouseCubit(std::shared_ptr<WarehouseRepository> repository, std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> getWarehouses();
    void searchWarehouses(const QString& text);
    QCoro::Task<void> addWarehouse(WarehouseForm form);
    QCoro::Task<void> updateWarehouse(WarehouseModel warehouse);
    QCoro::Task<void> softDeleteWarehouse(QString warehouseId);

    // "Main Godown", ... "Others"; "Unknown" for any other code.
    static QString typeName(qint64 type);
    // The company's warehouses as stored, read here on the window's thread; throws what the
    // database throws.
    std::vector<WarehouseModel> companyWarehouses(const QString& companyId) const;

private:
    StagedRecord stage(const WarehouseModel& warehouse);
    void clearPreviousDefault(const QString& companyId, const std::optional<QString>& keepId, std::vector<StagedRecord>& staged);
    // The session's company; none with the failure published.
    std::optional<QString> sessionCompany();
    // Runs one write (`write` writes it in one transaction and stages its records), then sends
    // them and publishes success. What it throws is logged under `step` and published.
    QCoro::Task<void> runWrite(QString step, std::function<void(std::vector<StagedRecord>&)> write);

    const std::shared_ptr<WarehouseRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    std::vector<WarehouseModel> m_loaded;
    bool m_busy = false;
};
