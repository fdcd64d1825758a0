#include "ui_fixture.h"

#include "app/my_app.h"
#include "app/start_failure_box.h"
#include "db/database_error_state_service.h"
#include "db/database_key.h"
#include "generated/app_localizations.h"
#include "platform/credential_store.h"
#include "platform/key_store_failure.h"
#include "routes/navigator.h"
#include "screens/language/language_selection_screen.h"
#include "screens/splash/splash_screen.h"
#include "support/phone_layout_for_test.h"
#include "support/private_keyring.h"
#include "support/wait_and_shots.h"
#include "utils/key_store_texts.h"
#include "widgets/common/modal_overlay.h"

#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// What the screens say about the keys: the box of a start that stops before its first screen,
// and the splash's one note that the keyring could not keep the keys.

// Every cause's box says its cause and next step, opens in the system's language, offers the four
// languages of the program by a click, and fits a 1366 x 768 screen.
TEST_F(UiTest, AStartThatStopsSaysItsCauseInEveryLanguageOnOneScreen)
{
    using Cause = KeyStoreFailure::Cause;
    const QString folder = folders.appSupport();
    for (const Cause cause : {Cause::KeyringLocked, Cause::KeyringNoAnswer, Cause::KeysElsewhere, Cause::WrongKey, Cause::Damaged,
                              Cause::Unreadable, Cause::KeyNotKept}) {
        SCOPED_TRACE(int(cause));
        const KeyStoreFailure failure(cause, folder, "detail");
        StartFailureBox box(failure);
        box.show();
        EXPECT_EQ(box.language(), LocalizationX::resolveSystemLanguage(QLocale::system().uiLanguages()));
        const KeyStoreTextKeys keys = keyStoreTextKeys(cause);
        for (const char* language : {"hi", "gu", "mr", "en"}) {
            auto* button = box.findChild<QPushButton*>(QStringLiteral("startFailureLanguage_") + QString::fromLatin1(language));
            ASSERT_TRUE(button) << language;
            QTest::mouseClick(button, Qt::LeftButton);
            const auto texts = lookupAppLocalizations(QString::fromLatin1(language));
            EXPECT_EQ(box.titleText(), texts->text(keys.title)) << language;
            EXPECT_EQ(box.messageText(), texts->format(keys.message, {folder})) << language;
            EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("startFailureClose"))->text(), texts->text("closeApp")) << language;
            QTest::qWait(10);
            EXPECT_LE(box.frameGeometry().width(), 1366) << language;
            EXPECT_LE(box.frameGeometry().height(), 768) << language;
            if (cause == Cause::KeysElsewhere)
                test_support::frameShot(box, QStringLiteral("start-failure-keys-elsewhere-") + QString::fromLatin1(language));
        }
    }
    // Any other failure names the folder of the log file.
    const std::runtime_error other("libsodium could not be initialised");
    StartFailureBox box(other);
    box.showLanguage(QStringLiteral("en"));
    EXPECT_EQ(box.titleText(), QStringLiteral("Orvane Pro Cannot Start"));
    EXPECT_TRUE(box.messageText().startsWith(QStringLiteral("Orvane Pro cannot start: its settings store could not be opened.")));
    EXPECT_TRUE(box.messageText().contains(folder));
}

// A keyring that refuses to store: the new key goes to the file, and the splash says so once,
// in the interface's language, then the start goes on.
TEST_F(UiTest, KeysKeptInTheFileAreSaidOnceOnTheSplash)
{
    // The window's size at start, given before the keyring's bus threads run (later only its value
    // changes, which leaves the environment's array in place under them).
    qputenv("ORVANE_WINDOW_SIZE", "1366x768");
    PrivateKeyring keyring;
    PrivateKeyring::Options refusing;
    refusing.refuseWrites = true;
    ASSERT_TRUE(keyring.start(refusing)) << keyring.error().toStdString();
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    storeString(QStringLiteral("selected_locale"), QStringLiteral("gu"));
    const QString credentialName = QString::fromLatin1(DatabaseKey::kCredentialKey);
    for (const QSize size : {QSize(1366, 768), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        // A start that makes the books' key while the keyring refuses it.
        CredentialStore::resetForTests();
        ASSERT_TRUE(CredentialStore::remove(credentialName));
        const QString key = DatabaseKey::resolve();
        ASSERT_EQ(key.size(), DatabaseKey::kLength);
        EXPECT_EQ(CredentialStore::lookup(credentialName).value, key);

        const bool phone = size.width() < 600;
        std::optional<test_support::PhoneLayoutForTest> phoneLayout;
        if (phone)
            phoneLayout.emplace();
        qputenv("ORVANE_WINDOW_SIZE", QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()));
        app = std::make_unique<MyApp>();
        app->start();
        EXPECT_EQ(app->mainWindow()->size(), size);
        ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
        ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), loc("keyFileNoticeTitle"));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
                  locFormat("keyFileNoticeMessage", {CredentialStore::storePath()}));
        EXPECT_TRUE(qobject_cast<SplashScreen*>(app->navigator()->currentPage())) << "the start waits for the note";
        test_support::frameShot(*app->mainWindow(), QStringLiteral("key-file-notice-%1").arg(size.width()));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), loc("ok"));
        EXPECT_TRUE(app->mainWindow()->rect().contains(ok->mapTo(app->mainWindow(), ok->rect().bottomRight()))) << "the button is on screen";
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !qobject_cast<SplashScreen*>(app->navigator()->currentPage()); }));
        EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty()) << "said once";
        EXPECT_FALSE(exitCode.has_value());
        EXPECT_FALSE(CredentialStore::takeFileNotice());
        app.reset();
        processEvents(10);
    }
    qputenv("ORVANE_WINDOW_SIZE", QByteArray());
}

// The books' key that the keyring would not give (or the file that may not be read, or a new key
// that could not be kept): the splash's dialog says it in the interface's language and names the
// folder or file, and only "Close App" leaves it.
TEST_F(UiTest, TheBooksKeyThatCannotBeHadIsSaidInTheSplashDialog)
{
    using Cause = KeyStoreFailure::Cause;
    LocalizationX::instance().setLocale(QStringLiteral("mr"));
    for (const Cause cause : {Cause::KeyringLocked, Cause::KeyringNoAnswer, Cause::Unreadable, Cause::KeyNotKept}) {
        SCOPED_TRACE(int(cause));
        DatabaseErrorStateService::resetForTests();
        const QString where = folders.appSupport() + QStringLiteral("/credentials.json");
        DatabaseErrorStateService::storeKeyStoreFailure(cause, where);
        const KeyStoreTextKeys keys = keyStoreTextKeys(cause);
        EXPECT_EQ(DatabaseErrorStateService::error()->message, lookupAppLocalizations(QStringLiteral("en"))->format(keys.message, {where}))
            << "the stored text is the English one";
        startApp();
        ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays(app->mainWindow()).isEmpty(); }));
        ModalOverlay* dialog = ModalOverlay::openOverlays(app->mainWindow()).first();
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), loc(keys.title));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), locFormat(keys.message, {where}));
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("dialogCancelButton")));
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"))->text(), loc("closeApp"));
        app.reset();
        processEvents(10);
    }
}
