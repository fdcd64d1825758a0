#include "cubit/tax_group/tax_group_cubit.h"

#include "db/repositories/tax_group_repository.h"

TaxGroupCubit::TaxGroupCubit(std::shared_ptr<TaxGroupRepository> repository)
    : Cubit<TaxGroupState>(TaxGroupInitial{})
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> TaxGroupCubit::fetchTaxGroups()
{
    emitState(TaxGroupLoading{});
    try {
        emitState(TaxGroupLoaded{m_repository->getAll()});
    } catch (const std::exception&) {
        emitState(TaxGroupFailure{});
    }
    co_return;
}
