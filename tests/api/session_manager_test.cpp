/*
 * Checks how SessionManager keeps login, company, printer and paper settings in the encrypted
 * preferences, and what it removes at logout or account deletion. Values go in through the static
 * setters, or straight into the store under raw key names, and are read back through getters or
 * key lookups. The preferences instance and the registered hooks are shared by the whole process,
 * so the fixture resets them around each test. The clearing tests also pin an order: stored keys
 * first, then the database wipe if asked for, then the reset hooks.
 */
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "session/session_manager.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class SessionManagerTest : public AppFoldersTest {
protected:
    void SetUp() override
    {
        // Runs before each test body, so that no cached store, leftover hook or environment value
        // from an earlier test can decide the result.
        EncryptedPreferences::resetForTests();
        SessionManager::resetHooksForTests();
        EnvFile::setValues({});
    }
    void TearDown() override
    {
        // Hooks in these tests capture local variables by reference. Those locals are gone once
        // the test body returns, so the hooks must be dropped here before a later clearSession
        // could call them.
        EncryptedPreferences::resetForTests();
        SessionManager::resetHooksForTests();
    }

    // Gives the clearing tests a populated store. It mixes keys that logout must remove with two
    // that must survive it, the locale and theme_mode. A new session key should be filled here and
    // also listed in the logout test.
    static void fillEverything()
    {
        SessionManager::saveSession(QStringLiteral("tok"), QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("Shop"));
        SessionManager::setCompanyInfo(QStringLiteral(R"({"id":"C1"})"));
        SessionManager::setBusinessCategoryId(QStringLiteral("B1"));
        SessionManager::setMasterLastSync(QDateTime::currentDateTimeUtc());
        SessionManager::saveLocale(QStringLiteral("gu"));
        SessionManager::setDefaultPrinter(QString(), QStringLiteral("EPSON TM-T82"), QString());
        SessionManager::setSetDefaultPrinter(QStringLiteral("thermal"));
        SessionManager::setThermalPaperSize(QStringLiteral("3inch"));
        SessionManager::setLablePaperSize(QStringLiteral("2inch"));
        SessionManager::setRegularPaperSize(QStringLiteral("a5"));
        SessionManager::setRegularPaperOrientation(QStringLiteral("landscape"));
        SessionManager::setRegularPdfTheme(QStringLiteral("theme2"));
        SessionManager::setInvoiceTextSize(QStringLiteral("9"));
        SessionManager::setCompanyNameTextSize(QStringLiteral("16"));
        // These keys are written by raw name, so the strings must match the ones the logout test
        // looks up.
        auto& store = EncryptedPreferences::instance();
        for (const char* key : {"default_label_printer_id", "default_label_printer_name", "units_last_sync", "last_device_token_sync"})
            store.setString(QString::fromLatin1(key), QStringLiteral("x"));
        store.setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));  // another store user's key
    }
};

} // namespace

TEST_F(SessionManagerTest, AFreshInstallationHasNoSession)
{
    EXPECT_FALSE(SessionManager::isLogin());
    // The braced list deduces a single element type, so every getter named here must share one
    // signature. A getter with another return type would stop this from compiling.
    for (auto getter : {&SessionManager::getToken, &SessionManager::getCompanyId, &SessionManager::getUserId,
                        &SessionManager::getCompanyName, &SessionManager::getCompanyInfo, &SessionManager::getBusinessCategoryId,
                        &SessionManager::getMasterLastSync, &SessionManager::getLocale, &SessionManager::getThermalPaperSize,
                        &SessionManager::getLablePaperSize, &SessionManager::getRegularPaperSize,
                        &SessionManager::getRegularPaperOrientation, &SessionManager::getRegularPdfTheme,
                        &SessionManager::getInvoiceTextSize, &SessionManager::getCompanyNameTextSize})
        EXPECT_FALSE(getter().has_value());
}

TEST_F(SessionManagerTest, TheSessionSurvivesARestartAndStaysEncrypted)
{
    SessionManager::saveSession(QStringLiteral("token-abc"), QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("Asha Stores"));
    // Without this reset the getters could answer from the instance that did the saving, and the
    // test would not show that anything reached the disk.
    EncryptedPreferences::resetForTests();  // a new process opens the file again
    EXPECT_TRUE(SessionManager::isLogin());
    EXPECT_EQ(SessionManager::getToken(), QStringLiteral("token-abc"));
    EXPECT_EQ(SessionManager::getCompanyId(), QStringLiteral("C1"));
    EXPECT_EQ(SessionManager::getUserId(), QStringLiteral("U1"));
    EXPECT_EQ(SessionManager::getCompanyName(), QStringLiteral("Asha Stores"));

    QFile file(EncryptedPreferences::instance().filePath());
    // Must be an ASSERT: if the file could not be opened, readAll would return nothing and both
    // checks for missing plain text would pass without proving anything.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    EXPECT_FALSE(onDisk.contains("token-abc"));
    EXPECT_FALSE(onDisk.contains("Asha Stores"));
}

TEST_F(SessionManagerTest, NoneLeavesTheStoredUserAndCategoryInPlace)
{
    SessionManager::saveSession(QStringLiteral("t1"), QStringLiteral("C1"), QStringLiteral("U1"), QStringLiteral("A"));
    SessionManager::setBusinessCategoryId(QStringLiteral("B1"));
    // Tells an absent value from an empty one. The nullopt user leaves U1 stored, while the empty
    // company id is a real value and replaces C1.
    SessionManager::saveSession(QStringLiteral("t2"), QStringLiteral(""), std::nullopt, QStringLiteral("B"));
    SessionManager::setBusinessCategoryId(std::nullopt);
    EXPECT_EQ(SessionManager::getUserId(), QStringLiteral("U1"));
    EXPECT_EQ(SessionManager::getToken(), QStringLiteral("t2"));
    EXPECT_EQ(SessionManager::getCompanyId(), QStringLiteral(""));
    EXPECT_EQ(SessionManager::getBusinessCategoryId(), QStringLiteral("B1"));
}

TEST_F(SessionManagerTest, LogoutRemovesSessionAndPrinterKeysAndKeepsTheLanguage)
{
    fillEverything();
    QStringList resets;
    SessionManager::addSingletonResetHook([&] { resets << QStringLiteral("items"); });
    SessionManager::addSingletonResetHook([&] { resets << QStringLiteral("categories"); });
    SessionManager::addSingletonResetHook([&] { resets << QStringLiteral("units"); });
    bool wiped = false;
    // Registered only to show that a plain clearSession() leaves the database alone; the flag must
    // stay false.
    SessionManager::setDatabaseWipe([&] { wiped = true; });

    SessionManager::clearSession();

    auto& store = EncryptedPreferences::instance();
    // Looks up raw keys instead of calling getters, so leftovers are found whatever a getter would
    // return. Note that setLablePaperSize is checked under the key label_paper_size. The key is
    // streamed so that a failure names it.
    for (const char* key : {"session_token", "company_id", "user_id", "company_name", "company_info", "business_category_id",
                            "master_last_sync", "units_last_sync", "last_device_token_sync", "default_printer_id",
                            "default_printer_name", "default_printer_type", "default_label_printer_id",
                            "default_label_printer_name", "set_default_printer", "thermal_paper_size", "label_paper_size",
                            "regular_paper_size", "regular_paper_orientation", "regular_pdf_theme", "invoice_text_size",
                            "company_name_text_size"})
        EXPECT_FALSE(store.containsKey(QString::fromLatin1(key))) << key;
    // These two survivors show that logout deletes chosen keys and does not empty the whole store.
    EXPECT_EQ(SessionManager::getLocale(), QStringLiteral("gu"));
    EXPECT_EQ(store.getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));
    EXPECT_FALSE(wiped);
    // Hooks run in the order they were added, each once.
    EXPECT_EQ(resets, (QStringList{"items", "categories", "units"}));
}

TEST_F(SessionManagerTest, AccountDeletionAlsoEmptiesTheDatabase)
{
    fillEverything();
    QStringList order;
    // Both callbacks append to one list, so the final comparison proves that the wipe runs before
    // the reset hook.
    SessionManager::setDatabaseWipe([&] {
        EXPECT_FALSE(SessionManager::isLogin());  // the keys go first
        order << QStringLiteral("wipe");
    });
    SessionManager::addSingletonResetHook([&] { order << QStringLiteral("reset"); });
    SessionManager::clearSession(true);
    EXPECT_EQ(order, (QStringList{"wipe", "reset"}));
}

TEST_F(SessionManagerTest, AccountDeletionWithoutADatabaseFailsLoudly)
{
    fillEverything();
    // No wipe is registered, because SetUp cleared it. The call throws, yet the session keys are
    // already gone by then, so a failed deletion still leaves the user logged out.
    EXPECT_THROW(SessionManager::clearSession(true), std::runtime_error);
    EXPECT_FALSE(SessionManager::isLogin());
}

TEST_F(SessionManagerTest, TheLabelPrinterHasNoType)
{
    SessionManager::setDefaultPrinter(QStringLiteral(""), QStringLiteral("HP LaserJet"), QStringLiteral(""));
    const auto regular = SessionManager::getDefaultPrinter();
    EXPECT_EQ(regular.name, QStringLiteral("HP LaserJet"));
    EXPECT_EQ(regular.type, QStringLiteral(""));
    auto& store = EncryptedPreferences::instance();
    store.setString(QStringLiteral("default_label_printer_id"), QStringLiteral("L1"));
    store.setString(QStringLiteral("default_label_printer_name"), QStringLiteral("Zebra"));
    // Passing true selects the label printer's own keys. The regular printer is still stored, so
    // the result also shows that the two do not mix. The type is nullopt here, unlike the regular
    // printer's, which is present but empty.
    const auto label = SessionManager::getDefaultPrinter(true);
    EXPECT_EQ(label.id, QStringLiteral("L1"));
    EXPECT_EQ(label.name, QStringLiteral("Zebra"));
    EXPECT_FALSE(label.type.has_value());
}

TEST_F(SessionManagerTest, TheLastSyncStampIsIsoText)
{
    // The 89 milliseconds are padded to three digits, giving .089, and the UTC time gets a
    // trailing Z.
    SessionManager::setMasterLastSync(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
    EXPECT_EQ(SessionManager::getMasterLastSync(), QStringLiteral("2026-03-04T05:06:07.089Z"));
    // A local time is written as it stands, with no conversion and no zone suffix, so the expected
    // text does not depend on the machine's time zone. Zero milliseconds still appear as .000.
    SessionManager::setMasterLastSync(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime));
    EXPECT_EQ(SessionManager::getMasterLastSync(), QStringLiteral("2026-03-04T05:06:07.000"));
}
