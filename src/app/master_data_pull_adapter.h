#pragma once

#include "composition/start_hooks.h"

#include <memory>

class MasterDataSyncCubit;

// The start screens' pull holder over one MasterDataSyncCubit: both pulls run on that one state
// holder and its Loading / Success / Failure states are forwarded to loading / succeeded / failed.
// The state holder is closed when the adapter goes away, so a pull still running reports nothing
// after that.
class MasterDataPullAdapter : public MasterDataPull {
    Q_OBJECT
public:
    explicit MasterDataPullAdapter(std::shared_ptr<MasterDataSyncCubit> cubit, QObject* parent = nullptr);
    ~MasterDataPullAdapter() override;

    void syncMasterDataForSyncQueue() override;
    void syncMasterData() override;

    // An adapter over a new state holder from the registry.
    static std::unique_ptr<MasterDataPull> create();

private:
    void forwardState();

    std::shared_ptr<MasterDataSyncCubit> m_cubit;
};
