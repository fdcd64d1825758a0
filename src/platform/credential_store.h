#pragma once

#include <QString>

#include <optional>

// The platform's credential store. On Linux: a JSON file readable only by the user (mode 0600)
// in the application-support folder. Values never reach the log.
class CredentialStore {
public:
    // Reads a value; none when absent or when the store cannot be read.
    static std::optional<QString> read(const QString& key);
    // Writes a value; false when the store cannot be written.
    static bool write(const QString& key, const QString& value);
    static bool remove(const QString& key);
    // The file that holds the store (for tests and diagnostics).
    static QString storePath();
};
