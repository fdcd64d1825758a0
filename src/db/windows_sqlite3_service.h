#pragma once

#include "db/sqlite/sqlite_library.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Finds and loads the cipher-enabled SQLite library (on Linux "libsqlcipher.so") shipped beside
// the executable, then the system's default lookup. A library is accepted only when it answers
// "PRAGMA cipher_version" (a plain SQLite build ignores the key and would store data in clear).
class WindowsSqlite3Service {
public:
    // The loaded and verified library, or null after logging the troubleshooting block.
    static std::shared_ptr<db::SqliteLibrary> loadSqlite3Dll();

    // The eight candidates, in the order they are tried; the last is the bare name.
    static QStringList _generateDllPaths(const QString& executableDir);
    // The library at `path` when it loads, has the expected symbols and is a SQLCipher build.
    static std::shared_ptr<db::SqliteLibrary> _tryLoadDll(const QString& path);
    static void _verifyMultithreadedSupport(const db::SqliteLibrary& library);
    static void _logTroubleshootingInfo(const QString& executableDir);
    static void _checkVcRedistributable();
    static void _listDirectoryContents(const QString& folder);

    static QString libraryFileName();

    // Tests: another executable folder and library file name (empty optional restores the real ones).
    static void setExecutableDirForTests(const std::optional<QString>& dir);
    static void setLibraryFileNameForTests(const std::optional<QString>& name);
};
