/*
 * Keeps the session company's units in m_loaded, publishes them, and searches them in memory.
 * Adding, updating and deleting share one path: take m_busy, check the input, store through write,
 * reload with getUnits and publish success; errors go through fail. After a load, a watch on the
 * repository calls reloadAfterChange, which refreshes the shown list with the current search text
 * still applied.
 */
#include "cubit/unit/unit_cubit.h"

#include "cubit/holder_support.h"
#include "cubit/master_record_write.h"
#include "repositories/unit_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

using holder_support::errorText;

} // namespace

UnitCubit::UnitCubit(std::shared_ptr<UnitRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit<UnitState>(UnitInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

// Loads the list of the session's company, and without a company ends in a failure before it
// touches the repository or the watch. If the read throws, m_loaded keeps the earlier list.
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
        // Remembered with the list so that a later reload can tell whether the session has moved
        // to another company.
        m_loadedCompany = *company;
        // The full list is published here, so an old search text must not filter the next reload.
        m_search.clear();
        emitState(UnitLoaded{m_loaded}, true);
    } catch (const std::exception& e) {
        emitState(UnitFailure{errorText(e)}, true);
    }
    // One subscription serves all later fetches, and it is also made when the read above failed.
    if (!m_watch.active() && m_repository)
        m_watch = m_repository->watchChanges([this] { reloadAfterChange(); });
}

// Compares without regard to case in the name and the short name. For a unit "Kilogram" with short
// name "kg", both " KG " and "gram" match. Blank text returns the whole list in its loaded order.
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
    // Kept so that reloadAfterChange can apply the same filter to the fresh rows.
    m_search = text;
    emitState(UnitLoaded{matching(text)}, true);
}

void UnitCubit::reloadAfterChange()
{
    // A write of this holder reloads by itself; only a shown list of the same company is refreshed.
    if (m_busy || isClosed() || !std::holds_alternative<UnitLoaded>(state()) || m_loadedCompany.isEmpty())
        return;
    try {
        // After a change of company the list belongs to the old one, so it is left for the next
        // getUnits to replace.
        if (SessionManager::getCompanyId().value_or(QString()) != m_loadedCompany)
            return;
        m_loaded = m_repository->getUnitsByCompany(m_loadedCompany);
        emitState(UnitLoaded{matching(m_search)}, true);
    } catch (const std::exception& e) {
        // A failed background refresh is logged and the list on show stays, since nobody asked for
        // this reload.
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit reload after a change failed: ") + errorText(e));
    }
}

// The common path of the three changes. `old` is the record before the change and is empty for a
// new unit. Exceptions pass through to the caller, which reports them under its own method name.
QCoro::Task<void> UnitCubit::write(UnitModel unit, std::optional<UnitModel> old, QString action)
{
    auto repo = m_repository;
    // The callback owns copies of the repository pointer, the unit and the action, so it does not
    // refer back to this object.
    auto writing = writeMasterRecord(m_database, m_repository, QStringLiteral("unit"), QStringLiteral("/units/sync"), unit, std::move(old), action,
                                     [repo, unit, action] {
                                         // Only a create inserts. Update and delete both upsert,
                                         // as a deletion is the same record with its deletion
                                         // marks set.
                                         if (action == QStringLiteral("create"))
                                             repo->insertUnit(unit);
                                         else
                                             repo->upsertUnit(unit);
                                         loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit trySyncUnit"));
                                     });
    co_await std::move(writing);
}

QCoro::Task<void> UnitCubit::addUnit(QString name, QString shortName)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit addUnit"));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(UnitFailure{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        // Thrown inside the try on purpose: the catch turns it into a UnitFailure with this text,
        // and nothing has been written yet.
        if (name.trimmed().isEmpty() || shortName.trimmed().isEmpty())
            throw std::invalid_argument("The unit name and short name are required");
        UnitModel u = holder_support::newNamedRecord<UnitModel>(*company, name);
        u.shortName = shortName.trimmed();
        const QString action = QStringLiteral("create");
        auto writing = write(u, std::nullopt, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit addUnit success"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("addUnit"), errorText(e));
        co_return;
    }
    // The list is reloaded first and success published last, so listeners have the new rows by the
    // time they hear of it.
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

QCoro::Task<void> UnitCubit::updateUnit(QString unitId, QString name, QString shortName)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit updateUnit"));
    try {
        // Looks in the loaded list, not in the database, so a unit that was never loaded is
        // reported as not found.
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const UnitModel& u) { return u.id == unitId; });
        if (it == m_loaded.end()) {
            fail(QStringLiteral("updateUnit"), QStringLiteral("Unit not found."));
            co_return;
        }
        if (name.trimmed().isEmpty() || shortName.trimmed().isEmpty())
            throw std::invalid_argument("The unit name and short name are required");
        // Starts from a copy of the loaded record, so fields the form does not edit keep their
        // values and *it remains the old version.
        UnitModel u = *it;
        u.name = name.trimmed();
        u.shortName = shortName.trimmed();
        u.updatedAt = QDateTime::currentDateTime();
        u.isSynced = false;
        const QString action = QStringLiteral("update");
        // *it is copied into the call before anything can suspend, and the iterator is not used
        // afterwards, so m_loaded may change during the wait.
        auto writing = write(u, *it, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit updateUnit success"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("updateUnit"), errorText(e));
        co_return;
    }
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

QCoro::Task<void> UnitCubit::deleteUnit(QString unitId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(UnitLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit deleteUnit"));
    try {
        const auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const UnitModel& u) { return u.id == unitId; });
        if (it == m_loaded.end()) {
            fail(QStringLiteral("deleteUnit"), QStringLiteral("Unit not found."));
            co_return;
        }
        // Works on a copy: the entry in m_loaded stays undeleted until getUnits replaces the list,
        // and serves as the old record for write.
        const UnitModel u = holder_support::softDeletedNow(*it);
        const QString action = QStringLiteral("delete");
        auto writing = write(u, *it, action);
        co_await std::move(writing);
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitCubit deleteUnit success"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("deleteUnit"), errorText(e));
        co_return;
    }
    co_await getUnits();
    emitState(UnitSuccess{}, true);
}

void UnitCubit::fail(const QString& method, const QString& message)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the message is not
    // replaced.
    loggerDavuveZaz().error(QStringLiteral("[Item] UnitCubit %1 error:%2").arg(method, message));
    emitState(UnitFailure{message}, true);
}

// Forgets the list, its company and the search. The watch stays subscribed, but its callback does
// nothing until a company's list has been loaded again.
void UnitCubit::resetUnitState()
{
    m_loaded.clear();
    m_loadedCompany.clear();
    m_search.clear();
    emitState(UnitInitial{}, true);
}

// Asks the repository instead of m_loaded, so it works before any list is loaded; a database error
// reaches the caller.
std::optional<UnitModel> UnitCubit::storedUnit(const QString& unitId) const
{
    return m_repository->getUnitById(unitId);
}
