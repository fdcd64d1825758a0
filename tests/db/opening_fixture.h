/*
 * Shared fixture for tests that open the program's database. Each test starts with a reset error
 * state and a logger that records into the fixture, and ends with the overrides cleared again.
 * Tests take options(), change what the case needs and hand them to the code that opens the file.
 * The other helpers look at the result from outside, as a raw keyed connection, as file bytes or
 * as a directory listing.
 */
#pragma once

#include "db/app_database.h"
#include "db/database_opener.h"
#include "db/database_error_state_service.h"
#include "db/windows_sqlite3_service.h"
#include "support/temp_app_folders.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Records every log line (to check texts, and that the key never appears).
class RecordingLogger : public Logger {
public:
    explicit RecordingLogger(QStringList* lines)
        : m_lines(lines)
    {
    }
    void log(LogLevel, const QString& message, const std::optional<QString>& error, const std::optional<QString>&) override
    {
        // A message "open failed" with the error "busy" is recorded as "open failed | busy";
        // without an error the message stands alone. The level and the last argument are dropped,
        // so tests cannot check them here.
        m_lines->append(message + (error ? QStringLiteral(" | ") + *error : QString()));
    }

private:
    // Not owned: the list must outlive the logger's last use.
    QStringList* m_lines;
};

class QuietLogger : public Logger {
public:
    void log(LogLevel, const QString&, const std::optional<QString>&, const std::optional<QString>&) override {}
};

class OpeningTest : public AppFoldersTest {
protected:
    const QString key = QStringLiteral("Kx7fQ2pLm9Zt4Rw8Yb3Nc6Vd1Hs5Jg0Ta2Ue7Wi9Oq4Pa6Sd8Fg1Hj3Kl5Zx7Cv9Bn2Mq4We6Rt8Yu0Io2Pa4Sd6Fg8Hj0Kl2Zx4Cv6Bn8Mq");
    QStringList logLines;

    void SetUp() override
    {
        DatabaseErrorStateService::resetForTests();
        setLoggerForTests(std::make_unique<RecordingLogger>(&logLines));
    }
    void TearDown() override
    {
        // The recorder writes into logLines, a member of this fixture, so it has to be replaced
        // before the fixture is destroyed.
        setLoggerForTests(std::make_unique<QuietLogger>());
        WindowsSqlite3Service::setExecutableDirForTests(std::nullopt);
        WindowsSqlite3Service::setLibraryFileNameForTests(std::nullopt);
        DatabaseErrorStateService::resetForTests();
    }

    QString dbPath() const { return folders.appSupport() + QStringLiteral("/inventory_test.sqlite"); }

    DatabaseOpenOptions options() const
    {
        // A fresh object on each call, so a test can change one field without touching another's.
        // The two loaders capture nothing and do not depend on the fixture's lifetime.
        DatabaseOpenOptions o;
        o.path = dbPath();
        o.key = key;
        o.loadLibrary = [] { return WindowsSqlite3Service::loadSqlite3Dll(); };
        o.loadDefaultLibrary = [] { return db::SqliteLibrary::load(QStringLiteral("libsqlite3.so.0")); };
        o.lockRecoveryDelayMs = 50;
        return o;
    }

    static std::shared_ptr<db::SqliteLibrary> cipherLibrary()
    {
        return db::SqliteLibrary::load(QCoreApplication::applicationDirPath() + QStringLiteral("/libsqlcipher.so"));
    }

    // A connection to `path` with the program's key and cipher settings.
    std::unique_ptr<db::SqliteConnection> rawEncrypted(const QString& path) const
    {
        auto c = db::SqliteConnection::open(cipherLibrary(), path);
        // The key goes out before any other statement, because SQLCipher needs it by the first
        // read of a page.
        DatabaseOpener::sendKeyAndCipherSettings(*c, key, QString());
        return c;
    }

    static QByteArray readAll(const QString& path)
    {
        // A file that cannot be opened and an empty file both give an empty array, so check
        // existence separately where the difference matters.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList filesInSupport() const
    {
        return QDir(folders.appSupport()).entryList(QDir::Files, QDir::Name);
    }
};
