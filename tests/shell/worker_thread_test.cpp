#include "utils/startup_wait.h"
#include "utils/worker_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Work handed to a worker thread that ends at once, over and over: each end must reach the caller
// waiting for it, however early it comes (a missed end left the caller waiting for ever).
TEST(WorkerThreadTest, WorkThatEndsAtOnceIsSeenEveryTime)
{
    int runs = 0;
    for (int i = 0; i < 4000; ++i)
        waitForTask(runOnWorkerThread([&runs] { ++runs; }));
    EXPECT_EQ(runs, 4000);
}

TEST(WorkerThreadTest, TheWorksFailureReachesTheCaller)
{
    EXPECT_THROW(waitForTask(runOnWorkerThread([] { throw std::runtime_error("the layout failed"); })), std::runtime_error);
}
