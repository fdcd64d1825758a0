/*
 * Checks the permission bits of the database, its companion files, the credential store, the
 * preferences and the logs, both when they are created and when they already exist with wider
 * modes. The fixture fixes the umask at 022, under which an ordinary new file would be readable by
 * others, so a 0600 result has to come from the program itself. Existing files are widened with
 * chmod, then opened through the normal classes and measured again. The last test covers symbolic
 * links and missing paths.
 */
#include "db/app_database.h"
#include "db/database_opener.h"
#include "platform/app_paths.h"
#include "platform/credential_store.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/private_files.h"
#include "db/windows_sqlite3_service.h"
#include "support/temp_app_folders.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The program's folder is 0700 and its data files 0600, however they were left before (an
// older version, a copied folder, a wide umask).
class PrivateFilesTest : public AppFoldersTest {
protected:
    void SetUp() override
    {
        // umask() returns the previous mask, kept for TearDown because the mask belongs to the
        // whole process and would otherwise carry over into later tests.
        m_umask = ::umask(022);
        EncryptedPreferences::resetForTests();
        EnvFile::setValues({});
    }
    void TearDown() override
    {
        EncryptedPreferences::resetForTests();
        ::umask(m_umask);
    }

    // Leaves `path` as an older version would have: a file with mode 0644.
    static void wideFile(const QString& path, const QByteArray& content = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The mode is set explicitly, so it is 0644 whatever the umask or an earlier file at this
        // path would have given.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }

    // Each call gives the same path and key, so a second AppDatabase opens the file the first one
    // created.
    DatabaseOpenOptions options() const
    {
        DatabaseOpenOptions o;
        o.path = folders.appSupport() + QStringLiteral("/inventory_test.sqlite");
        o.key = QStringLiteral("k3yForTheModesTestOnlyAbcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh");
        o.loadLibrary = [] { return WindowsSqlite3Service::loadSqlite3Dll(); };
        o.loadDefaultLibrary = [] { return db::SqliteLibrary::load(QStringLiteral("libsqlite3.so.0")); };
        return o;
    }

    mode_t m_umask = 022;
};

TEST_F(PrivateFilesTest, ANewDatabaseItsCompanionsAndItsFolderAreCreatedPrivate)
{
    AppDatabase database(options());
    // The write brings the -wal and -shm files into being. The database stays open during the
    // checks, since SQLite normally removes both when the last connection closes.
    database.customStatement(QStringLiteral("INSERT INTO sync_queue (id, type, payload) VALUES ('q', 't', '{}')"), {},
                             {QStringLiteral("sync_queue")});
    const QString file = options().path;
    EXPECT_EQ(PrivateFiles::modeOf(folders.appSupport()), 0700);
    for (const QString& path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(PrivateFiles::modeOf(path), 0600);
    }
}

TEST_F(PrivateFilesTest, FilesLeftWithWiderModesAreNarrowed)
{
    ASSERT_TRUE(QDir().mkpath(folders.appSupport()));
    ASSERT_EQ(::chmod(QFile::encodeName(folders.appSupport()).constData(), 0755), 0);
    {
        // The inner scope closes this database before the modes are widened, so its companions may
        // be gone; hence the existence checks here and after reopening.
        AppDatabase first(options());
        first.customSelect(QStringLiteral("SELECT 1"));
    }
    const QString file = options().path;
    for (const QString& path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        if (QFile::exists(path))
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // Widened a second time because opening the first database may already have narrowed the
    // folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folders.appSupport()).constData(), 0755), 0);
    const QString oldLog = folders.appSupport() + QStringLiteral("/windows_orvane_pro_log_2020-01-01.txt");
    wideFile(oldLog);
    wideFile(CredentialStore::storePath(), R"({"something":"kept"})");

    AppDatabase again(options());
    again.customSelect(QStringLiteral("SELECT 1"));
    EXPECT_EQ(PrivateFiles::modeOf(folders.appSupport()), 0700);
    for (const QString& path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        if (QFile::exists(path))
            EXPECT_EQ(PrivateFiles::modeOf(path), 0600) << path.toStdString();

    // Narrowing must not cost the content: the value written by hand is still read, and the store
    // is 0600 afterwards.
    EXPECT_EQ(CredentialStore::read(QStringLiteral("something")), std::optional<QString>(QStringLiteral("kept")));
    EXPECT_EQ(PrivateFiles::modeOf(CredentialStore::storePath()), 0600);

    // Creating the log output is enough to narrow a log left from an earlier day, before any line
    // is written.
    auto output = LoggerFileOutput::create();
    ASSERT_TRUE(output);
    EXPECT_EQ(PrivateFiles::modeOf(oldLog), 0600);
    output->output(LogLevel::Error, {QStringLiteral("an error line")});
    EXPECT_EQ(PrivateFiles::modeOf(output->logFilePath()), 0600);
}

TEST_F(PrivateFilesTest, CredentialsAndPreferencesAreWrittenPrivate)
{
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(PrivateFiles::modeOf(CredentialStore::storePath()), 0600);
    EXPECT_EQ(PrivateFiles::modeOf(folders.appSupport()), 0700);

    EncryptedPreferences::init().setString(QStringLiteral("a"), QStringLiteral("b"));
    const QString preferences = folders.appSupport() + QStringLiteral("/preferences.enc");
    ASSERT_TRUE(QFile::exists(preferences));
    EXPECT_EQ(PrivateFiles::modeOf(preferences), 0600);

    // A store left readable by others is narrowed when it is opened.
    EncryptedPreferences::resetForTests();
    // The reset above drops the loaded preferences, so the next init() has to open the widened
    // file again and the value read comes from disk.
    ASSERT_EQ(::chmod(QFile::encodeName(preferences).constData(), 0644), 0);
    EXPECT_EQ(EncryptedPreferences::init().getString(QStringLiteral("a")), std::optional<QString>(QStringLiteral("b")));
    EXPECT_EQ(PrivateFiles::modeOf(preferences), 0600);
}

TEST_F(PrivateFilesTest, LinksAreNeverFollowed)
{
    const QString target = folders.root() + QStringLiteral("/elsewhere.txt");
    wideFile(target);
    const QString link = folders.root() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(target, link));
    // A link is refused and its target keeps 0644; following it would change a file outside the
    // program's own folder.
    EXPECT_FALSE(PrivateFiles::restrictFile(link));
    EXPECT_EQ(PrivateFiles::modeOf(target), 0644);
    // A missing file counts as success, since there is nothing to narrow; callers need not check
    // for existence first.
    EXPECT_TRUE(PrivateFiles::restrictFile(folders.root() + QStringLiteral("/missing.txt")));
}
