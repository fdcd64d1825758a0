/*
 * Runs the two conflict tasks, listing and settling, over a ConflictService and turns their
 * outcomes into published states. The two cubits do not notify each other, so a settled conflict
 * stays in the loaded list until loadConflicts() runs again.
 */
#include "cubit/conflict/conflict_cubit.h"

#include "services/conflict_service.h"

#include <exception>

ConflictCubit::ConflictCubit(std::shared_ptr<ConflictService> service)
    : Cubit<ConflictState>(ConflictInitial{})
    , m_service(std::move(service))
{
}

QCoro::Task<void> ConflictCubit::loadConflicts(bool refreshRemote)
{
    // Keeps the holder alive until the load ends when it is shared (the screen may close first).
    auto keep = weak_from_this().lock();
    emitState(ConflictLoading{});
    try {
        auto rows = co_await m_service->loadPending(refreshRemote);
        emitState(ConflictLoaded{std::move(rows)});
    } catch (const std::exception& e) {
        emitState(ConflictFailure{QString::fromUtf8(e.what())});
    }
}

ConflictResolutionCubit::ConflictResolutionCubit(std::shared_ptr<ConflictService> service)
    : Cubit<ConflictResolutionState>(ConflictResolutionIdle{})
    , m_service(std::move(service))
{
}

QCoro::Task<void> ConflictResolutionCubit::resolve(Conflict conflict, QString strategy)
{
    // lock() gives null for a cubit that no shared_ptr owns; the call still runs, but its owner
    // must then keep it until the end.
    auto keep = weak_from_this().lock();
    if (isResolving())
        co_return; // one resolution at a time
    emitState(ConflictResolutionLoading{});
    // The runtime_error handler must come first: the general one would also match it, and the
    // "Exception: " prefix would be lost.
    try {
        co_await m_service->resolveConflict(conflict, strategy);
        emitState(ConflictResolutionSuccess{strategy});
    } catch (const std::runtime_error& e) {
        emitState(ConflictResolutionFailure{QStringLiteral("Exception: ") + QString::fromUtf8(e.what())});
    } catch (const std::exception& e) {
        emitState(ConflictResolutionFailure{QString::fromUtf8(e.what())});
    }
}
