/*
 * Checks that the encrypted preference store keeps typed values across a reopen, hides them on
 * disk and depends on its key. A restart is imitated by resetForTests followed by init: the first
 * drops the open store, the second reads the file again with the key then in force. The store, the
 * environment values and the service locator are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include "utils/startup_wait.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "support/temp_app_folders.h"

#include "shell_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class EncryptedPreferencesTest : public AppFoldersTest {
protected:
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        // The key is read when the store is initialised, so it has to be in place before a test
        // calls init.
        EnvFile::setValues({{QStringLiteral("PREFERENCES_KEY"), QStringLiteral("k3y!Of16Chars#ab")}});
    }
    void TearDown() override
    {
        EncryptedPreferences::resetForTests();
        EnvFile::setValues({});
        getIt().resetForTests();
    }
};

} // namespace

TEST_F(EncryptedPreferencesTest, ValuesSurviveReopening)
{
    auto& store = EncryptedPreferences::init();
    store.setString(QStringLiteral("selected_locale"), QStringLiteral("gu"));
    store.setBool(QStringLiteral("passcode_enabled"), true);
    store.setInt(QStringLiteral("denied_update_version_code"), 41);
    store.setDouble(QStringLiteral("ratio"), 0.25);
    store.setString(QStringLiteral("gone"), QStringLiteral("x"));
    store.remove(QStringLiteral("gone"));

    // From here values can come just from the file, and the checks use the reference from the new
    // init, not the old one.
    EncryptedPreferences::resetForTests();
    auto& reopened = EncryptedPreferences::init();
    EXPECT_EQ(reopened.getString(QStringLiteral("selected_locale")), QStringLiteral("gu"));
    EXPECT_EQ(reopened.getBool(QStringLiteral("passcode_enabled")), true);
    EXPECT_EQ(reopened.getInt(QStringLiteral("denied_update_version_code")), 41);
    EXPECT_EQ(reopened.getDouble(QStringLiteral("ratio")), 0.25);
    EXPECT_FALSE(reopened.containsKey(QStringLiteral("gone")));
    EXPECT_EQ(reopened.getBool(QStringLiteral("selected_locale")), std::nullopt) << "a value of another type is absent";
}

TEST_F(EncryptedPreferencesTest, TheFileHoldsNoPlainText)
{
    auto& store = EncryptedPreferences::init();
    store.setString(QStringLiteral("app_theme_settings"), QStringLiteral("ocean-blue-preset"));
    QFile f(store.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Setting names are searched for as well as values, since a readable name would already tell
    // what is stored.
    EXPECT_FALSE(bytes.contains("ocean-blue-preset"));
    EXPECT_FALSE(bytes.contains("app_theme_settings"));
    EXPECT_FALSE(bytes.contains("k3y!Of16Chars#ab"));
    // Neither the group nor other users may have read permission on the file.
    EXPECT_EQ(QFile::permissions(store.filePath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(EncryptedPreferencesTest, AnotherKeyIsRefused)
{
    EncryptedPreferences::init().setString(QStringLiteral("selected_firm_id"), QStringLiteral("f-1"));
    EncryptedPreferences::resetForTests();
    EnvFile::setValues({{QStringLiteral("PREFERENCES_KEY"), QStringLiteral("another-key-1234")}});
    // A wrong key throws; it does not start an empty store that could overwrite the existing
    // settings. The store also stays uninitialised afterwards.
    EXPECT_THROW(EncryptedPreferences::init(), std::runtime_error);
    EXPECT_FALSE(EncryptedPreferences::isInitialised());
}

TEST_F(EncryptedPreferencesTest, WithoutASettingARandomKeyIsKeptForTheNextStart)
{
    // Removes the key the fixture set. The generated one must outlive the reset below, or the
    // second init would face a file written under another key, as in the test above.
    EnvFile::setValues({});
    EncryptedPreferences::init().setString(QStringLiteral("app_language"), QStringLiteral("mr"));
    EncryptedPreferences::resetForTests();
    EXPECT_EQ(EncryptedPreferences::init().getString(QStringLiteral("app_language")), QStringLiteral("mr"));
}

TEST_F(EncryptedPreferencesTest, SetupLocatorMakesTheStoreAnAwaitedSingleton)
{
    getIt().resetForTests();
    setupLocator();
    waitForTask(getIt().allReady());
    ASSERT_TRUE(getIt().isReady<EncryptedPreferences>());
    // Compares addresses: the locator must hand out the very object instance() returns, not a
    // second store over the same file.
    EXPECT_EQ(getIt().get<EncryptedPreferences>().get(), &EncryptedPreferences::instance());
}
