#include "cubit/party/party_cubit.h"

#include "repositories/party_address_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/party_repository.h"
#include "service_locator.h"

WatchHandle PartyCubit::watchBalance(const QString& partyId, std::function<void(double, int)> onValue)
{
    return WatchHandle(getIt().get<PartyRepository>()->watchBalanceByPartyId(partyId, std::move(onValue)));
}

WatchHandle PartyCubit::watchBalanceSummary(qint64 partyType, std::function<void(const std::map<QString, double>&)> onValue)
{
    return WatchHandle(getIt().get<PartyRepository>()->getBalanceSummaryByPartyType(std::move(onValue), partyType));
}

WatchHandle PartyCubit::watchCount(qint64 partyType, std::function<void(qint64)> onValue)
{
    return WatchHandle(getIt().get<PartyRepository>()->watchCountByType(partyType, std::move(onValue)));
}

std::optional<PartyModel> PartyCubit::partyById(const QString& id)
{
    if (!getIt().isRegistered<PartyRepository>())
        return std::nullopt;
    return getIt().get<PartyRepository>()->getById(id);
}

std::vector<PartyGroupModel> PartyCubit::groupsOf(qint64 partyType)
{
    return getIt().get<PartyGroupRepository>()->getAll(partyType);
}

std::vector<PartyModel> PartyCubit::partiesOf(const PartyPageFilter& filter)
{
    return getIt().get<PartyRepository>()->getByTypePaginated(10000, 0, filter);
}

std::vector<PartyAddressModel> PartyCubit::addressesOf(const QString& partyId)
{
    return getIt().get<PartyAddressRepository>()->getByParty(partyId);
}
