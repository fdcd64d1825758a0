#pragma once

#include "db/sqlite/sqlite_connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the opening needs; `standard()` reads the deployment settings.
struct DatabaseOpenOptions {
    QString path;
    QString key;
    // Keys this installation keeps besides `key`, tried in order when `key` does not open an
    // existing encrypted file (a changed DATABASE_KEY must not lock the books away).
    std::vector<QString> otherKeys;
    std::function<std::shared_ptr<db::SqliteLibrary>()> loadLibrary;
    // The binding's default lookup, used by the last resort when no cipher library was found.
    std::function<std::shared_ptr<db::SqliteLibrary>()> loadDefaultLibrary;
    int lockRecoveryDelayMs = 1000;
    int busyTimeoutMs = 60000;
    int recoveryBusyTimeoutMs = 120000;
    // The cipher keeps its memory locked and wiped (on by default, and for the program always).
    // Only a bulk writer of a throw-away file turns it off: once on in a process it stays on, and
    // it costs two system calls per allocation.
    bool lockedMemory = true;

    // The application-support folder + DATABASE_NAME ("inventory_test.sqlite" when absent), the
    // key of DatabaseKey (and the other keys it keeps) and the library of WindowsSqlite3Service.
    static DatabaseOpenOptions standard();
};

enum class DatabaseConnectionKind { File, ConvertedFile, RecoveredFile, NewFile, InMemory, EmergencyInMemory };

struct OpenedDatabase {
    std::unique_ptr<db::SqliteConnection> connection;
    DatabaseConnectionKind kind = DatabaseConnectionKind::File;
    std::shared_ptr<db::SqliteLibrary> library;
};

// The opening sequence of the encrypted database file: library, key and cipher settings before
// the first read, verification, conversion of an unencrypted file, lock recovery, a new file,
// and the encrypted in-memory fallbacks. Failures are stored in DatabaseErrorStateService; an
// existing file is never deleted or replaced except by its complete encrypted copy. Only a file
// that is plain SQLite is converted: an encrypted file that the key does not open is tried with
// the installation's other keys and otherwise left exactly as it is (the "wrong key" error).
class DatabaseOpener {
public:
    explicit DatabaseOpener(DatabaseOpenOptions options);

    // Throws db::DatabaseException only when not even an in-memory database can be made.
    OpenedDatabase open();
    // The encrypted in-memory database of the failure path (used also when a file is refused).
    OpenedDatabase openInMemoryFallback(const std::shared_ptr<db::SqliteLibrary>& library);

    // "PRAGMA key = '...';" with quotes doubled.
    static QString keyStatement(const QString& key);
    // Sends the busy timeout, the key and the cipher settings (before any read), the verification
    // query, then the connection settings: the same on every file connection.
    static void applyFileSettings(db::SqliteConnection& c, const QString& key, int busyTimeoutMs);
    // Key, cipher settings, "PRAGMA foreign_keys = ON;" for in-memory databases.
    static void applyMemorySettings(db::SqliteConnection& c, const QString& key);
    static void sendKeyAndCipherSettings(db::SqliteConnection& c, const QString& key, const QString& warningPrefix, bool lockedMemory = true);
    // Cipher page size, key-derivation iterations, memory security; false (and a warning) when one fails.
    static bool sendCipherSettings(db::SqliteConnection& c, const QString& warningPrefix, bool lockedMemory = true);
    static void sendConnectionSettings(db::SqliteConnection& c);

private:
    OpenedDatabase openFile(const std::shared_ptr<db::SqliteLibrary>& library);
    OpenedDatabase failurePath(const std::shared_ptr<db::SqliteLibrary>& library, const QString& error);
    OpenedDatabase recoverFromLock(const std::shared_ptr<db::SqliteLibrary>& library);
    OpenedDatabase createNewFile(const std::shared_ptr<db::SqliteLibrary>& library);
    OpenedDatabase lastResort(const std::shared_ptr<db::SqliteLibrary>& library, const QString& error);
    // Converts the unencrypted file at the database path; throws on failure (file and backup stay).
    OpenedDatabase migrateUnencryptedToEncrypted(const std::shared_ptr<db::SqliteLibrary>& library);
    // The file opened with the first of the other keys that opens it, or none.
    std::optional<OpenedDatabase> openWithOtherKey(const std::shared_ptr<db::SqliteLibrary>& library);
    // True when the file at the database path starts with the header of an unencrypted SQLite file.
    bool isPlainSqliteFile() const;
    // True when the encrypted file at the database path cannot be whole: its size is no whole
    // number of pages, or one of the keys opens its first page while the file does not open.
    // Reads the file only (a read-only connection that reads raw pages).
    bool isDamagedFile(const std::shared_ptr<db::SqliteLibrary>& library) const;
    // True when the file's last page is short and no write-ahead log can complete it.
    bool hasShortPage() const;
    // Stores the "cannot be written" error when the database's folder or file may not be
    // written (only while no connection of this process holds the file); true when it did.
    bool reportIfNotWritable();
    // Stores the full disk's error when `e` is the disk's want of room (the library says so, or an
    // I/O failure meets a disk with next to nothing free): no sign of a damaged file or another
    // key. True when it did.
    bool reportIfDiskFull(const std::exception& e);

    DatabaseOpenOptions m_options;
};
