/*
 * Reads the groups of a party type and adds new ones, publishing each step as a state. An add
 * checks the session's company, stores the group with its log and sync records in one transaction,
 * sends the staged records and then reloads the list through getGroups. Exceptions from reading or
 * storing become PartyGroupFailure.
 */
#include "cubit/party_group/party_group_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/party_group_repository.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "sync/versioned_staging.h"

#include <stdexcept>

namespace {
} // namespace

PartyGroupCubit::PartyGroupCubit(std::shared_ptr<PartyGroupRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit<PartyGroupState>(PartyGroupInitial{})
    , m_groups(std::move(repository))
    , m_database(std::move(database))
{
}

// The read is synchronous, so nothing suspends between the loading state and its result; the
// closing co_return is what makes this a coroutine.
QCoro::Task<void> PartyGroupCubit::getGroups(qint64 partyType)
{
    emitState(PartyGroupLoading{}, true);
    try {
        emitState(PartyGroupLoaded{m_groups->getAll(partyType)}, true);
    } catch (const std::exception& e) {
        emitState(PartyGroupFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

QCoro::Task<void> PartyGroupCubit::addGroup(QString name, qint64 partyType)
{
    // Taken before the loading state, so a refused call leaves the published state untouched.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(PartyGroupLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(PartyGroupFailure{QStringLiteral("No company id in session")}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        // Thrown inside the try so a blank name ends in the same failure state as a failed write.
        if (name.trimmed().isEmpty())
            throw std::invalid_argument("The group name is required");
        const QDateTime now = QDateTime::currentDateTime();
        PartyGroupModel g;
        g.id = db::newUuidV4();
        g.companyId = *company;
        g.name = name.trimmed();
        g.type = partyType;
        g.createdAt = now;
        g.updatedAt = now;
        g.version = 1;
        m_database->transaction([&] {
            m_groups->insert(g);
            const SyncJson body = SyncConflictSupport::versionedPayload(QStringLiteral("group"), g.toJson());
            staged.push_back(stageVersionedRecord(m_groups, body, QStringLiteral("/party-groups/sync"),
                                                  QStringLiteral("party_group"), *g.id));
            ActivityLogger::log(QStringLiteral("create"), g.id, QStringLiteral("party_group"), g.toJson(), std::nullopt);
        });
    } catch (const std::exception& e) {
        emitState(PartyGroupFailure{QString::fromUtf8(e.what())}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // Cleared before the reload, so the flag is already down when getGroups publishes the new
    // list.
    m_busy = false;
    co_await getGroups(partyType);
}
