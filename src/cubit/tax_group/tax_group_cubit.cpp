/*
 * Publishes the stored tax groups and republishes them when the repository reports a change. The
 * first fetch also sets up the subscription, whose callback is reloadAfterChange.
 */
#include "cubit/tax_group/tax_group_cubit.h"

#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"

TaxGroupCubit::TaxGroupCubit(std::shared_ptr<TaxGroupRepository> repository, std::shared_ptr<TaxRateRepository> rates)
    : Cubit<TaxGroupState>(TaxGroupInitial{})
    , m_repository(std::move(repository))
    , m_rates(std::move(rates))
{
}

std::vector<TaxRateModel> TaxGroupCubit::storedRates() const
{
    // Without a rate store there are simply no rates, which is not an error.
    if (!m_rates)
        return {};
    return m_rates->getAll();
}

QCoro::Task<void> TaxGroupCubit::fetchTaxGroups()
{
    emitState(TaxGroupLoading{});
    try {
        emitState(TaxGroupLoaded{m_repository->getAll()});
    } catch (const std::exception&) {
        emitState(TaxGroupFailure{});
    }
    // Subscribes once, after a failed fetch as well, so a later change can replace the failure
    // with a list.
    if (!m_watch.active() && m_repository)
        m_watch = m_repository->watchChanges([this] { reloadAfterChange(); });
    co_return;
}

void TaxGroupCubit::reloadAfterChange()
{
    // Only a list someone fetched is kept current; a fetch that is under way publishes its own.
    if (isClosed() || !(std::holds_alternative<TaxGroupLoaded>(state()) || std::holds_alternative<TaxGroupFailure>(state())))
        return;
    try {
        emitState(TaxGroupLoaded{m_repository->getAll()}, true);
    } catch (const std::exception&) {
        emitState(TaxGroupFailure{}, true);
    }
}
