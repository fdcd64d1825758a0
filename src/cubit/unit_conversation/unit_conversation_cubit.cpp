#include "cubit/unit_conversation/unit_conversation_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/unit_conversation_repository.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <cmath>
#include <stdexcept>

namespace {
using holder_support::errorText;
using holder_support::stageRecord;
} // namespace

UnitConversationCubit::UnitConversationCubit(std::shared_ptr<UnitConversationRepository> repository,
                                             std::shared_ptr<AppDatabase> database)
    : Cubit<UnitConversationState>(UnitConversationInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

std::shared_ptr<UnitConversationCubit> UnitConversationCubit::fresh() const
{
    return std::make_shared<UnitConversationCubit>(m_repository, m_database);
}

std::optional<UnitConversationWithUnit> UnitConversationCubit::storedConversation(const QString& conversionId) const
{
    return m_repository->getConversationById(conversionId);
}

QCoro::Task<void> UnitConversationCubit::loadConversations(QString primaryUnitId, QString secondaryUnitId)
{
    emitState(UnitConversationLoading{}, true);
    try {
        emitState(UnitConversationLoaded{m_repository->getConversationsForUnits(primaryUnitId, secondaryUnitId)}, true);
    } catch (const std::exception& e) {
        emitState(UnitConversationError{errorText(e)}, true);
    }
    co_return;
}

QCoro::Task<void> UnitConversationCubit::loadConversationsForUnit(QString unitId)
{
    emitState(UnitConversationLoading{}, true);
    try {
        emitState(UnitConversationLoaded{m_repository->getConversationsWherePrimary(unitId)}, true);
    } catch (const std::exception& e) {
        emitState(UnitConversationError{errorText(e)}, true);
    }
    co_return;
}

QCoro::Task<void> UnitConversationCubit::addConversationWithFields(QString primaryUnitId, QString secondaryUnitId, double rate)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationCubit addConversationWithFields"));
    if (primaryUnitId == secondaryUnitId) {
        emitState(UnitConversationError{QStringLiteral("Primary and secondary units must be different.")}, true);
        co_return;
    }
    if (!std::isfinite(rate) || rate <= 0) {
        emitState(UnitConversationError{QStringLiteral("The conversion rate must be greater than zero.")}, true);
        co_return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    UnitConversationModel c;
    holder_support::stampNew(c, now);
    c.primaryUnitId = primaryUnitId;
    c.secondaryUnitId = secondaryUnitId;
    c.conversationRate = rate;
    co_await addConversation(c);
}

QCoro::Task<void> UnitConversationCubit::addConversation(UnitConversationModel conversion)
{
    auto keep = weak_from_this().lock();
    std::vector<StagedRecord> staged;
    try {
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationCubit addConversation try"));
        m_database->transaction([&] {
            m_repository->insertConversation(conversion);
            OrderedJson body = OrderedJson::object();
            body["unit_conversation"] = conversion.toJson();
            const QString id = conversion.id;
            const auto synced = [repo = m_repository, id](std::optional<qint64>) { repo->markConversationSynced(id); };
            staged.push_back(
                stageRecord(body, QStringLiteral("/unit-conversations/sync"), QStringLiteral("unit_conversation"), id, synced));
        });
        loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationCubit addConversation try success"));
    } catch (const std::exception& e) {
        emitState(UnitConversationError{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    co_await loadConversations(conversion.primaryUnitId, conversion.secondaryUnitId);
}

void UnitConversationCubit::reset()
{
    emitState(UnitConversationInitial{}, true);
}
