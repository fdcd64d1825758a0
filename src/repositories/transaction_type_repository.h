#pragma once

#include "db/app_database.h"
#include "models/transaction_model.h"

#include <memory>
#include <optional>
#include <vector>

struct TransactionType;

// Data access of `transaction_types`, the reference rows that say what a ledger transaction
// records (by module code). Database errors propagate.
class TransactionTypeRepository {
public:
    explicit TransactionTypeRepository(std::shared_ptr<AppDatabase> database);

    static TransactionTypeModel map(const TransactionType& row);

    // The first live type of the module code of (module, document kind); none, without a query,
    // for a pair outside the code table.
    std::optional<TransactionTypeModel> getTransactionType(qint64 documentKind, const QString& module = QStringLiteral("purchase"));
    // The first live transaction type of the module code; none without one.
    std::optional<TransactionTypeModel> getByModuleType(ModuleType moduleType);
    // The module code of the transaction type with this id, deleted or not; none when no row has it.
    std::optional<ModuleType> moduleTypeOf(const QString& id);
    std::vector<QString> listIdsByModuleTypes(const std::vector<ModuleType>& moduleTypes);
    void insert(const TransactionTypeModel& model);
    // Update by id marking the row synced; insert (not synced) when missing. Throws
    // std::invalid_argument without id.
    void upsert(const TransactionTypeModel& model);

private:
    std::shared_ptr<AppDatabase> m_db;
};
