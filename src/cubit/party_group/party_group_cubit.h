/*
 * Declares the states of a party group list and the holder that publishes them. Reading goes from
 * PartyGroupLoading to PartyGroupLoaded or PartyGroupFailure; a successful add ends in such a
 * read, so listeners receive the whole list of that type and not just the new group.
 */
#pragma once

#include "cubit/cubit.h"
#include "models/party_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class AppDatabase;
class PartyGroupRepository;

struct PartyGroupInitial {
    bool operator==(const PartyGroupInitial&) const = default;
};
struct PartyGroupLoading {
    bool operator==(const PartyGroupLoading&) const = default;
};
struct PartyGroupLoaded {
    std::vector<PartyGroupModel> groupList;
    bool operator==(const PartyGroupLoaded&) const = default;
};
struct PartyGroupFailure {
    QString errorMessage;
    bool operator==(const PartyGroupFailure&) const = default;
};
using PartyGroupState = std::variant<PartyGroupInitial, PartyGroupLoading, PartyGroupLoaded, PartyGroupFailure>;

// The named party groups per party type. A new group, its activity-log row and its sync-queue row
// commit together; the send follows. Never throws.
class PartyGroupCubit : public Cubit<PartyGroupState>, public std::enable_shared_from_this<PartyGroupCubit> {
public:
    PartyGroupCubit(std::shared_ptr<PartyGroupRepository> repository, std::shared_ptr<AppDatabase> database);
    QCoro::Task<void> getGroups(qint64 partyType);
    QCoro::Task<void> addGroup(QString name, qint64 partyType);

private:
    const std::shared_ptr<PartyGroupRepository> m_groups;
    const std::shared_ptr<AppDatabase> m_database;
    // Guards addGroup against overlapping adds through ChangeScope; getGroups does not look at it.
    bool m_busy = false;
};
