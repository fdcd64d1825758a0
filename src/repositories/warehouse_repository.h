#pragma once

#include "sync/sync_outbox.h"

#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
struct Warehouse;

// The `warehouses` table. Database errors reach the caller as db::DatabaseException.
class WarehouseRepository {
public:
    explicit WarehouseRepository(AppDatabase& database);

    static WarehouseModel fromRow(const Warehouse& row);

    std::vector<WarehouseModel> getWarehousesByCompany(const QString& companyId);
    void insertWarehouse(const WarehouseModel& warehouse);
    // Update by id keeping the larger version (every column from the model), else insert.
    void upsertWarehouse(const WarehouseModel& warehouse);
    // By id, soft-deleted or not (documents name the warehouse they used).
    std::optional<WarehouseModel> getWarehouseById(const QString& id);
    // Rewrites name, type, contacts, default flag, sync flag and updated_at from the model.
    void updateWarehouse(const WarehouseModel& warehouse);
    std::optional<WarehouseModel> getDefaultWarehouse(const QString& companyId);
    // Clears the default flag of the company's live warehouses (nothing else changes).
    void unsetDefaultWarehouse(const QString& companyId);
    void softDeleteWarehouse(const QString& id);
    // Whether anything still stands in the warehouse: stock, batches with quantity, stock
    // movements, transfers or bills.
    bool isInUse(const QString& id);

    void markWarehouseSynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);
    // Call inside the transaction that writes the warehouse: queues it with its next version for
    // "/warehouses/sync" and returns the send to run after the commit (SyncOutbox::sendStaged);
    // the answer sets its version or its conflict mark. Throws on database failures.
    StagedRecord stageWarehouseSync(WarehouseModel warehouse);

private:
    AppDatabase& m_db;
};
