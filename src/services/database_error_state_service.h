#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

enum class DatabaseErrorType { critical, encryptionFailure, corruption };

// "DatabaseErrorType.corruption" and its kin.
QString toString(DatabaseErrorType type);

// One failure met while the database was opened, kept for the splash screen.
struct DatabaseError {
    QString message;
    DatabaseErrorType type = DatabaseErrorType::critical;
    QDateTime timestamp;

    QString toString() const;
};

// The one process-wide record of a failure while the database was opened. Nothing is kept on
// disk: a new process starts with no error. The dialog that shows it lives with the splash screen.
class DatabaseErrorStateService {
public:
    static void storeEncryptionFailure(const QString& detail);
    static void storeDatabaseCorruption(const QString& detail);
    static void storeCriticalDatabaseError(const QString& detail);
    // Makes `message` the held error (replacing any earlier one) and clears the shown flag.
    static void storeCriticalError(const QString& message, DatabaseErrorType type);

    static bool hasError();
    static std::optional<DatabaseError> error();
    static bool wasShown();
    static void markErrorAsShown();
    // The dialog title of an error type.
    static QString titleFor(DatabaseErrorType type);

    static void resetForTests();
};
