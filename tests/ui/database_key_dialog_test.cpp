#include "ui_fixture.h"

#include "routes/navigator.h"
#include "screens/splash/splash_screen.h"
#include "db/database_error_state_service.h"
#include "utils/locale_storage.h"
#include "widgets/common/modal_overlay.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

// A database key that does not open the file stops the start with a dialog in the user's
// language that says so, names the file and offers only to close the program (no deletion).
TEST_F(UiTest, WrongDatabaseKeyIsReportedInTheUsersLanguageWithoutADeleteChoice)
{
    const QString path = folders.appSupport() + QStringLiteral("/inventory_test.sqlite");
    LocaleStorage::saveLocale(QStringLiteral("hi"));
    DatabaseErrorStateService::storeWrongDatabaseKey(path);
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
    const QString title = dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text();
    const QString message = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text();
    EXPECT_EQ(title, QStringLiteral("डेटाबेस कुंजी से फ़ाइल नहीं खुलती"));
    EXPECT_EQ(message, locFormat("dbKeyMismatchMessage", {path}));
    EXPECT_TRUE(message.startsWith(QStringLiteral("डेटाबेस कुंजी से डेटाबेस फ़ाइल नहीं खुलती:\n\n") + path)) << message.toStdString();
    // One button, and it closes the program.
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("ऐप बंद करें"));
    EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage()));
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 0);
}

// A database folder the program may not write stops the start with a dialog in the user's
// language that names the folder, says the file is not damaged, and only closes the program.
TEST_F(UiTest, AFolderThatMayNotBeWrittenIsReportedInTheUsersLanguage)
{
    const QString folder = folders.appSupport();
    LocaleStorage::saveLocale(QStringLiteral("gu"));
    DatabaseErrorStateService::storeFolderNotWritable(folder);
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
    const QString title = dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text();
    const QString message = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text();
    EXPECT_EQ(title, QStringLiteral("ડેટાબેઝ ફોલ્ડરમાં લખી શકાતું નથી"));
    EXPECT_EQ(message, locFormat("dbFolderNotWritableMessage", {folder}));
    EXPECT_TRUE(message.startsWith(QStringLiteral("ડેટાબેઝ ફાઇલ જે ફોલ્ડરમાં છે તેમાં પ્રોગ્રામ લખી શકતો નથી:\n\n") + folder))
        << message.toStdString();
    if (const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR"); !shots.isEmpty())
        app->mainWindow()->grab().save(shots + QStringLiteral("/database_folder_not_writable.png"));
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 0);
}

// Books whose key is not kept on this computer (a copied folder) stop the start with a dialog in
// the user's language that names the file, says where the key stays, and only closes the program.
TEST_F(UiTest, AMissingDatabaseKeyIsReportedInTheUsersLanguage)
{
    const QString path = folders.appSupport() + QStringLiteral("/inventory_test.sqlite");
    LocaleStorage::saveLocale(QStringLiteral("mr"));
    DatabaseErrorStateService::storeMissingDatabaseKey(path);
    startApp();
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
    ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
    const QString title = dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text();
    const QString message = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text();
    EXPECT_EQ(title, QStringLiteral("डेटाबेस की या संगणकावर नाही"));
    EXPECT_EQ(message, locFormat("dbKeyMissingMessage", {path}));
    EXPECT_TRUE(message.startsWith(QStringLiteral("या हिशोबवह्यांची की या संगणकावर ठेवलेली नाही:\n\n") + path)) << message.toStdString();
    if (const QString shots = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR"); !shots.isEmpty())
        app->mainWindow()->grab().save(shots + QStringLiteral("/database_key_missing.png"));
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }));
    EXPECT_EQ(*exitCode, 0);
}
