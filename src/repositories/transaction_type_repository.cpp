/*
 * Reads and writes the rows that give a ledger transaction its kind, and turns module codes into
 * rows and row ids back into codes. Lookups by code see live rows only, while the one lookup by id
 * reads a single column without a deletion test. A module and document kind are first resolved to
 * a code and then follow the same path as a lookup by code.
 */
#include "repositories/transaction_type_repository.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/transaction_types_columns.h"

using namespace txn_support;

TransactionTypeRepository::TransactionTypeRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

TransactionTypeModel TransactionTypeRepository::map(const TransactionType& r)
{
    return db::namedColumnsOf<TransactionTypeModel>(r);
}

std::optional<TransactionTypeModel> TransactionTypeRepository::getTransactionType(qint64 documentKind, const QString& module)
{
    const auto code = TransactionTypeModel::getModuleTypeId(module, documentKind);
    if (!code)
        return std::nullopt;
    return getByModuleType(*code);
}

std::optional<TransactionTypeModel> TransactionTypeRepository::getByModuleType(ModuleType moduleType)
{
    auto& tt = m_db->transactionTypes();
    // No ordering is given, so with two live rows of one code the database decides which comes
    // back.
    const auto rows = m_db->select(tt).where(tt.moduleType().equals(code(moduleType)) && tt.deletedAt().isNull()).limit(1).get();
    return rows.empty() ? std::nullopt : std::optional(map(rows.front()));
}

std::optional<ModuleType> TransactionTypeRepository::moduleTypeOf(const QString& id)
{
    const auto rows = m_db->customSelect(QStringLiteral("SELECT module_type AS m FROM transaction_types WHERE id = ?"), {db::toSql(id)});
    if (rows.empty())
        return std::nullopt;
    return codeOf<ModuleType>(rows.front().readInt(QStringLiteral("m")));
}

std::vector<QString> TransactionTypeRepository::listIdsByModuleTypes(const std::vector<ModuleType>& moduleTypes)
{
    if (moduleTypes.empty())
        return {};
    std::vector<qint64> codes;
    for (const ModuleType m : moduleTypes)
        codes.push_back(code(m));
    auto& tt = m_db->transactionTypes();
    std::vector<QString> ids;
    for (const auto& r : m_db->select(tt).where(tt.moduleType().isIn(codes) && tt.deletedAt().isNull()).get())
        ids.push_back(r.id);
    return ids;
}

void TransactionTypeRepository::insert(const TransactionTypeModel& model)
{
    auto c = TransactionTypesCompanion::insert(model.name, model.type, code(model.moduleType));
    if (model.id)
        c.id = *model.id;
    c.createdAt = model.createdAt;
    if (model.updatedAt)
        c.updatedAt = model.updatedAt;
    if (model.deletedAt)
        c.deletedAt = model.deletedAt;
    m_db->insert(m_db->transactionTypes(), c);
}

void TransactionTypeRepository::upsert(const TransactionTypeModel& model)
{
    const QString id = requireId(model.id, "TransactionTypeModel");
    auto& tt = m_db->transactionTypes();
    auto c = db::namedColumnsOf<TransactionTypesCompanion>(model);
    // Set after the column copy so that it overrides the model's own flag; the insert fallback
    // builds its own companion from the model and does not carry it.
    c.isSynced = true;
    // The match is by id alone, so a soft-deleted row is updated in place and does not lead to an
    // insert.
    if (m_db->update(tt, c, tt.id().equals(id)) == 0)
        insert(model);
}
