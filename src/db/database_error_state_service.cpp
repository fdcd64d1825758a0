#include "db/database_error_state_service.h"

#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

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
        return titleFor(error.type);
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
        return error.message;
    }
}

void DatabaseErrorStateService::resetForTests()
{
    state() = State{};
}
