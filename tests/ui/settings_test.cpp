/*
 * Checks how settings are loaded, changed, published and stored, and when a fingerprint counts as
 * usable. The cubit holds one state at a time (loaded, updating or error) and accepts changes only
 * from the loaded state, so a test calls loadSettings() before it changes anything. Stored
 * preferences are written before loading where the load should pick them up. A repository that
 * throws and a biometric service with fixed answers supply the cases the real ones do not produce
 * on demand.
 */
#include "ui_fixture.h"

#include "app/my_app.h"

#include "cubit/settings/settings_cubit.h"
#include "repositories/settings_repository.h"
#include "platform/encrypted_preferences.h"
#include "platform/fingerprint.h"
#include "composition/service_locator.h"

#include <stdexcept>

TEST_F(UiTest, FreshInstallationSettings)
{
    auto cubit = getIt().create<SettingsCubit>();
    cubit->loadSettings();
    const auto& loaded = std::get<SettingsLoaded>(cubit->state());
    // With nothing stored, loading must give the same values as a default-constructed model, so
    // the defaults of both have to be kept in step.
    EXPECT_EQ(loaded.settings, SettingsModel{});
    EXPECT_EQ(loaded.settings.language, QStringLiteral("en"));
    EXPECT_FALSE(loaded.settings.selectedFirmId.has_value());
}

TEST_F(UiTest, ChangesBeforeLoadingAreIgnored)
{
    auto cubit = getIt().create<SettingsCubit>();
    int published = 0;
    QObject::connect(cubit.get(), &CubitBase::changed, [&] { ++published; });
    // Nothing has been loaded yet, so both changes are dropped: no signal is published and no key
    // is written.
    cubit->updatePasscodeEnabled(true);
    cubit->updateLanguage(QStringLiteral("hi"));
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(EncryptedPreferences::instance().containsKey(QStringLiteral("passcode_enabled")));
}

TEST_F(UiTest, UpdateLanguageKeepsTheOtherFields)
{
    EncryptedPreferences::instance().setBool(QStringLiteral("multi_firm_enabled"), true);
    EncryptedPreferences::instance().setString(QStringLiteral("selected_firm_id"), QStringLiteral("f-1"));
    auto cubit = getIt().create<SettingsCubit>();
    cubit->loadSettings();
    std::vector<SettingsState> seen;
    // Copies the state at each signal, since the cubit goes on to replace it. One change gives two
    // signals: first updating, then loaded with the new value.
    QObject::connect(cubit.get(), &CubitBase::changed, [&] { seen.push_back(cubit->state()); });
    cubit->updateLanguage(QStringLiteral("hi"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<SettingsUpdating>(seen[0]));
    const SettingsModel& m = std::get<SettingsLoaded>(seen[1]).settings;
    EXPECT_EQ(m.language, QStringLiteral("hi"));
    // The values read at loading must survive a change of language and not fall back to their
    // defaults.
    EXPECT_TRUE(m.isMultiFirmEnabled);
    EXPECT_EQ(m.selectedFirmId, QStringLiteral("f-1"));
    EXPECT_EQ(storedString(QStringLiteral("app_language")), QStringLiteral("hi"));
    cubit->updatePasscodeEnabled(true);
    EXPECT_TRUE(std::get<SettingsLoaded>(cubit->state()).settings.isPasscodeEnabled);
    EXPECT_EQ(EncryptedPreferences::instance().getBool(QStringLiteral("passcode_enabled")), true);
}

namespace {
// Fails on demand: changing the passcode setting always throws, reading throws only while the flag
// is set, and the rest is inherited.
class BrokenSettingsRepository : public SettingsRepository {
public:
    // The test and the cubit share this object, so flipping the flag later affects the cubit's
    // next load.
    bool failReads = false;
    SettingsModel getSettings() override
    {
        if (failReads)
            throw std::runtime_error("store locked");
        return {};
    }
    void updatePasscodeEnabled(bool) override { throw std::runtime_error("read-only"); }
};
} // namespace

TEST_F(UiTest, StoreFailuresBecomeErrorStates)
{
    auto repo = std::make_shared<BrokenSettingsRepository>();
    SettingsCubit cubit(repo);
    cubit.loadSettings();
    cubit.updatePasscodeEnabled(true);
    // The message is a fixed prefix for the operation followed by the text of the exception.
    EXPECT_EQ(std::get<SettingsError>(cubit.state()).message, QStringLiteral("Failed to update passcode setting: read-only"));
    // After an error only a new load makes changes possible again.
    cubit.updateLanguage(QStringLiteral("gu"));
    EXPECT_TRUE(std::holds_alternative<SettingsError>(cubit.state()));
    repo->failReads = true;
    // Loading is allowed from the error state. This time the read itself fails, and its message
    // replaces the earlier one.
    cubit.loadSettings();
    EXPECT_EQ(std::get<SettingsError>(cubit.state()).message, QStringLiteral("Failed to load settings: store locked"));
}

namespace {
// Answers with the values given at construction, whatever the machine running the test offers.
class FakeBiometrics : public BiometricService {
public:
    FakeBiometrics(bool supported, QList<BiometricType> kinds)
        : m_supported(supported)
        , m_kinds(std::move(kinds))
    {
    }
    bool isDeviceSupported() const override { return m_supported; }
    QList<BiometricType> availableBiometrics() const override { return m_kinds; }

private:
    bool m_supported;
    QList<BiometricType> m_kinds;
};
} // namespace

TEST_F(UiTest, FingerprintNeedsSupportingHardware)
{
    using T = BiometricService::BiometricType;
    EncryptedPreferences::instance().setBool(QStringLiteral("fingerprint_enabled"), true);
    EXPECT_FALSE(isFingerprintEnabled()); // this platform reports none, whatever is stored
    struct Case {
        bool supported;
        QList<T> kinds;
        bool expected;
    };
    // The stored setting stays on throughout, so only the hardware decides. It must be supported
    // and also report a fingerprint or strong sensor: face with weak is not enough, and a listed
    // fingerprint does not help on an unsupported device.
    const Case cases[] = {
        {true, {T::fingerprint}, true}, {true, {T::strong}, true}, {true, {T::face, T::weak}, false},
        {true, {}, false},              {false, {T::fingerprint}, false},
    };
    for (const Case& c : cases) {
        BiometricService::setInstanceForTests(std::make_unique<FakeBiometrics>(c.supported, c.kinds));
        EXPECT_EQ(isFingerprintEnabled(), c.expected);
    }
    // The instance is shared by the whole process, so the last fake must not stay behind for later
    // tests.
    BiometricService::setInstanceForTests(nullptr);
}
