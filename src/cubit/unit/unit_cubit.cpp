#include "cubit/unit/unit_cubit.h"

#include "db/app_database.h"
#include "db/repositories/unit_repository.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "services/money/record_handoff.h"
#include "services/session_manager.h"
#include "services/sync/sync_conflict_support.h"
#include "utils/logger/logger.h"

#include <stdexcept>

namespace {

struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
};

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

UnitCubit::UnitCubit(std::shared_ptr<UnitRepository> repository)
    : Cubit<UnitState>(UnitInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> UnitCubit::getUnits()
{
    emitState(UnitLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(UnitFailure{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        m_loaded = m_repository->getUnitsByCompany(*company);
        m_loadedCompany = *company;
        m_search.clear();
        emitState(UnitLoaded{m_loaded}, true);
    } catch (const std::exception& e) {
        emitState(UnitFailure{errorText(e)}, true);
    }
    if (!m_watch.active() && m_repository)
        m_watch = m_repository->watchChanges([this] { reloadAfterChange(); });
}

std::vector<UnitModel> UnitCubit::matching(const QString& text) const
{
    const QString q = text.trimmed().toLower();
    std::vector<UnitModel> out;
    for (const auto& u : m_loaded)
        if (q.isEmpty() || u.name.toLower().contains(q) || u.shortName.toLower().contains(q))
            out.push_back(u);
    return out;
}

void UnitCubit::searchUnits(const QString& text)
{
    m_search = text;
    emitState(UnitLoaded{matching(text)}, true);
}

void UnitCubit::reloadAfterChange()
{
    // A write of this holder reloads by itself; only a shown list of the same company is refreshed.
    if (m_busy || isClosed() || !std::holds_alternative<UnitLoaded>(state()) || m_loadedCompany.isEmpty())
        return;
    try {
        if (SessionManager::getCompanyId().value_or(QString()) != m_loadedCompany)
            return;
        m_loaded = m_repository->getUnitsByCompany(m_loadedCompany);
        emitState(UnitLoaded{matching(m_search)}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit reload after a change failed: ") + errorText(e));
    }
}

QCoro::Task<void> UnitCubit::write(UnitModel unit, std::optional<UnitModel> old, QString action)
{
    std::vector<StagedRecord> staged;
    getIt().get<AppDatabase>()->transaction([&] {
        if (action == QStringLiteral("create"))
            m_repository->insertUnit(unit);
        else
            m_repository->upsertUnit(unit);
        StagedRecord r;
        r.endpoint = QStringLiteral("/units/sync");
        r.queueType = QStringLiteral("unit");
        r.conflictType = QStringLiteral("unit");
        const QString id = unit.id.value_or(QString());
        r.recordId = id;
        auto repo = m_repository;
        r.onAccepted = [repo, id](std::optional<qint64> version) { repo->applySyncSuccess(id, version); };
        r.setConflictState = [repo, id](bool flag) { repo->setConflictState(id, flag); };
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit trySyncUnit"));
        staged.push_back(RecordHandoff::stage(SyncConflictSupport::versionedPayload(QStringLiteral("unit"), unit.toJson()), r));
        ActivityLogger::log(action, unit.id, QStringLiteral("unit"), unit.toJson(), old ? std::optional(old->toJson()) : std::nullopt);
    });
    co_await RecordHandoff::send(std::move(staged));
}

QCoro::Task<void> UnitCubit::addUnit(QString name, QString shortName)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit addUnit"));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(UnitFailure{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        if (name.trimmed().isEmpty() || shortName.trimmed().isEmpty())
            throw std::invalid_argument("The unit name and short name are required");
        const QDateTime now = QDateTime::currentDateTime();
        UnitModel u;
        u.id = db::newUuidV4();
        u.companyId = *company;
        u.name = name.trimmed();
        u.shortName = shortName.trimmed();
        u.version = 1;
        u.createdAt = now;
        u.updatedAt = now;
        const QString action = QStringLiteral("create");
        auto writing = write(u, std::nullopt, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit addUnit success"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit addUnit error:") + errorText(e));
        emitState(UnitFailure{errorText(e)}, true);
        co_return;
    }
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

QCoro::Task<void> UnitCubit::updateUnit(QString unitId, QString name, QString shortName)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit updateUnit"));
    try {
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const UnitModel& u) { return u.id == unitId; });
        if (it == m_loaded.end()) {
            loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit updateUnit error:Unit not found."));
            emitState(UnitFailure{QStringLiteral("Unit not found.")}, true);
            co_return;
        }
        if (name.trimmed().isEmpty() || shortName.trimmed().isEmpty())
            throw std::invalid_argument("The unit name and short name are required");
        UnitModel u = *it;
        u.name = name.trimmed();
        u.shortName = shortName.trimmed();
        u.updatedAt = QDateTime::currentDateTime();
        u.isSynced = false;
        const QString action = QStringLiteral("update");
        auto writing = write(u, *it, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit updateUnit success"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit updateUnit error:") + errorText(e));
        emitState(UnitFailure{errorText(e)}, true);
        co_return;
    }
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

QCoro::Task<void> UnitCubit::deleteUnit(QString unitId)
{
    if (m_busy)
        co_return;
    m_busy = true;
    auto keep = weak_from_this().lock();
    BusyGuard guard{m_busy};
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit deleteUnit"));
    try {
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const UnitModel& u) { return u.id == unitId; });
        if (it == m_loaded.end()) {
            loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit deleteUnit error:Unit not found."));
            emitState(UnitFailure{QStringLiteral("Unit not found.")}, true);
            co_return;
        }
        UnitModel u = *it;
        const QDateTime now = QDateTime::currentDateTime();
        u.deletedAt = now;
        u.updatedAt = now;
        u.isSynced = false;
        const QString action = QStringLiteral("delete");
        auto writing = write(u, *it, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit deleteUnit success"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit deleteUnit error:") + errorText(e));
        emitState(UnitFailure{errorText(e)}, true);
        co_return;
    }
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

void UnitCubit::resetUnitState()
{
    m_loaded.clear();
    m_loadedCompany.clear();
    m_search.clear();
    emitState(UnitInitial{}, true);
}
