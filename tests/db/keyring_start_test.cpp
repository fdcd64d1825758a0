#include "db/opening_fixture.h"

#include "db/database_key.h"
#include "db/tables/sync_queue_table.h"
#include "platform/app_paths.h"
#include "platform/books_folder.h"
#include "platform/credential_file.h"
#include "platform/credential_store.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/key_store_failure.h"
#include "platform/private_files.h"
#include "platform/secret_service_keyring.h"
#include "support/private_keyring.h"
#include "utils/key_store_texts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <functional>
#include <optional>
#include <vector>

// The starts of a shop's books against a desktop keyring that is locked, refuses, has no keyring
// set up, or belongs to another computer: each case ends with the books open, or with the cause
// said and nothing replaced. The keyring is gnome-keyring on a private bus; the user's steps at
// its prompts (a password typed, Escape) are given to the test's own prompter beforehand.

namespace {

using Cause = KeyStoreFailure::Cause;
using Collection = PrivateKeyring::Collection;

const QString kDbName = QString::fromLatin1(BooksFolder::kDatabaseKeyName);
const QString kPrefName = QString::fromLatin1(BooksFolder::kPreferencesKeyName);
const QString kShop = QStringLiteral("Shree Ganesh Traders");

// What one start did, as the user meets it.
struct StartOutcome {
    // The start stopped before the first screen, saying this (the message box).
    std::optional<Cause> stopped;
    QString message;
    // The splash's dialog about the books.
    std::optional<DatabaseErrorType> dialog;
    // The queued rows of the books, when they opened from their file.
    QStringList rows;
    std::optional<QString> shop;
    bool settingsKept = true;
    // The note the splash shows once: keys kept in the file.
    std::optional<QString> notice;
};

// How the folder came to be before the start under test.
enum class Made { Fresh, InKeyring, InFile };
// Where the start under test runs: in the folder, in the same user's next session; or in a copy
// of the folder in another home (another computer), with or without its settings file, and with
// the keys brought back (the file the README describes, or the keyring entries) after a first
// start there.
enum class Place { Here, Copy, CopyWithoutSettings };
enum class PutBack { Nothing, KeyFile, KeyringEntries };
enum class Answer { Password, Escape };
enum class KeysEnd { InKeyring, InFile, AsBefore };

struct Case {
    const char* name;
    Made made;
    Place place;
    PutBack putBack;
    PrivateKeyring::Options session;
    std::vector<Answer> answers;
    // Outcome: the books open (no `stopped`, no `dialog`), or the start stops or shows the dialog.
    std::optional<Cause> stopped;
    std::optional<DatabaseErrorType> dialog;
    KeysEnd keys;
    bool notice = false;
    // Before the start: the keyring keeps other values for this folder's names (an earlier life
    // of a folder at the same place).
    bool staleKeyringEntries = false;
    // Before the start: the settings file is cut short.
    bool damagedSettings = false;
};

PrivateKeyring::Options session(Collection c, bool refuseWrites = false, bool onDemand = false)
{
    PrivateKeyring::Options o;
    o.collection = c;
    o.refuseWrites = refuseWrites;
    o.startedOnDemand = onDemand;
    return o;
}

class KeyringStartTest : public OpeningTest {
protected:
    void SetUp() override
    {
        OpeningTest::SetUp();
        EnvFile::setValues({});
        resetProcess();
    }
    void TearDown() override
    {
        resetProcess();
        OpeningTest::TearDown();
    }

    static void resetProcess()
    {
        CredentialStore::resetForTests();
        EncryptedPreferences::resetForTests();
        DatabaseErrorStateService::resetForTests();
    }

    // One start of the program as far as its keys go: the settings store, then the books.
    static StartOutcome startOnce(const QString& rowId = QString())
    {
        resetProcess();
        StartOutcome o;
        try {
            EncryptedPreferences& prefs = EncryptedPreferences::init();
            if (!prefs.containsKey(QStringLiteral("shop_name")))
                prefs.setString(QStringLiteral("shop_name"), kShop);
            prefs.setString(QStringLiteral("last_start"), QStringLiteral("now"));
            o.shop = prefs.getString(QStringLiteral("shop_name"));
            o.settingsKept = !prefs.keptInMemoryOnly();
        } catch (const KeyStoreFailure& e) {
            o.stopped = e.cause();
            for (const char* language : {"en", "hi", "gu", "mr"}) {
                const StartFailureText text = startFailureText(e, QString::fromLatin1(language));
                o.message += text.title + QLatin1Char('\n') + text.message + QLatin1Char('\n');
            }
            return o;
        }
        {
            AppDatabase database;
            if (!rowId.isEmpty())
                database.insert(database.syncQueue(), SyncQueueCompanion::insert(rowId, QStringLiteral("sale"), QStringLiteral("{}")));
            if (database.connectionKind() != DatabaseConnectionKind::InMemory) {
                for (const auto& row : database.select(database.syncQueue()).get())
                    o.rows << row.id;
                database.connection().query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
            }
        }
        if (const auto error = DatabaseErrorStateService::error())
            o.dialog = error->type;
        o.notice = CredentialStore::takeFileNotice();
        return o;
    }

    // The values the keyring of `k` keeps for `folder`, read past the program (the test unlocks a
    // locked keyring with its password for this look).
    static QMap<QString, QString> keyringValues(PrivateKeyring& k, const QString& folder)
    {
        k.typePasswordAtNextPrompt(QString::fromLatin1(PrivateKeyring::kPassword));
        QMap<QString, QString> values;
        auto direct = SecretServiceKeyring::connect(QFileInfo(folder).absoluteFilePath());
        if (!direct)
            return values;
        for (const QString& name : {kDbName, kPrefName}) {
            const CredentialRead r = direct->read(name);
            if (r.found())
                values.insert(name, r.value);
            else if (r.failed())
                values.insert(name, QStringLiteral("<no answer>"));
        }
        return values;
    }

    static QMap<QString, QString> fileValues(const QString& folder)
    {
        QMap<QString, QString> values;
        QFile f(folder + QStringLiteral("/credentials.json"));
        if (!f.open(QIODevice::ReadOnly))
            return values;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        for (auto it = o.begin(); it != o.end(); ++it)
            values.insert(it.key(), it->toString());
        return values;
    }

    // Every file of `folder` with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files.insert(name, readAll(folder + QLatin1Char('/') + name));
        return files;
    }

    void useFolder(const QString& folder) const
    {
        AppPaths::Overrides o;
        o.applicationSupport = folder;
        o.temporary = folders.temp();
        AppPaths::setOverrides(o);
    }

    int logLinesWith(const QString& text) const
    {
        int n = 0;
        for (const QString& l : logLines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }

    void runCase(const Case& c);
};

void KeyringStartTest::runCase(const Case& c)
{
    const QString here = folders.appSupport() + QStringLiteral("/") + QString::fromLatin1(c.name).simplified().replace(QLatin1Char(' '), QLatin1Char('-'));
    QDir().mkpath(here);
    useFolder(here);
    logLines.clear();
    PrivateKeyring home;

    // The folder as the shop left it.
    QMap<QString, QString> original;
    if (c.made == Made::InKeyring) {
        ASSERT_TRUE(home.start()) << home.error().toStdString();
        const StartOutcome first = startOnce(QStringLiteral("q1"));
        ASSERT_EQ(first.rows, QStringList{QStringLiteral("q1")});
        original = keyringValues(home, here);
        home.stop();
    } else if (c.made == Made::InFile) {
        const StartOutcome first = startOnce(QStringLiteral("q1"));
        ASSERT_EQ(first.rows, QStringList{QStringLiteral("q1")});
        original = fileValues(here);
    }
    if (c.made != Made::Fresh) {
        ASSERT_EQ(original.value(kDbName).size(), DatabaseKey::kLength);
        ASSERT_FALSE(original.value(kPrefName).isEmpty());
    }

    // Where the start under test runs, in which session.
    QString folder = here;
    PrivateKeyring elsewhere;
    PrivateKeyring& keyring = c.place == Place::Here ? home : elsewhere;
    if (c.place != Place::Here) {
        folder = here + QStringLiteral("-copy");
        QDir().mkpath(folder);
        for (const QString& name : QDir(here).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(here + QLatin1Char('/') + name, folder + QLatin1Char('/') + name));
        if (c.place == Place::CopyWithoutSettings)
            ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/preferences.enc")));
        useFolder(folder);
    }
    if (c.damagedSettings) {
        QFile f(folder + QStringLiteral("/preferences.enc"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(20));
    }
    ASSERT_TRUE(keyring.start(c.session)) << keyring.error().toStdString();
    QMap<QString, QString> stale;
    if (c.staleKeyringEntries) {
        stale = {{kDbName, DatabaseKey::generate()}, {kPrefName, QStringLiteral("stale-pref-key!")}};
        auto direct = SecretServiceKeyring::connect(QFileInfo(folder).absoluteFilePath());
        ASSERT_TRUE(direct);
        for (auto it = stale.begin(); it != stale.end(); ++it)
            ASSERT_TRUE(direct->write(it.key(), it.value()));
    }
    if (c.putBack != PutBack::Nothing) {
        // The copy's first start says the keys are not here, and writes nothing.
        const QMap<QString, QByteArray> before = filesOf(folder);
        const StartOutcome refused = startOnce();
        EXPECT_EQ(refused.stopped, std::optional<Cause>(Cause::KeysElsewhere));
        EXPECT_EQ(filesOf(folder), before);
        EXPECT_TRUE(keyringValues(keyring, folder).isEmpty()) << "no key is made in the copy's keyring";
        keyring.stop();
        ASSERT_TRUE(keyring.start(c.session)) << keyring.error().toStdString();
        if (c.putBack == PutBack::KeyFile) {
            // What the README has the user write: the keys from the other computer, mode 0600.
            QJsonObject keys;
            for (auto it = original.begin(); it != original.end(); ++it)
                keys.insert(it.key(), it.value());
            test_support::writeFileIn(folder, QStringLiteral("credentials.json"), QJsonDocument(keys).toJson());
            QFile::setPermissions(folder + QStringLiteral("/credentials.json"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            auto direct = SecretServiceKeyring::connect(QFileInfo(folder).absoluteFilePath());
            ASSERT_TRUE(direct);
            for (auto it = original.begin(); it != original.end(); ++it)
                ASSERT_TRUE(direct->write(it.key(), it.value()));
        }
    }

    // The start under test, with the user's steps at the keyring's prompts.
    const QMap<QString, QByteArray> filesBefore = filesOf(folder);
    const QMap<QString, QString> inFileBefore = fileValues(folder);
    for (const Answer a : c.answers) {
        if (a == Answer::Password)
            keyring.typePasswordAtNextPrompt(QString::fromLatin1(PrivateKeyring::kPassword));
        else
            keyring.closeNextPrompt();
    }
    logLines.clear();
    const StartOutcome o = startOnce(c.made == Made::Fresh ? QStringLiteral("q1") : QString());
    EXPECT_FALSE(keyring.answersLeft()) << "a prompt the user was to answer never came";
    EXPECT_EQ(keyring.promptsWithoutAnswer(), 0) << "a prompt came that the user was not to see";

    EXPECT_EQ(o.stopped, c.stopped) << o.message.toStdString();
    EXPECT_EQ(o.dialog, c.dialog);
    const bool opens = !c.stopped && !c.dialog;
    if (opens) {
        EXPECT_EQ(o.rows, QStringList{QStringLiteral("q1")}) << "the books open with every row";
        EXPECT_EQ(o.shop, std::optional<QString>(kShop)) << "the settings open";
    } else {
        // Nothing replaced, nothing written: every file byte for byte.
        EXPECT_EQ(filesOf(folder), filesBefore);
    }
    if (c.stopped) {
        // The cause and the next step, in the four languages, naming what it is about.
        const KeyStoreTextKeys texts = keyStoreTextKeys(*c.stopped);
        for (const char* language : {"en", "hi", "gu", "mr"})
            EXPECT_TRUE(o.message.contains(lookupAppLocalizations(QString::fromLatin1(language))->text(texts.title))) << language;
        if (lookupAppLocalizations(QStringLiteral("en"))->text(texts.message).contains(QStringLiteral("%1")))
            EXPECT_TRUE(o.message.contains(QFileInfo(folder).absoluteFilePath())) << "the text names the folder or its file";
    }
    if (c.dialog == DatabaseErrorType::keyMissing)
        EXPECT_FALSE(o.settingsKept) << "the settings of a start whose books have no key here are not written";

    // Where the keys are now: the originals, never replaced; a new folder's keys in one place.
    const QMap<QString, QString> inKeyring = keyringValues(keyring, folder);
    const QMap<QString, QString> inFile = fileValues(folder);
    // Both keys in `place`: the originals where the folder had them, new ones of full length.
    const auto bothKeysIn = [&](const QMap<QString, QString>& place) {
        EXPECT_EQ(place.value(kDbName).size(), DatabaseKey::kLength);
        EXPECT_FALSE(place.value(kPrefName).isEmpty());
        if (c.made != Made::Fresh) {
            EXPECT_EQ(place.value(kDbName), original.value(kDbName));
            EXPECT_EQ(place.value(kPrefName), original.value(kPrefName));
        }
    };
    switch (c.keys) {
    case KeysEnd::InKeyring:
        bothKeysIn(inKeyring);
        EXPECT_FALSE(inFile.contains(kDbName) || inFile.contains(kPrefName)) << "the file keeps no key the keyring holds";
        break;
    case KeysEnd::InFile:
        bothKeysIn(inFile);
        EXPECT_EQ(PrivateFiles::modeOf(folder + QStringLiteral("/credentials.json")), 0600);
        EXPECT_EQ(inKeyring, stale) << "the keyring gained no key, and kept its own";
        break;
    case KeysEnd::AsBefore: {
        EXPECT_EQ(inFile, inFileBefore);
        const QMap<QString, QString> keptBefore = c.place == Place::Here && c.made == Made::InKeyring ? original : QMap<QString, QString>();
        EXPECT_EQ(inKeyring, keptBefore) << "no key was made or replaced in the keyring";
        break;
    }
    }

    // Said once in the log file and once on screen when the keyring could not keep new keys.
    EXPECT_EQ(o.notice.has_value(), c.notice);
    EXPECT_EQ(logLinesWith(QStringLiteral("The session's keyring cannot keep credentials")), c.notice ? 1 : 0);
    EXPECT_FALSE(CredentialStore::takeFileNotice()) << "the screen says it once";
    for (const QString& secret : original.values() + inKeyring.values() + inFile.values())
        for (const QString& line : logLines)
            EXPECT_FALSE(!secret.isEmpty() && line.contains(secret)) << "a key reached the log";
    keyring.stop();
}

} // namespace

TEST_F(KeyringStartTest, EveryAnswerOfTheKeyringEndsWithTheBooksOpenOrItsCauseAndNothingReplaced)
{
    const std::vector<Case> cases = {
        {"locked, unlocked at the first prompt", Made::InKeyring, Place::Here, PutBack::Nothing, session(Collection::Locked),
         {Answer::Password}, {}, {}, KeysEnd::InKeyring},
        {"locked, Escape at the first prompt, the password at the second", Made::InKeyring, Place::Here, PutBack::Nothing,
         session(Collection::Locked), {Answer::Escape, Answer::Password}, {}, {}, KeysEnd::InKeyring},
        {"locked, both prompts dismissed", Made::InKeyring, Place::Here, PutBack::Nothing, session(Collection::Locked),
         {Answer::Escape, Answer::Escape}, Cause::KeyringLocked, {}, KeysEnd::AsBefore},
        {"first start, locked and unlocked at the prompt", Made::Fresh, Place::Here, PutBack::Nothing, session(Collection::Locked),
         {Answer::Password}, {}, {}, KeysEnd::InKeyring},
        {"first start, locked and both prompts dismissed", Made::Fresh, Place::Here, PutBack::Nothing, session(Collection::Locked),
         {Answer::Escape, Answer::Escape}, {}, {}, KeysEnd::InFile, true},
        {"first start, the keyring refuses the write", Made::Fresh, Place::Here, PutBack::Nothing, session(Collection::Unlocked, true),
         {}, {}, {}, KeysEnd::InFile, true},
        {"first start, no keyring set up, its new-keyring prompt dismissed", Made::Fresh, Place::Here, PutBack::Nothing,
         session(Collection::None, false, true), {Answer::Escape}, {}, {}, KeysEnd::InFile, true},
        {"first start, no keyring set up, the user gives it a password", Made::Fresh, Place::Here, PutBack::Nothing,
         session(Collection::None, false, true), {Answer::Password}, {}, {}, KeysEnd::InKeyring},
        {"a copied folder in another home", Made::InKeyring, Place::Copy, PutBack::Nothing, session(Collection::Unlocked), {},
         Cause::KeysElsewhere, {}, KeysEnd::AsBefore},
        {"a copied folder without its settings file", Made::InKeyring, Place::CopyWithoutSettings, PutBack::Nothing,
         session(Collection::Unlocked), {}, {}, DatabaseErrorType::keyMissing, KeysEnd::AsBefore},
        {"a copied folder, its keys put back in the file", Made::InKeyring, Place::Copy, PutBack::KeyFile, session(Collection::Unlocked),
         {}, {}, {}, KeysEnd::InKeyring},
        {"a copied folder, its keys put back in the keyring", Made::InKeyring, Place::Copy, PutBack::KeyringEntries,
         session(Collection::Unlocked), {}, {}, {}, KeysEnd::InKeyring},
        {"the move from the file", Made::InFile, Place::Here, PutBack::Nothing, session(Collection::Unlocked), {}, {}, {},
         KeysEnd::InKeyring},
        {"the move, the keyring refuses the write", Made::InFile, Place::Here, PutBack::Nothing, session(Collection::Unlocked, true), {},
         {}, {}, KeysEnd::InFile},
        {"the move, locked and both prompts dismissed", Made::InFile, Place::Here, PutBack::Nothing, session(Collection::Locked),
         {Answer::Escape, Answer::Escape}, {}, {}, KeysEnd::InFile},
        {"the move, the keyring holds other keys for the folder", Made::InFile, Place::Here, PutBack::Nothing,
         session(Collection::Unlocked), {}, {}, {}, KeysEnd::InFile, false, true},
        {"a damaged settings file", Made::InKeyring, Place::Here, PutBack::Nothing, session(Collection::Unlocked), {}, Cause::Damaged, {},
         KeysEnd::AsBefore, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runCase(c);
    }
}
