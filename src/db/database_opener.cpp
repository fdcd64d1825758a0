#include "db/database_opener.h"

#include "db/database_key.h"
#include "db/opening_steps.h"
#include "platform/books_folder.h"
#include "platform/private_files.h"
#include "db/database_error_state_service.h"
#include "db/disk_full.h"
#include "db/windows_sqlite3_service.h"
#include "platform/logger/logger.h"

#include <QDebug>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kVerify = QStringLiteral("SELECT count(*) FROM sqlite_master;");

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// An open() that the system refused for want of permission, or on a read-only drive (not a
// missing folder or a full disk).
bool refusedWrite(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// True when no new file may be made in `folder`: a probe file is created there and removed.
bool folderRefusesWrites(const QString& folder)
{
    static std::atomic<int> counter{0};
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.write-check-%1-%2").arg(::getpid()).arg(++counter));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    return refusedWrite(errno);
}

// True when the file exists and may not be opened for writing. Call it only while no connection
// of this process has the file open: closing any descriptor of a file drops the process's locks on it.
bool fileRefusesWrites(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return refusedWrite(errno);
}

// The bytes the disk that holds `folder` has free for this user (-1 when unknown).
qint64 freeBytesOn(const QString& folder)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

// What opening a file writes beside it before the first read: the log's index (32 KiB) and the
// log's first pages.
constexpr qint64 kRoomToOpen = 256 * 1024;

// True when the library opened the main database read-only (the file may not be written).
bool openedReadOnly(db::SqliteConnection& c)
{
    using DbReadonly = int (*)(sqlite3*, const char*);
    const auto readonly = reinterpret_cast<DbReadonly>(c.library()->symbol("sqlite3_db_readonly"));
    return readonly && c.handle() && readonly(c.handle(), "main") == 1;
}

} // namespace

DatabaseOpenOptions DatabaseOpenOptions::standard()
{
    DatabaseOpenOptions o;
    o.path = BooksFolder::booksFile();
    o.key = DatabaseKey::resolve(o.path);
    for (const QString& k : DatabaseKey::storedKeys())
        if (k != o.key)
            o.otherKeys.push_back(k);
    o.loadLibrary = [] { return WindowsSqlite3Service::loadSqlite3Dll(); };
    o.loadDefaultLibrary = [] { return db::SqliteLibrary::load(QStringLiteral("libsqlite3.so.0")); };
    return o;
}

DatabaseOpener::DatabaseOpener(DatabaseOpenOptions options)
    : m_options(std::move(options))
{
}

QString DatabaseOpener::keyStatement(const QString& key)
{
    QString escaped = key;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("PRAGMA key = '") + escaped + QStringLiteral("';");
}

void DatabaseOpener::sendKeyAndCipherSettings(db::SqliteConnection& c, const QString& key, const QString& warningPrefix, bool lockedMemory)
{
    c.execute(keyStatement(key));
    sendCipherSettings(c, warningPrefix, lockedMemory);
}

bool DatabaseOpener::sendCipherSettings(db::SqliteConnection& c, const QString& warningPrefix, bool lockedMemory)
{
    // The cipher settings go before the first read, so that a file is always read with the
    // settings it was written with.
    try {
        c.execute(QStringLiteral("PRAGMA cipher_page_size = 4096;"));
        c.execute(QStringLiteral("PRAGMA kdf_iter = 64000;"));
        if (lockedMemory)
            c.execute(QStringLiteral("PRAGMA cipher_memory_security = ON;"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(warningPrefix + errorText(e));
        return false;
    }
    return true;
}

void DatabaseOpener::sendConnectionSettings(db::SqliteConnection& c)
{
    c.query(QStringLiteral("PRAGMA journal_mode = WAL;"));
    c.execute(QStringLiteral("PRAGMA synchronous = NORMAL;"));
    c.execute(QStringLiteral("PRAGMA cache_size = 10000;"));
    c.execute(QStringLiteral("PRAGMA temp_store = MEMORY;"));
    c.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
}

void DatabaseOpener::applyFileSettings(db::SqliteConnection& c, const QString& key, int busyTimeoutMs)
{
    c.execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(busyTimeoutMs));
    sendKeyAndCipherSettings(c, key, QStringLiteral("Some SQLCipher optimizations failed: "));
    c.query(kVerify);
    sendConnectionSettings(c);
}

void DatabaseOpener::applyMemorySettings(db::SqliteConnection& c, const QString& key)
{
    sendKeyAndCipherSettings(c, key, QStringLiteral("Some SQLCipher optimizations failed: "));
    c.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
}

OpenedDatabase DatabaseOpener::open()
{
    auto& log = loggerDavuveZaz();
    log.info(QStringLiteral("Starting static multithreaded SQLCipher database connection initialization..."));
    std::shared_ptr<db::SqliteLibrary> library = m_options.loadLibrary ? m_options.loadLibrary() : nullptr;
    if (!library) {
        log.error(QStringLiteral("CRITICAL: SQLCipher library not found - encryption is MANDATORY"));
        return lastResort(nullptr, QStringLiteral("SQLCipher library is required for encrypted database. Please ensure ")
                                       + WindowsSqlite3Service::libraryFileName() + QStringLiteral(" is available."));
    }
    log.info(QStringLiteral("Static multithreaded SQLCipher successfully configured for Linux"));
    qInfo().noquote() << QStringLiteral("Database path: ") + m_options.path;
    // The folder and every file of the database are the user's alone: narrowed when they exist
    // wider, and created private (the library gives -wal and -shm the mode of the main file).
    if (!PrivateFiles::ensureFolder(QFileInfo(m_options.path).absolutePath()))
        QDir().mkpath(QFileInfo(m_options.path).absolutePath());
    PrivateFiles::restrictDatabaseFiles(m_options.path);
    PrivateFiles::CreationMask privateFiles;
    auto opened = [&]() -> OpenedDatabase {
        try {
            try {
                return openFile(library);
            } catch (const std::exception& e) {
                // A full disk met after the first read (the log's settings) is told as such too.
                if (!DatabaseErrorStateService::hasError())
                    reportIfDiskFull(e);
                return failurePath(library, errorText(e));
            }
        } catch (const std::exception& e) {
            return lastResort(library, errorText(e));
        }
    }();
    PrivateFiles::restrictDatabaseFiles(m_options.path);
    return opened;
}

OpenedDatabase DatabaseOpener::openFile(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto& log = loggerDavuveZaz();
    auto c = db::SqliteConnection::open(library, m_options.path);
    c->execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(m_options.busyTimeoutMs));
    log.info(QStringLiteral("Database busy timeout set to %1 seconds").arg(m_options.busyTimeoutMs / 1000));
    try {
        c->execute(keyStatement(m_options.key));
    } catch (const std::exception& e) {
        c->close();
        log.error(QStringLiteral("CRITICAL: Failed to enable SQLCipher encryption: ") + errorText(e));
        DatabaseErrorStateService::storeEncryptionFailure(QStringLiteral("SQLCipher encryption failed: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("SQLCipher encryption is mandatory but failed: ") + errorText(e));
    }
    log.info(QStringLiteral("Static multithreaded SQLCipher encryption enabled successfully"));
    const bool cipherSettingsApplied = sendCipherSettings(*c, QStringLiteral("Some SQLCipher optimizations failed: "), m_options.lockedMemory);
    opening_steps::mark(QStringLiteral("connection and key"));
    try {
        c->query(kVerify);
        opening_steps::mark(QStringLiteral("key derivation and schema read"));
        log.info(QStringLiteral("Encrypted database access verified successfully"));
    } catch (const std::exception& e) {
        c->close();
        // A lock is no sign of an unencrypted file: that goes to the lock recovery, not the conversion.
        if (errorText(e).contains(QStringLiteral("database is locked")))
            throw;
        // Nor is a disk with no room for the log's index that the first read makes.
        if (reportIfDiskFull(e))
            throw db::DatabaseException(QStringLiteral("The disk of the database file is full: ") + errorText(e));
        // Nor is a folder or file that may not be written (the library cannot make its journal).
        if (reportIfNotWritable())
            throw db::DatabaseException(QStringLiteral("The database cannot be written where it is: ") + errorText(e));
        log.warning(QStringLiteral("Cannot access with encryption - checking if database exists without encryption: ") + errorText(e));
        if (QFile::exists(m_options.path)) {
            if (isPlainSqliteFile()) {
                log.info(QStringLiteral("Database file exists - attempting migration from unencrypted to encrypted format"));
                return migrateUnencryptedToEncrypted(library);
            }
            // An encrypted file that this key does not open is not converted, and is no sign of
            // corruption: it was written with another key (or is damaged beyond telling apart).
            if (std::optional<OpenedDatabase> other = openWithOtherKey(library))
                return std::move(*other);
            // A key that opens the first page but not the file: pages are short or missing (a
            // copy cut off, a full disk). That is damage, not another key; the file stays as it is.
            if (isDamagedFile(library)) {
                log.error(QStringLiteral("The database file is damaged (its pages are short or missing); the file is left as it is: ")
                          + errorText(e));
                DatabaseErrorStateService::storeDamagedDatabaseFile(m_options.path);
                throw db::DatabaseException(QStringLiteral("The database file is damaged: ") + errorText(e));
            }
            log.error(QStringLiteral("The database key does not open the database file; the file is left as it is: ") + errorText(e));
            DatabaseErrorStateService::storeWrongDatabaseKey(m_options.path);
            throw db::DatabaseException(QStringLiteral("The database key does not open the database file: ") + errorText(e));
        }
        log.error(QStringLiteral("CRITICAL: Cannot access encrypted database and no file exists: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("Encrypted database access failed: ") + errorText(e));
    }
    // The first pages read, but the last one is cut short: every read that reaches it would fail.
    if (hasShortPage()) {
        c->close();
        log.error(QStringLiteral("The database file is damaged (its last page is short); the file is left as it is"));
        DatabaseErrorStateService::storeDamagedDatabaseFile(m_options.path);
        throw db::DatabaseException(QStringLiteral("The database file is damaged: its last page is short"));
    }
    sendConnectionSettings(*c);
    opening_steps::mark(QStringLiteral("connection settings"));
    if (openedReadOnly(*c)) {
        // Every save would fail later with "attempt to write a readonly database": say so now.
        c->close();
        if (!reportIfNotWritable())
            DatabaseErrorStateService::storeFileNotWritable(m_options.path);
        throw db::DatabaseException(QStringLiteral("The database file was opened read-only"));
    }
    if (cipherSettingsApplied)
        log.info(QStringLiteral("SQLCipher performance optimizations applied"));
    log.info(QStringLiteral("Static multithreaded SQLCipher database opened successfully with mandatory encryption"));
    return OpenedDatabase{std::move(c), DatabaseConnectionKind::File, library};
}

bool DatabaseOpener::reportIfNotWritable()
{
    const QString folder = QFileInfo(m_options.path).absolutePath();
    if (QFileInfo(folder).isDir() && folderRefusesWrites(folder)) {
        loggerDavuveZaz().error(QStringLiteral("The folder of the database file cannot be written: ") + folder);
        DatabaseErrorStateService::storeFolderNotWritable(folder);
        return true;
    }
    if (QFile::exists(m_options.path) && fileRefusesWrites(m_options.path)) {
        loggerDavuveZaz().error(QStringLiteral("The database file cannot be written: ") + m_options.path);
        DatabaseErrorStateService::storeFileNotWritable(m_options.path);
        return true;
    }
    return false;
}

bool DatabaseOpener::reportIfDiskFull(const std::exception& e)
{
    const QString folder = QFileInfo(m_options.path).absolutePath();
    const auto* failure = dynamic_cast<const db::DatabaseException*>(&e);
    const bool ioError = failure && (failure->code() & 0xff) == 10;
    if (!db::isDiskFull(e) && !(ioError && freeBytesOn(folder) >= 0 && freeBytesOn(folder) < kRoomToOpen))
        return false;
    loggerDavuveZaz().error(QStringLiteral("The disk of the database file is full; the file is left as it is: ") + folder + QStringLiteral(" (")
                            + errorText(e) + QLatin1Char(')'));
    DatabaseErrorStateService::storeDiskFull(folder);
    return true;
}

bool DatabaseOpener::isPlainSqliteFile() const
{
    QFile f(m_options.path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool DatabaseOpener::hasShortPage() const
{
    // Every file this program writes is whole pages of this size (the cipher page size). A
    // non-empty write-ahead log may still hold the end of a file cut short by a crash while its
    // log was written back: the library completes the file from it.
    constexpr qint64 kPageSize = 4096;
    const qint64 size = QFileInfo(m_options.path).size();
    const QFileInfo log(m_options.path + QStringLiteral("-wal"));
    return size > 0 && size % kPageSize != 0 && (!log.exists() || log.size() == 0);
}

bool DatabaseOpener::isDamagedFile(const std::shared_ptr<db::SqliteLibrary>& library) const
{
    if (QFileInfo(m_options.path).size() <= 0)
        return false;
    if (hasShortPage())
        return true;
    QStringList keys{m_options.key};
    for (const QString& other : m_options.otherKeys)
        keys << other;
    for (const QString& key : keys) {
        if (key.isEmpty())
            continue;
        std::unique_ptr<db::SqliteConnection> c;
        try {
            c = db::SqliteConnection::openReadOnly(library, m_options.path);
            sendKeyAndCipherSettings(*c, key, QStringLiteral("Some SQLCipher optimizations failed: "), m_options.lockedMemory);
            // Checks each page's authentication code on the raw file, without reading the schema.
            bool firstPageFails = false;
            for (const db::ResultRow& row : c->query(QStringLiteral("PRAGMA cipher_integrity_check;")).rows) {
                static const QRegularExpression firstPage(QStringLiteral("\\bpage 1\\b"));
                if (!row.values().empty() && db::textFromSql(row.values().front()).contains(firstPage))
                    firstPageFails = true;
            }
            c->close();
            if (!firstPageFails)
                return true;
        } catch (const std::exception& e) {
            if (c)
                c->close();
            loggerDavuveZaz().warning(QStringLiteral("The database file's pages could not be checked: ") + errorText(e));
        }
    }
    return false;
}

std::optional<OpenedDatabase> DatabaseOpener::openWithOtherKey(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto& log = loggerDavuveZaz();
    for (const QString& other : m_options.otherKeys) {
        if (other.isEmpty() || other == m_options.key)
            continue;
        std::unique_ptr<db::SqliteConnection> c;
        try {
            c = db::SqliteConnection::open(library, m_options.path);
            c->execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(m_options.busyTimeoutMs));
            sendKeyAndCipherSettings(*c, other, QStringLiteral("Some SQLCipher optimizations failed: "), m_options.lockedMemory);
            c->query(kVerify);
        } catch (const std::exception&) {
            if (c)
                c->close();
            continue;
        }
        log.warning(QStringLiteral("The configured database key does not open the database file; the key kept by this installation does and is used"));
        sendConnectionSettings(*c);
        m_options.key = other;
        log.info(QStringLiteral("Static multithreaded SQLCipher database opened successfully with mandatory encryption"));
        return OpenedDatabase{std::move(c), DatabaseConnectionKind::File, library};
    }
    return std::nullopt;
}

OpenedDatabase DatabaseOpener::failurePath(const std::shared_ptr<db::SqliteLibrary>& library, const QString& error)
{
    auto& log = loggerDavuveZaz();
    log.error(QStringLiteral("Database error: ") + error);
    if (error.contains(QStringLiteral("database is locked"))) {
        log.warning(QStringLiteral("Database locked - attempting encrypted recovery..."));
        QThread::msleep(std::max(0, m_options.lockRecoveryDelayMs));
        try {
            return recoverFromLock(library);
        } catch (const std::exception& e) {
            log.error(QStringLiteral("Encrypted database recovery failed: ") + errorText(e));
            DatabaseErrorStateService::storeDatabaseCorruption(QStringLiteral("Encrypted database recovery failed: ") + errorText(e));
        }
    }
    if (!QFile::exists(m_options.path)) {
        try {
            return createNewFile(library);
        } catch (const std::exception& e) {
            log.error(QStringLiteral("Failed to create new encrypted database: ") + errorText(e));
            if (!DatabaseErrorStateService::hasError())
                reportIfDiskFull(e);
        }
    }
    // An existing file stays exactly as it is. Either way the user must hear that nothing will
    // be kept, so an error is stored when none is held yet: a folder or file that may not be
    // written is named as such.
    if (!DatabaseErrorStateService::hasError() && !reportIfNotWritable())
        DatabaseErrorStateService::storeCriticalDatabaseError(QStringLiteral("Critical SQLCipher database error: ") + error);
    try {
        OpenedDatabase fallback = openInMemoryFallback(library);
        log.warning(QStringLiteral("Using encrypted in-memory database (data will not persist)"));
        return fallback;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("CRITICAL: Cannot create even in-memory encrypted database: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("All database creation attempts failed with mandatory encryption: ") + errorText(e));
    }
}

OpenedDatabase DatabaseOpener::recoverFromLock(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto& log = loggerDavuveZaz();
    auto c = db::SqliteConnection::open(library, m_options.path);
    c->execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(m_options.recoveryBusyTimeoutMs));
    try {
        c->execute(keyStatement(m_options.key));
    } catch (const std::exception& e) {
        c->close();
        log.error(QStringLiteral("CRITICAL: Recovery failed - encryption is mandatory: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("Recovery encryption failed: ") + errorText(e));
    }
    log.info(QStringLiteral("Encryption applied during recovery"));
    // The recovery connection gets the same settings as a normal one.
    sendCipherSettings(*c, QStringLiteral("Some SQLCipher optimizations failed: "), m_options.lockedMemory);
    c->query(kVerify);
    sendConnectionSettings(*c);
    log.info(QStringLiteral("Encrypted database recovered successfully after lock issue"));
    return OpenedDatabase{std::move(c), DatabaseConnectionKind::RecoveredFile, library};
}

OpenedDatabase DatabaseOpener::createNewFile(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto& log = loggerDavuveZaz();
    auto c = db::SqliteConnection::open(library, m_options.path);
    c->execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(m_options.busyTimeoutMs));
    try {
        sendKeyAndCipherSettings(*c, m_options.key, QStringLiteral("Some SQLCipher optimizations failed: "), m_options.lockedMemory);
    } catch (const std::exception& e) {
        c->close();
        log.error(QStringLiteral("CRITICAL: Failed to encrypt new database: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("New database encryption failed: ") + errorText(e));
    }
    log.info(QStringLiteral("New encrypted database created successfully"));
    c->query(kVerify);
    sendConnectionSettings(*c);
    log.info(QStringLiteral("New encrypted database verified successfully"));
    return OpenedDatabase{std::move(c), DatabaseConnectionKind::NewFile, library};
}

OpenedDatabase DatabaseOpener::openInMemoryFallback(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto c = db::SqliteConnection::openInMemory(library);
    applyMemorySettings(*c, m_options.key);
    return OpenedDatabase{std::move(c), DatabaseConnectionKind::InMemory, library};
}

OpenedDatabase DatabaseOpener::lastResort(const std::shared_ptr<db::SqliteLibrary>& library, const QString& error)
{
    auto& log = loggerDavuveZaz();
    log.error(QStringLiteral("CRITICAL DATABASE ERROR: ") + error);
    DatabaseErrorStateService::storeCriticalDatabaseError(QStringLiteral("Critical SQLCipher database error: ") + error);
    try {
        std::shared_ptr<db::SqliteLibrary> lib = library;
        if (!lib && m_options.loadDefaultLibrary)
            lib = m_options.loadDefaultLibrary();
        if (!lib)
            throw db::DatabaseException(QStringLiteral("no SQLite library could be loaded"));
        auto c = db::SqliteConnection::openInMemory(lib);
        c->execute(keyStatement(m_options.key));
        c->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
        log.error(QStringLiteral("EMERGENCY: Using encrypted in-memory database (data will not persist)"));
        return OpenedDatabase{std::move(c), DatabaseConnectionKind::EmergencyInMemory, lib};
    } catch (const std::exception& e) {
        log.error(QStringLiteral("FATAL: Cannot create any encrypted database: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("FATAL: SQLCipher encryption is mandatory but completely failed: ") + errorText(e));
    }
}
