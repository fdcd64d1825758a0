#pragma once

#include "platform/key_store_failure.h"

#include <QDateTime>
#include <QString>

#include <optional>

// wrongKey: the database key does not open an existing encrypted file (no sign of corruption).
// keyMissing: no key is kept on this computer for an existing encrypted file (a copied folder
// whose key stayed in the keyring of another session).
// folderNotWritable / fileNotWritable: the program may not write the database's folder or file
// (permissions, a read-only drive); the file itself is fine.
// keyringLocked / keyringNoAnswer: the keyring that may keep the database key stayed locked or
// gave no answer; keyFileUnreadable: the credentials file may not be read; keyNotKept: a new key
// could not be kept. No key was made or written.
// diskFull: the disk that holds the database has no room for what opening it writes (its log and
// index files); the file itself is fine.
enum class DatabaseErrorType {
    critical,
    encryptionFailure,
    corruption,
    wrongKey,
    folderNotWritable,
    fileNotWritable,
    keyMissing,
    keyringLocked,
    keyringNoAnswer,
    keyFileUnreadable,
    keyNotKept,
    diskFull,
};

// "DatabaseErrorType.corruption" and its kin.
QString toString(DatabaseErrorType type);

// One failure met while the database was opened, kept for the splash screen.
struct DatabaseError {
    QString message;
    DatabaseErrorType type = DatabaseErrorType::critical;
    QDateTime timestamp;
    // What the message was built around (the file's path for wrongKey, keyMissing, fileNotWritable and a
    // damaged file's corruption, the folder's for folderNotWritable, keyringLocked and
    // keyringNoAnswer, the credentials file's for keyFileUnreadable and keyNotKept; empty otherwise).
    QString detail;

    QString toString() const;
};

// The one process-wide record of a failure while the database was opened. Nothing is kept on
// disk: a new process starts with no error. The dialog that shows it lives with the splash screen.
class DatabaseErrorStateService {
public:
    static void storeEncryptionFailure(const QString& detail);
    static void storeDatabaseCorruption(const QString& detail);
    static void storeCriticalDatabaseError(const QString& detail);
    // The file at `path` is damaged (a corruption): its pages are short or missing; the file was
    // left as it is.
    static void storeDamagedDatabaseFile(const QString& path);
    // The key does not open the file at `path`; the file was left as it is.
    static void storeWrongDatabaseKey(const QString& path);
    // No key for the encrypted file at `path` is kept here; the file was left as it is.
    static void storeMissingDatabaseKey(const QString& path);
    // The database key could not be had (a keyring without a definite answer, a new key that
    // could not be kept); nothing was written. `path` is what the text names.
    static void storeKeyStoreFailure(KeyStoreFailure::Cause cause, const QString& path);
    // The folder that holds the database file, or the file itself, may not be written.
    static void storeFolderNotWritable(const QString& folder);
    static void storeFileNotWritable(const QString& path);
    // The disk of the folder that holds the database file is full.
    static void storeDiskFull(const QString& folder);
    // Makes `message` the held error (replacing any earlier one) and clears the shown flag.
    static void storeCriticalError(const QString& message, DatabaseErrorType type, const QString& detail = QString());

    static bool hasError();
    static std::optional<DatabaseError> error();
    static bool wasShown();
    static void markErrorAsShown();
    // The dialog title of an error type.
    static QString titleFor(DatabaseErrorType type);
    // The dialog's title and text of `error` in the interface language where the texts are
    // translated (the wrong key, a damaged file, a folder or file that may not be written, a full disk), else the stored
    // English ones.
    static QString displayTitle(const DatabaseError& error);
    static QString displayMessage(const DatabaseError& error);

    static void resetForTests();
};
