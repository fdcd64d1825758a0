/*
 * Answers the party screens' reads straight from the repositories, without touching the list
 * fields or emitting a state. The watches wrap a repository subscription in a WatchHandle that the
 * caller must keep for as long as it wants values. Errors are not caught here, so callers such as
 * PartyEditForm handle them.
 */
#include "cubit/party/party_cubit.h"

#include "repositories/party_address_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/party_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"

#include <stdexcept>

WatchHandle PartyCubit::watchBalance(const QString& partyId, std::function<void(double, int)> onValue) const
{
    return WatchHandle(m_parties->watchBalanceByPartyId(partyId, std::move(onValue)));
}

WatchHandle PartyCubit::watchBalanceSummary(qint64 partyType, std::function<void(const std::map<QString, double>&)> onValue) const
{
    return WatchHandle(m_parties->getBalanceSummaryByPartyType(std::move(onValue), partyType));
}

WatchHandle PartyCubit::watchCount(qint64 partyType, std::function<void(qint64)> onValue) const
{
    return WatchHandle(m_parties->watchCountByType(partyType, std::move(onValue)));
}

std::optional<PartyModel> PartyCubit::partyById(const QString& id) const
{
    return m_parties->getById(id);
}

std::vector<PartyGroupModel> PartyCubit::groupsOf(qint64 partyType) const
{
    return m_groups->getAll(partyType);
}

std::vector<PartyModel> PartyCubit::partiesOf(const PartyPageFilter& filter) const
{
    // Runs the same query as the paged list, as a single page from offset 0, but with the caller's
    // filter instead of m_filter.
    return m_parties->getByTypePaginated(10000, 0, filter);
}

std::vector<PartyAddressModel> PartyCubit::addressesOf(const QString& partyId) const
{
    return m_addresses->getByParty(partyId);
}

std::vector<StateModel> PartyCubit::stateList() const
{
    if (!m_states)
        throw std::runtime_error("No state list is set up");
    return m_states->getAll();
}

std::optional<std::pair<TransactionModel, bool>> PartyCubit::openingBalanceOf(const QString& partyId, bool storedToReceive) const
{
    const auto opening = m_transactions->getOpeningBalanceByParty(partyId);
    if (!opening)
        return std::nullopt;
    bool toReceive = storedToReceive;
    // The entry's own type outranks the caller's hint. A type id whose module cannot be found
    // counts as to receive; the hint decides only when the id is empty.
    if (!opening->transactionTypeId.isEmpty()) {
        const auto module = m_types->moduleTypeOf(opening->transactionTypeId);
        toReceive = !module || *module == ModuleType::openingToReceive;
    }
    return std::make_pair(*opening, toReceive);
}
