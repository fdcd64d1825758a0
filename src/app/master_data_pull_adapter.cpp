#include "app/master_data_pull_adapter.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "composition/service_locator.h"

MasterDataPullAdapter::MasterDataPullAdapter(std::shared_ptr<MasterDataSyncCubit> cubit, QObject* parent)
    : MasterDataPull(parent)
    , m_cubit(std::move(cubit))
{
    connect(m_cubit.get(), &CubitBase::changed, this, &MasterDataPullAdapter::forwardState);
}

MasterDataPullAdapter::~MasterDataPullAdapter()
{
    // A running pull keeps the state holder alive until it ends; closed, it publishes nothing more.
    m_cubit->close();
}

std::unique_ptr<MasterDataPull> MasterDataPullAdapter::create()
{
    std::shared_ptr<MasterDataSyncCubit> cubit(getIt().create<MasterDataSyncCubit>());
    return std::make_unique<MasterDataPullAdapter>(std::move(cubit));
}

void MasterDataPullAdapter::syncMasterDataForSyncQueue()
{
    // The pull outlives this call; it reports through the state holder's states.
    m_cubit->syncMasterDataForSyncQueue();
}

void MasterDataPullAdapter::syncMasterData()
{
    m_cubit->syncMasterData();
}

void MasterDataPullAdapter::forwardState()
{
    const MasterDataSyncState& state = m_cubit->state();
    if (const auto* loading = std::get_if<MasterDataSyncLoading>(&state))
        emit this->loading(loading->text);
    else if (std::holds_alternative<MasterDataSyncSuccess>(state))
        emit succeeded();
    else if (const auto* failure = std::get_if<MasterDataSyncFailure>(&state))
        emit failed(failure->message);
}
