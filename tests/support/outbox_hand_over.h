#pragma once

// A committed record handed to the outbox as the program hands it: the repository's staging step
// (`stage`) runs in a transaction of its own, then what it staged is sent (SyncOutbox::stageAndSend).

#include "utils/startup_wait.h"
#include "sync/sync_outbox.h"

#include <functional>

namespace test_support {

inline void handOver(std::function<StagedRecord()> stage)
{
    waitForTask(SyncOutbox::stageAndSend(std::move(stage)));
}

} // namespace test_support
