#include "db/database_error_state_service.h"

#include "generated/app_localizations.h"
#include "utils/key_store_texts.h"
#include "platform/logger/logger.h"

namespace {

struct State {
    std::optional<DatabaseError> error;
    bool shown = false;
};

State& state()
{
    static State s;
    return s;
}

// The database error of a key failure, and back: the texts are shared with the start's own
// message (key_store_texts).
const std::pair<DatabaseErrorType, KeyStoreFailure::Cause> kKeyFailures[] = {
    {DatabaseErrorType::keyringLocked, KeyStoreFailure::Cause::KeyringLocked},
    {DatabaseErrorType::keyringNoAnswer, KeyStoreFailure::Cause::KeyringNoAnswer},
    {DatabaseErrorType::keyFileUnreadable, KeyStoreFailure::Cause::Unreadable},
    {DatabaseErrorType::keyNotKept, KeyStoreFailure::Cause::KeyNotKept},
};

bool isKeyFailure(DatabaseErrorType type)
{
    for (const auto& [t, cause] : kKeyFailures)
        if (t == type)
            return true;
    return false;
}

KeyStoreTextKeys keyStoreTextKeys(DatabaseErrorType type)
{
    for (const auto& [t, cause] : kKeyFailures)
        if (t == type)
            return keyStoreTextKeys(cause);
    return keyStoreTextKeys(KeyStoreFailure::Cause::KeyringNoAnswer);
}

} // namespace

QString toString(DatabaseErrorType type)
{
    switch (type) {
    case DatabaseErrorType::critical:
        return QStringLiteral("DatabaseErrorType.critical");
    case DatabaseErrorType::encryptionFailure:
        return QStringLiteral("DatabaseErrorType.encryptionFailure");
    case DatabaseErrorType::corruption:
        return QStringLiteral("DatabaseErrorType.corruption");
    case DatabaseErrorType::wrongKey:
        return QStringLiteral("DatabaseErrorType.wrongKey");
    case DatabaseErrorType::folderNotWritable:
        return QStringLiteral("DatabaseErrorType.folderNotWritable");
    case DatabaseErrorType::fileNotWritable:
        return QStringLiteral("DatabaseErrorType.fileNotWritable");
    case DatabaseErrorType::keyMissing:
        return QStringLiteral("DatabaseErrorType.keyMissing");
    case DatabaseErrorType::keyringLocked:
        return QStringLiteral("DatabaseErrorType.keyringLocked");
    case DatabaseErrorType::keyringNoAnswer:
        return QStringLiteral("DatabaseErrorType.keyringNoAnswer");
    case DatabaseErrorType::keyFileUnreadable:
        return QStringLiteral("DatabaseErrorType.keyFileUnreadable");
    case DatabaseErrorType::keyNotKept:
        return QStringLiteral("DatabaseErrorType.keyNotKept");
    case DatabaseErrorType::diskFull:
        return QStringLiteral("DatabaseErrorType.diskFull");
    }
    return {};
}

QString DatabaseError::toString() const
{
    return QStringLiteral("DatabaseError(type: ") + ::toString(type) + QStringLiteral(", message: ") + message
        + QStringLiteral(", timestamp: ") + timestamp.toString(Qt::ISODateWithMs) + QStringLiteral(")");
}

void DatabaseErrorStateService::storeEncryptionFailure(const QString& detail)
{
    storeCriticalError(QStringLiteral("Database encryption could not be initialized:\n\n") + detail
                           + QStringLiteral("\n\nThis may indicate:"
                                            "\n• SQLCipher library is missing or corrupted"
                                            "\n• Database file is corrupted"
                                            "\n• Insufficient system permissions"
                                            "\n• Security software interference"),
                       DatabaseErrorType::encryptionFailure);
}

void DatabaseErrorStateService::storeDatabaseCorruption(const QString& detail)
{
    storeCriticalError(QStringLiteral("Database file appears to be corrupted or inaccessible:\n\n") + detail
                           + QStringLiteral("\n\nThis may indicate:"
                                            "\n• File system corruption"
                                            "\n• Unauthorized file modification"
                                            "\n• Insufficient disk space"
                                            "\n• Security software blocking access"),
                       DatabaseErrorType::corruption);
}

void DatabaseErrorStateService::storeCriticalDatabaseError(const QString& detail)
{
    storeCriticalError(QStringLiteral("A critical security error occurred while initializing the database:\n\n") + detail
                           + QStringLiteral("\n\nThe application cannot continue safely. Please contact support or restart the application."),
                       DatabaseErrorType::critical);
}

void DatabaseErrorStateService::storeDamagedDatabaseFile(const QString& path)
{
    storeCriticalError(QStringLiteral("Database file appears to be corrupted or inaccessible:\n\n") + path
                           + QStringLiteral("\n\nThis may indicate:"
                                            "\n• File system corruption"
                                            "\n• Unauthorized file modification"
                                            "\n• Insufficient disk space"
                                            "\n• Security software blocking access"),
                       DatabaseErrorType::corruption, path);
}

void DatabaseErrorStateService::storeWrongDatabaseKey(const QString& path)
{
    storeCriticalError(QStringLiteral("The database key does not open the database file:\n\n") + path
                           + QStringLiteral("\n\nThe file was written with another key, or it is damaged. It has been left exactly as "
                                            "it was, and nothing is saved while the program runs without it."),
                       DatabaseErrorType::wrongKey, path);
}

void DatabaseErrorStateService::storeMissingDatabaseKey(const QString& path)
{
    storeCriticalError(QStringLiteral("The key of these books is not kept on this computer:\n\n") + path
                           + QStringLiteral("\n\nThe key stays in the keyring of the desktop session where the books were made, not in "
                                            "their folder, so a copy of the folder alone does not open them. The file has not been "
                                            "changed, converted or deleted, and nothing you enter now would be saved."),
                       DatabaseErrorType::keyMissing, path);
}

void DatabaseErrorStateService::storeKeyStoreFailure(KeyStoreFailure::Cause cause, const QString& path)
{
    DatabaseErrorType type = DatabaseErrorType::keyringNoAnswer;
    for (const auto& [t, c] : kKeyFailures)
        if (c == cause)
            type = t;
    // The stored text is the English one; the dialog shows it in the interface language.
    storeCriticalError(lookupAppLocalizations(QStringLiteral("en"))->format(keyStoreTextKeys(type).message, {path}), type, path);
}

void DatabaseErrorStateService::storeFolderNotWritable(const QString& folder)
{
    storeCriticalError(QStringLiteral("The program cannot write in the folder that holds the database file:\n\n") + folder
                           + QStringLiteral("\n\nThe file itself is not damaged and has not been changed. Until the folder can be "
                                            "written, nothing you enter would be saved.\n\nGive your user account permission to "
                                            "write in this folder, then start the program again."),
                       DatabaseErrorType::folderNotWritable, folder);
}

void DatabaseErrorStateService::storeFileNotWritable(const QString& path)
{
    storeCriticalError(QStringLiteral("The program may read the database file but not write it:\n\n") + path
                           + QStringLiteral("\n\nThe file itself is not damaged and has not been changed. Until it can be "
                                            "written, nothing you enter would be saved.\n\nGive your user account permission to "
                                            "write this file, then start the program again."),
                       DatabaseErrorType::fileNotWritable, path);
}

void DatabaseErrorStateService::storeDiskFull(const QString& folder)
{
    storeCriticalError(QStringLiteral("The disk that holds the database file is full:\n\n") + folder
                           + QStringLiteral("\n\nThe file itself is not damaged and has not been changed. Until there is room on the "
                                            "disk, nothing you enter would be saved.\n\nFree some space on this disk, then start the "
                                            "program again."),
                       DatabaseErrorType::diskFull, folder);
}

void DatabaseErrorStateService::storeCriticalError(const QString& message, DatabaseErrorType type, const QString& detail)
{
    state().error = DatabaseError{message, type, QDateTime::currentDateTime(), detail};
    state().shown = false;
    loggerDavuveZaz().error(QStringLiteral("Database error stored for later display: ") + ::toString(type)
                            + QStringLiteral(" - ") + message);
}

bool DatabaseErrorStateService::hasError()
{
    return state().error.has_value();
}

std::optional<DatabaseError> DatabaseErrorStateService::error()
{
    return state().error;
}

bool DatabaseErrorStateService::wasShown()
{
    return state().shown;
}

void DatabaseErrorStateService::markErrorAsShown()
{
    state().shown = true;
    loggerDavuveZaz().info(QStringLiteral("Database error dialog has been shown to user"));
}

QString DatabaseErrorStateService::titleFor(DatabaseErrorType type)
{
    switch (type) {
    case DatabaseErrorType::critical:
        return QStringLiteral("Database Security Exception");
    case DatabaseErrorType::encryptionFailure:
        return QStringLiteral("Database Encryption Failure");
    case DatabaseErrorType::corruption:
        return QStringLiteral("Database Corruption Detected");
    case DatabaseErrorType::wrongKey:
        return QStringLiteral("Database Key Does Not Open the File");
    case DatabaseErrorType::folderNotWritable:
        return QStringLiteral("Database Folder Cannot Be Written");
    case DatabaseErrorType::fileNotWritable:
        return QStringLiteral("Database File Cannot Be Written");
    case DatabaseErrorType::keyMissing:
        return QStringLiteral("Database Key Not on This Computer");
    case DatabaseErrorType::keyringLocked:
    case DatabaseErrorType::keyringNoAnswer:
    case DatabaseErrorType::keyFileUnreadable:
    case DatabaseErrorType::keyNotKept:
        return lookupAppLocalizations(QStringLiteral("en"))->text(keyStoreTextKeys(type).title);
    case DatabaseErrorType::diskFull:
        return QStringLiteral("Disk Full");
    }
    return {};
}

QString DatabaseErrorStateService::displayTitle(const DatabaseError& error)
{
    switch (error.type) {
    case DatabaseErrorType::corruption:
        return error.detail.isEmpty() ? titleFor(error.type) : loc("dbDamagedFileTitle");
    case DatabaseErrorType::wrongKey:
        return loc("dbKeyMismatchTitle");
    case DatabaseErrorType::folderNotWritable:
        return loc("dbFolderNotWritableTitle");
    case DatabaseErrorType::fileNotWritable:
        return loc("dbFileNotWritableTitle");
    case DatabaseErrorType::keyMissing:
        return loc("dbKeyMissingTitle");
    case DatabaseErrorType::diskFull:
        return loc("dbDiskFullTitle");
    default:
        return isKeyFailure(error.type) ? loc(keyStoreTextKeys(error.type).title) : titleFor(error.type);
    }
}

QString DatabaseErrorStateService::displayMessage(const DatabaseError& error)
{
    switch (error.type) {
    case DatabaseErrorType::corruption:
        return error.detail.isEmpty() ? error.message : locFormat("dbDamagedFileMessage", {error.detail});
    case DatabaseErrorType::wrongKey:
        return locFormat("dbKeyMismatchMessage", {error.detail});
    case DatabaseErrorType::folderNotWritable:
        return locFormat("dbFolderNotWritableMessage", {error.detail});
    case DatabaseErrorType::fileNotWritable:
        return locFormat("dbFileNotWritableMessage", {error.detail});
    case DatabaseErrorType::keyMissing:
        return locFormat("dbKeyMissingMessage", {error.detail});
    case DatabaseErrorType::diskFull:
        return locFormat("dbDiskFullMessage", {error.detail});
    default:
        return isKeyFailure(error.type) ? locFormat(keyStoreTextKeys(error.type).message, {error.detail}) : error.message;
    }
}

void DatabaseErrorStateService::resetForTests()
{
    state() = State{};
}
