#pragma once

#include <QString>

#include <vector>

// The database key, a deployment setting: DATABASE_KEY from the environment file, else from the
// settings; otherwise a random 104-character key made at first start and kept in the credential
// store. The key is never logged.
class DatabaseKey {
public:
    // Throws std::runtime_error when a new key cannot be stored (a key that is not kept would make
    // the file unreadable at the next start).
    static QString resolve();
    // The keys this installation keeps (the settings value, then the credential store's key),
    // distinct and not empty, for a file that the key of resolve() does not open. Never makes one.
    static std::vector<QString> storedKeys();
    static QString generate();
    static constexpr int kLength = 104;
    static inline const char* kCredentialKey = "orvane_database_key";
};
