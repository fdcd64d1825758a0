/*
 * Tests the locator that getIt() returns: lazy singletons, async singletons, factories, and the
 * errors for misuse. The tests register builders on that one shared locator, look types up, and
 * compare the pointers they get or the exceptions thrown. The fixture resets the locator before
 * and after each test, since registrations would otherwise carry over. Async singletons are
 * brought to their end by waiting on allReady(), and a lookup made before that is refused.
 */
#include "utils/startup_wait.h"
#include "composition/service_locator.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct Database {
    int opened = 0;
};
struct Repository {
    explicit Repository(std::shared_ptr<Database> db) : db(std::move(db)) {}
    std::shared_ptr<Database> db;
};
struct FormState {
    explicit FormState(std::shared_ptr<Repository> repo) : repo(std::move(repo)) {}
    std::shared_ptr<Repository> repo;
};
struct Store {
    int value = 42;
};
struct Broken {};
struct Loop {};

class ServiceLocatorTest : public ::testing::Test {
protected:
    // Some builders capture locals of the test body by reference, so the reset in TearDown also
    // keeps a dead reference from being called later.
    void SetUp() override { getIt().resetForTests(); }
    void TearDown() override { getIt().resetForTests(); }
};

QCoro::Task<std::shared_ptr<Store>> makeStoreLater(std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    // The timer lives in the coroutine frame, and the wait ends only when an event loop delivers
    // its timeout, so the caller has to run the loop.
    co_await timer;
    co_return std::make_shared<Store>();
}

} // namespace

TEST_F(ServiceLocatorTest, LazySingletonIsBuiltOnFirstLookupAndShared)
{
    int built = 0;
    getIt().registerLazySingleton<Database>([&] { ++built; return std::make_shared<Database>(); });
    // The builder calls back into the locator, so one lookup of Repository sets off a nested
    // lookup of Database: built goes from 0 to 1 inside a single get.
    getIt().registerLazySingleton<Repository>([] { return std::make_shared<Repository>(getIt().get<Database>()); });
    EXPECT_EQ(built, 0);
    auto repo = getIt().get<Repository>();
    EXPECT_EQ(built, 1) << "looking up the repository built its database first";
    EXPECT_EQ(getIt().get<Repository>(), repo);
    EXPECT_EQ(getIt().get<Database>(), repo->db);
    EXPECT_EQ(built, 1);
}

TEST_F(ServiceLocatorTest, FactoryGivesANewObjectEveryTime)
{
    getIt().registerLazySingleton<Database>([] { return std::make_shared<Database>(); });
    getIt().registerLazySingleton<Repository>([] { return std::make_shared<Repository>(getIt().get<Database>()); });
    getIt().registerFactory<FormState>([] { return std::make_unique<FormState>(getIt().get<Repository>()); });
    auto a = getIt().create<FormState>();
    auto b = getIt().create<FormState>();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->repo, b->repo) << "both use the one shared repository";
}

TEST_F(ServiceLocatorTest, WrongKindAndUnknownTypesAreRefusedByName)
{
    getIt().registerFactory<FormState>([] { return std::make_unique<FormState>(nullptr); });
    getIt().registerLazySingleton<Database>([] { return std::make_shared<Database>(); });
    try {
        getIt().get<Store>();
        // FAIL records the failure and returns from the test; it is reached only if get came back
        // without throwing.
        FAIL();
    } catch (const ServiceLocatorError& e) {
        EXPECT_NE(std::string(e.what()).find("Store is not registered"), std::string::npos) << e.what();
    }
    // get serves singletons and create serves factories. Asking the other way round throws even
    // though the type is registered.
    EXPECT_THROW(getIt().get<FormState>(), ServiceLocatorError);
    EXPECT_THROW(getIt().create<Database>(), ServiceLocatorError);
    EXPECT_THROW(getIt().registerLazySingleton<Database>([] { return std::make_shared<Database>(); }), ServiceLocatorError)
        << "a type is registered once";
}

TEST_F(ServiceLocatorTest, AsyncSingletonIsNotReadyUntilItsConstructorEnds)
{
    getIt().registerSingletonAsync<Store>([] { return makeStoreLater(std::chrono::milliseconds(30)); });
    // The 30 ms timer needs the event loop to fire, so the checks before waitForTask see the
    // unfinished state without racing it.
    EXPECT_FALSE(getIt().isReady<Store>());
    try {
        getIt().get<Store>();
        FAIL() << "a lookup before ready must be refused";
    } catch (const ServiceLocatorError& e) {
        EXPECT_NE(std::string(e.what()).find("Store is not ready yet"), std::string::npos) << e.what();
    }
    waitForTask(getIt().allReady());
    EXPECT_TRUE(getIt().isReady<Store>());
    EXPECT_EQ(getIt().get<Store>()->value, 42);
    EXPECT_EQ(getIt().get<Store>(), getIt().get<Store>());
}

TEST_F(ServiceLocatorTest, FailingAsyncConstructorFailsTheReadinessWait)
{
    // A lambda that is a coroutine must name its return type. The sleep before the throw makes the
    // failure arrive after registration has returned, so allReady has to carry it to the waiter.
    getIt().registerSingletonAsync<Broken>([]() -> QCoro::Task<std::shared_ptr<Broken>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        throw std::runtime_error("store key refused");
    });
    EXPECT_THROW(waitForTask(getIt().allReady()), std::runtime_error);
    EXPECT_THROW(getIt().get<Broken>(), ServiceLocatorError);
}

TEST_F(ServiceLocatorTest, FailingLazyConstructorReachesTheCallerAndCanBeRetried)
{
    int attempts = 0;
    getIt().registerLazySingleton<Database>([&]() -> std::shared_ptr<Database> {
        // Call 1 throws and call 2 succeeds, so the second get passes only if the failed attempt
        // was neither kept as the result nor left marked as under construction.
        if (++attempts == 1)
            throw std::runtime_error("file locked");
        return std::make_shared<Database>();
    });
    EXPECT_THROW(getIt().get<Database>(), std::runtime_error);
    EXPECT_NE(getIt().get<Database>(), nullptr);
}

TEST_F(ServiceLocatorTest, ASingletonThatNeedsItselfIsRefusedInsteadOfOverflowing)
{
    getIt().registerLazySingleton<Loop>([] {
        // The inner lookup throws while the outer one is still building Loop, and the error passes
        // out through this lambda to the test.
        getIt().get<Loop>();
        return std::make_shared<Loop>();
    });
    EXPECT_THROW(getIt().get<Loop>(), ServiceLocatorError);
}

// A type looked up again and again finds what is registered now: the object a test put in its
// place, nothing after a reset (and no object of before), the new registration after that, and
// the same object from another thread.
TEST_F(ServiceLocatorTest, ALookupFindsTheRegistrationAsItStandsNow)
{
    auto first = std::make_shared<Store>();
    // Returning a captured object lets every lookup be compared by address with one known
    // instance.
    getIt().registerLazySingleton<Store>([first] { return first; });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(getIt().get<Store>(), first);

    auto replaced = std::make_shared<Store>();
    // A plain registerLazySingleton would throw here, as Store is already registered.
    getIt().replaceLazySingletonForTests<Store>([replaced] { return replaced; });
    EXPECT_EQ(getIt().get<Store>(), replaced);
    EXPECT_EQ(getIt().get<Store>(), replaced);

    std::shared_ptr<Store> seen;
    std::thread other([&] { seen = getIt().get<Store>(); });
    // The join comes before seen is read, so the other thread's write is complete and visible.
    other.join();
    EXPECT_EQ(seen, replaced);

    getIt().resetForTests();
    EXPECT_THROW(getIt().get<Store>(), ServiceLocatorError);
    EXPECT_FALSE(getIt().isRegistered<Store>());

    auto again = std::make_shared<Store>();
    getIt().registerLazySingleton<Store>([again] { return again; });
    EXPECT_EQ(getIt().get<Store>(), again);
    getIt().registerFactory<Broken>([] { return std::make_unique<Broken>(); });
    EXPECT_EQ(getIt().get<Store>(), again) << "another registration leaves the found one";
    EXPECT_NE(getIt().create<Broken>(), nullptr);
}
