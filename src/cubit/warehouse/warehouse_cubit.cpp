#include "cubit/warehouse/warehouse_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/warehouse_repository.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

using holder_support::errorText;

} // namespace

WarehouseCubit::WarehouseCubit(std::shared_ptr<WarehouseRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit<WarehouseState>(WarehouseInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QString WarehouseCubit::typeName(qint64 type)
{
    switch (codeOf<WarehouseType>(type)) {
    case WarehouseType::mainGodown: return loc("warehouseTypeMainGodown");
    case WarehouseType::retailStore: return loc("warehouseTypeRetailStore");
    case WarehouseType::wholesaleStore: return loc("warehouseTypeWholesaleStore");
    case WarehouseType::distributor: return loc("warehouseTypeDistributor");
    case WarehouseType::assemblyPlant: return loc("warehouseTypeAssemblyPlant");
    case WarehouseType::others: return loc("warehouseTypeOthers");
    default: return loc("docListUnknown");
    }
}

StagedRecord WarehouseCubit::stage(const WarehouseModel& warehouse)
{
    return m_repository->stageWarehouseSync(warehouse);
}

void WarehouseCubit::clearPreviousDefault(const QString& companyId, const std::optional<QString>& keepId,
                                          std::vector<StagedRecord>& staged)
{
    const auto previous = m_repository->getDefaultWarehouse(companyId);
    m_repository->unsetDefaultWarehouse(companyId);
    if (previous && previous->id != keepId) {
        WarehouseModel copy = *previous;
        copy.isDefault = false;
        copy.isSynced = false;
        copy.updatedAt = QDateTime::currentDateTime();
        m_repository->updateWarehouse(copy);
        staged.push_back(stage(copy));
    }
}

QCoro::Task<void> WarehouseCubit::getWarehouses()
{
    auto keep = weak_from_this().lock();
    emitState(WarehouseLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(WarehouseFailure{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        m_loaded = m_repository->getWarehousesByCompany(*company);
        emitState(WarehouseLoaded{m_loaded}, true);
    } catch (const std::exception& e) {
        emitState(WarehouseFailure{errorText(e)}, true);
    }
}

void WarehouseCubit::searchWarehouses(const QString& text)
{
    if (!std::holds_alternative<WarehouseLoaded>(state()))
        return;
    const QString q = text.trimmed().toLower();
    std::vector<WarehouseModel> out;
    for (const auto& w : m_loaded)
        if (q.isEmpty() || w.name.toLower().contains(q) || w.phoneNo.value_or(QString()).toLower().contains(q)
            || w.address.value_or(QString()).toLower().contains(q))
            out.push_back(w);
    emitState(WarehouseLoaded{std::move(out)}, true);
}

std::optional<QString> WarehouseCubit::sessionCompany()
{
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(WarehouseFailure{QStringLiteral("No company ID in session")}, true);
        return std::nullopt;
    }
    return company;
}

QCoro::Task<void> WarehouseCubit::runWrite(QString step, std::function<void(std::vector<StagedRecord>&)> write)
{
    std::vector<StagedRecord> staged;
    try {
        write(staged);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Warehouse] WarehouseCubit %1 catch ").arg(step) + errorText(e));
        emitState(WarehouseFailure{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(WarehouseSuccess{}, true);
}

QCoro::Task<void> WarehouseCubit::addWarehouse(WarehouseForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(WarehouseLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] WarehouseCubit addWarehouse try"));
    const auto company = sessionCompany();
    if (!company)
        co_return;
    const std::function<void(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        if (form.name.trimmed().isEmpty())
            throw std::invalid_argument("The warehouse name is required");
        const QDateTime now = QDateTime::currentDateTime();
        WarehouseModel w;
        w.id = db::newUuidV4();
        w.companyId = *company;
        w.name = form.name.trimmed();
        w.type = form.type;
        w.phoneNo = holder_support::nonEmpty(form.phoneNo);
        w.emailId = holder_support::nonEmpty(form.emailId);
        w.address = holder_support::nonEmpty(form.address);
        w.isDefault = form.isDefault;
        w.isSynced = false;
        w.version = 1;
        w.hasConflict = false;
        w.createdAt = now;
        w.updatedAt = now;
        m_database->transaction([&] {
            if (form.isDefault)
                clearPreviousDefault(*company, std::nullopt, staged);
            m_repository->insertWarehouse(w);
            staged.push_back(stage(w));
            ActivityLogger::log(QStringLiteral("create"), w.id, QStringLiteral("warehouse"), w.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[Warehouse] WarehouseCubit addWarehouse success"));
    };
    auto writing = runWrite(QStringLiteral("addWarehouse"), write);
    co_await std::move(writing);
}

QCoro::Task<void> WarehouseCubit::updateWarehouse(WarehouseModel warehouse)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(WarehouseLoading{}, true);
    const auto company = sessionCompany();
    if (!company)
        co_return;
    const std::function<void(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        warehouse.name = warehouse.name.trimmed();
        if (warehouse.name.isEmpty())
            throw std::invalid_argument("The warehouse name is required");
        const auto stored = m_repository->getWarehouseById(warehouse.id);
        if (!stored || stored->deletedAt || stored->companyId != *company)
            throw std::runtime_error("Warehouse not found");
        warehouse.companyId = stored->companyId;
        warehouse.createdAt = stored->createdAt;
        warehouse.updatedAt = QDateTime::currentDateTime();
        warehouse.isSynced = false;
        m_database->transaction([&] {
            if (warehouse.isDefault)
                clearPreviousDefault(*company, warehouse.id, staged);
            m_repository->updateWarehouse(warehouse);
            staged.push_back(stage(warehouse));
            ActivityLogger::log(QStringLiteral("update"), warehouse.id, QStringLiteral("warehouse"), warehouse.toJson(), stored->toJson());
        });
    };
    auto writing = runWrite(QStringLiteral("updateWarehouse"), write);
    co_await std::move(writing);
}

QCoro::Task<void> WarehouseCubit::softDeleteWarehouse(QString warehouseId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(WarehouseLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] WarehouseCubit softDeleteWarehouse"));
    const std::function<void(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        const auto stored = m_repository->getWarehouseById(warehouseId);
        if (!stored || stored->deletedAt)
            throw std::runtime_error("Warehouse not found");
        m_database->transaction([&] {
            if (m_repository->isInUse(warehouseId))
                throw std::runtime_error(loc("itemsWarehouseInUse").toStdString());
            m_repository->softDeleteWarehouse(warehouseId);
            WarehouseModel gone = *stored;
            gone.deletedAt = QDateTime::currentDateTime();
            gone.isSynced = false;
            staged.push_back(stage(gone));
            ActivityLogger::log(QStringLiteral("delete"), warehouseId, QStringLiteral("warehouse"), gone.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[Warehouse] WarehouseCubit softDeleteWarehouse success"));
    };
    auto writing = runWrite(QStringLiteral("softDeleteWarehouse"), write);
    co_await std::move(writing);
}

std::vector<WarehouseModel> WarehouseCubit::companyWarehouses(const QString& companyId) const
{
    return m_repository->getWarehousesByCompany(companyId);
}
