#pragma once

#include "platform/books_folder.h"

#include <QString>

#include <stdexcept>
#include <vector>

// The database file holds encrypted books, and this installation keeps no key for them (a copy of
// the books' folder, whose key stayed in the keyring of the session that made it). The text names
// the file, never a key.
class DatabaseKeyMissing : public std::runtime_error {
public:
    explicit DatabaseKeyMissing(const QString& databasePath);
    QString databasePath() const { return m_path; }

private:
    QString m_path;
};

// The database key, a deployment setting: DATABASE_KEY from the environment file, else from the
// settings; otherwise a random 104-character key made when the books are first made and kept in
// the credential store. The key is never logged.
class DatabaseKey {
public:
    // Throws KeyStoreFailure, having written nothing, when a new key cannot be stored (a key that
    // is not kept would make the file unreadable at the next start) or when the keyring gives no
    // definite answer (it may hold the key: none is made over it, except on the folder's first
    // start, where the key goes to the credentials file).
    static QString resolve();
    // As resolve(), for the database file at `databasePath`: when that file already holds
    // encrypted books and no key is kept, throws DatabaseKeyMissing instead of making a key.
    static QString resolve(const QString& databasePath);
    // The keys this installation keeps (the settings value, then the credential store's keys:
    // the keyring's and a different copy in the file), distinct and not empty, for a file that
    // the key of resolve() does not open. Never makes one.
    static std::vector<QString> storedKeys();
    static QString generate();
    static constexpr int kLength = 104;
    static inline const char* kCredentialKey = BooksFolder::kDatabaseKeyName;
};
