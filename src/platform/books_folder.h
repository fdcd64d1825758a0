#pragma once

#include <QString>

// The files of one business's books in the application-support folder, and what they tell about
// its keys: the books file (DATABASE_NAME), the settings store sealed with its own key
// (preferences.enc) and the credentials file. A key is never made where one of them says a key
// already exists somewhere.
class BooksFolder {
public:
    // The credential names of the two keys.
    static inline const char* kDatabaseKeyName = "orvane_database_key";
    static inline const char* kPreferencesKeyName = "orvane_preferences_key";

    // The application-support folder + DATABASE_NAME ("inventory_test.sqlite" when absent).
    static QString booksFile();
    // The application-support folder + "/preferences.enc".
    static QString preferencesFile();
    // A file of encrypted books: there, not empty, and not plain SQLite (which the opening
    // converts with a new key).
    static bool holdsEncryptedBooks(const QString& path);
    // The database key given by the deployment: DATABASE_KEY of the environment file, else of the
    // settings; empty when neither gives one.
    static QString configuredDatabaseKey();
    // True when the books file holds encrypted books and no key for them is kept here (none
    // configured, none in the credential store): a copy of a folder whose keys stayed elsewhere,
    // or a keyring that gives no answer. No key of any kind may be made then.
    static bool booksWithoutTheirKey();
};
