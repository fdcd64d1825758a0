/*
 * Tests the passcode gate below the user interface: the stored digest, the replacement of old
 * clear passcodes, the waiting time after wrong tries and the check of a forgotten passcode's
 * number. Entries go into the cubit and the outcome is read from its state, while the stored
 * passcode is read through the user repository. Failed tries are counted in static state that
 * outlives a cubit, so they are cleared around each test, and time comes from a clock the tests
 * move by hand.
 */
#include "auth_test_fixture.h"

#include "cubit/passcode/passcode_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"

namespace {

class PasscodeTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        PasscodeCubit::resetAttempts();
        // The function reads the member each time it is called, so assigning to clock moves the
        // cubit's time. It captures this fixture and must be removed in TearDown, before the
        // fixture is gone.
        PasscodeCubit::setClockForTests([this] { return clock; });
        // Signed in without a passcode; tests that need one store it themselves, in clear or as a
        // digest.
        signInAsha(QStringLiteral("t"));
        cubit = getIt().create<PasscodeCubit>();
    }
    void TearDown() override
    {
        cubit.reset();
        PasscodeCubit::setClockForTests({});
        PasscodeCubit::resetAttempts();
        AuthTest::TearDown();
    }

    std::optional<QString> storedPin() { return getIt().get<UserRepository>()->getUserPin(QStringLiteral("u1")); }

    QDateTime clock = QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    std::unique_ptr<PasscodeCubit> cubit;
};

} // namespace

// Hashing the same passcode twice gives different texts because of the salt, so digests can't be
// compared with each other; matches() is the way to check an entry.
TEST(PasscodeHashTest, DigestsAreSaltedAndVerifyOnlyTheirPasscode)
{
    const QString a = PasscodeHash::hash(QStringLiteral("4821"), 10000);
    const QString b = PasscodeHash::hash(QStringLiteral("4821"), 10000);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("4821")));
    EXPECT_TRUE(PasscodeHash::matches(QStringLiteral("4821"), a));
    EXPECT_FALSE(PasscodeHash::matches(QStringLiteral("4822"), a));
    // Malformed digests must give a plain false, without a crash or an exception: a count that
    // isn't a number, missing parts, or text in no known form.
    for (const char* broken : {"", "pbkdf2_sha256$x$abc$def", "pbkdf2_sha256$10000$$", "plain", "12345"})
        EXPECT_FALSE(PasscodeHash::matches(QStringLiteral("4821"), QString::fromLatin1(broken))) << broken;
    // A stored value that isn't a digest is compared as clear text. This is what lets users with
    // an old clear passcode in once, so that it can be replaced.
    EXPECT_TRUE(PasscodeHash::matches(QStringLiteral("4821"), QStringLiteral("4821")));
}

TEST_F(PasscodeTest, AnOldClearPasscodeOpensTheGateOnceAndIsReplacedByItsDigest)
{
    getIt().get<UserRepository>()->updateUserPin(QStringLiteral("u1"), QStringLiteral("4821"));
    cubit->validateAndSubmitPin(QStringLiteral("4821"));
    EXPECT_TRUE(std::holds_alternative<PasscodeAccepted>(cubit->state()));
    // The first accepted entry has rewritten the stored value as a digest. The second entry is
    // checked against that digest and must leave it as it is, without hashing again.
    const QString stored = storedPin().value();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2_sha256$")));
    cubit->validateAndSubmitPin(QStringLiteral("4821"));
    EXPECT_TRUE(std::holds_alternative<PasscodeAccepted>(cubit->state()));
    EXPECT_EQ(storedPin(), stored);
}

// Traced: the third wrong try starts a wait of 30 seconds. After 31 seconds a fourth wrong try
// starts one of 60, and after 61 more the right passcode is accepted.
TEST_F(PasscodeTest, RepeatedWrongTriesMakeTheGateWaitLongerEachTime)
{
    getIt().get<UserRepository>()->updateUserPin(QStringLiteral("u1"), PasscodeHash::hash(QStringLiteral("4821"), 10000));
    cubit->validateAndSubmitPin(QStringLiteral("1111"));
    EXPECT_EQ(std::get<PasscodeRejected>(cubit->state()).message, QStringLiteral("Incorrect Passcode. Please try again."));
    cubit->validateAndSubmitPin(QStringLiteral("1111"));
    cubit->validateAndSubmitPin(QStringLiteral("1111")); // third: the wait starts
    // During the wait the entry isn't judged at all. It doesn't lengthen the wait either, since
    // the end is still 30 seconds after the third try.
    cubit->validateAndSubmitPin(QStringLiteral("4821"));
    ASSERT_TRUE(std::holds_alternative<PasscodeLocked>(cubit->state())) << "even the right passcode waits";
    EXPECT_EQ(std::get<PasscodeLocked>(cubit->state()).until, clock.addSecs(30));

    clock = clock.addSecs(31);
    // The try that starts a wait still ends as rejected; the locked state shows on the next entry.
    // The count was not cleared by the first wait running out, so one wrong try is enough here.
    cubit->validateAndSubmitPin(QStringLiteral("2222"));
    EXPECT_TRUE(std::holds_alternative<PasscodeRejected>(cubit->state()));
    cubit->validateAndSubmitPin(QStringLiteral("4821"));
    ASSERT_TRUE(std::holds_alternative<PasscodeLocked>(cubit->state()));
    EXPECT_EQ(std::get<PasscodeLocked>(cubit->state()).until, clock.addSecs(60));

    clock = clock.addSecs(61);
    cubit->validateAndSubmitPin(QStringLiteral("4821"));
    EXPECT_TRUE(std::holds_alternative<PasscodeAccepted>(cubit->state()));
}

// With nothing stored there is nothing to match, so the gate stays shut instead of letting the
// user through.
TEST_F(PasscodeTest, NoStoredPasscodeRejectsEveryEntry)
{
    cubit->validateAndSubmitPin(QStringLiteral("0000"));
    EXPECT_TRUE(std::holds_alternative<PasscodeRejected>(cubit->state()));
}

TEST_F(PasscodeTest, TheForgottenPasscodeNumberMustBeTheSignedInUsers)
{
    EXPECT_TRUE(cubit->isSignedInMobile(QStringLiteral("9876543210")));
    EXPECT_FALSE(cubit->isSignedInMobile(QStringLiteral("9876543211")));
    // The user row is still in the database, but without a session there is no signed-in user to
    // compare the number with.
    SessionManager::clearSession();
    EXPECT_FALSE(cubit->isSignedInMobile(QStringLiteral("9876543210")));
}
