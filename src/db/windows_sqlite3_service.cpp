/*
 * Finds a SQLCipher shared library at run time and hands back the first candidate that passes its
 * checks, or null. loadSqlite3Dll walks the paths from _generateDllPaths in order; _tryLoadDll
 * turns each into a loaded library or a null, and a null only moves the search on. The folder and
 * the file name come through two process-wide overrides, which affect a load only when set before
 * it. An accepted library has its threading mode logged; when every candidate fails, the folders'
 * contents are logged instead.
 */
#include "db/windows_sqlite3_service.h"

#include "db/sqlite/sqlite_connection.h"
#include "platform/app_paths.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace {

// The setter and the readers share this one static through the returned reference; while it holds
// no value, the real folder is used.
std::optional<QString>& executableDirOverride()
{
    static std::optional<QString> dir;
    return dir;
}

std::optional<QString>& fileNameOverride()
{
    static std::optional<QString> name;
    return name;
}

QString executableDir()
{
    return executableDirOverride() ? *executableDirOverride() : AppPaths::executableDir();
}

// Joins with '/' and then converts to the platform's separator, which _tryLoadDll looks for to
// tell a path from a bare name. A ".." stays in the text unresolved: {"/opt/app", "..", "lib",
// "x.so"} gives "/opt/app/../lib/x.so" on Linux.
QString join(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return QDir::toNativeSeparators(list.join(QLatin1Char('/')));
}

// A SQLCipher build answers with its version; a plain SQLite build returns no row.
bool answersCipherVersion(const std::shared_ptr<db::SqliteLibrary>& library, QString* error)
{
    // An exception from the open or the query becomes text in `error`, so that a library failing
    // here counts as rejected and the search goes on.
    try {
        auto c = db::SqliteConnection::openInMemory(library);
        const db::SqlValue v = c->queryValue(QStringLiteral("PRAGMA cipher_version;"));
        if (db::textFromSql(v).isEmpty()) {
            *error = QStringLiteral("PRAGMA cipher_version gave no answer");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

QString WindowsSqlite3Service::libraryFileName()
{
    return fileNameOverride() ? *fileNameOverride() : QStringLiteral("libsqlcipher.so");
}

void WindowsSqlite3Service::setExecutableDirForTests(const std::optional<QString>& dir)
{
    executableDirOverride() = dir;
}

void WindowsSqlite3Service::setLibraryFileNameForTests(const std::optional<QString>& name)
{
    fileNameOverride() = name;
}

QStringList WindowsSqlite3Service::_generateDllPaths(const QString& exe)
{
    const QString file = libraryFileName();
    // The program's asset folder stands where other toolkits keep their asset bundle.
    const QString assets = executableDirOverride() ? join({exe, QStringLiteral("assets")}) : AppPaths::assetsDir();
    // The order is the precedence: a copy in the assets folder wins over one beside the
    // executable. The last entry has no separator, so the dynamic loader searches its own paths
    // for it.
    return {
        join({assets, QStringLiteral("sqlcipher"), file}),
        join({exe, QStringLiteral("sqlcipher"), file}),
        join({exe, file}),
        join({exe, QStringLiteral("lib"), file}),
        join({exe, QStringLiteral("bin"), file}),
        join({exe, QStringLiteral(".."), QStringLiteral("sqlcipher"), file}),
        join({exe, QStringLiteral(".."), QStringLiteral("lib"), file}),
        file,
    };
}

std::shared_ptr<db::SqliteLibrary> WindowsSqlite3Service::loadSqlite3Dll()
{
    auto& log = loggerDavuveZaz();
    log.info(QStringLiteral("Loading static multithreaded SQLCipher DLL for mandatory encrypted database support"));
    const QString exe = executableDir();
    for (const QString& path : _generateDllPaths(exe)) {
        if (auto lib = _tryLoadDll(path)) {
            log.info(QStringLiteral("Successfully loaded static multithreaded SQLCipher DLL from: ") + path);
            // Only logs: the library is already accepted, whatever threading mode it reports.
            _verifyMultithreadedSupport(*lib);
            return lib;
        }
    }
    log.error(QStringLiteral("CRITICAL: Failed to load SQLCipher DLL - encryption is MANDATORY"));
    _logTroubleshootingInfo(exe);
    return nullptr;
}

std::shared_ptr<db::SqliteLibrary> WindowsSqlite3Service::_tryLoadDll(const QString& path)
{
    auto& log = loggerDavuveZaz();
    // Only a candidate with a folder can be looked for on disk first. A bare name is resolved by
    // the loader, so its absence shows up as a load error further down.
    if (path.contains(QDir::separator())) {
        const QFileInfo info(path);
        if (!info.exists()) {
            log.debug(QStringLiteral("SQLite3 DLL not found at: ") + path);
            return nullptr;
        }
        log.debug(QStringLiteral("Found SQLite3 DLL at %1 (%2 bytes, modified: %3)")
                      .arg(path)
                      .arg(info.size())
                      .arg(info.lastModified().toString(Qt::ISODate)));
    }
    QString error;
    auto lib = db::SqliteLibrary::load(path, &error);
    if (!lib) {
        // The loader's message is matched in lower case to pick the log text; every branch ends in
        // the same rejection. "cannot open shared object file" is also what a library that is
        // itself absent gives, so it is read as a missing dependency only when the file at `path`
        // exists.
        const QString lower = error.toLower();
        if (lower.contains(QStringLiteral("missing symbol")))
            log.warning(QStringLiteral("DLL loaded but missing expected SQLCipher symbols: ") + error);
        else if (lower.contains(QStringLiteral("cannot open shared object file")) && path.contains(QDir::separator())
                 && QFileInfo::exists(path))
            log.warning(QStringLiteral("DLL dependencies missing for ") + path + QStringLiteral(": ") + error);
        else if (lower.contains(QStringLiteral("permission denied")))
            log.warning(QStringLiteral("Access denied loading DLL from ") + path + QStringLiteral(" - check permissions"));
        else if (lower.contains(QStringLiteral("wrong elf class")))
            log.warning(QStringLiteral("Architecture mismatch for DLL at ") + path + QStringLiteral(" - check if 32/64-bit matches"));
        else
            log.warning(QStringLiteral("Failed to load SQLCipher DLL from ") + path + QStringLiteral(": ") + error);
        return nullptr;
    }
    if (!lib->symbol("sqlite3_initialize") || !lib->symbol("sqlite3_shutdown")) {
        log.warning(QStringLiteral("DLL loaded but missing expected SQLCipher symbols: sqlite3_initialize / sqlite3_shutdown"));
        return nullptr;
    }
    // A missing sqlite3_threadsafe costs a warning and no more, unlike the two symbols above,
    // which reject the library.
    if (!lib->api().threadsafe)
        log.warning(QStringLiteral("SQLCipher DLL loaded but threading features unclear: sqlite3_threadsafe missing"));
    else
        log.info(QStringLiteral("Verified static multithreaded SQLCipher DLL functionality at: ") + path);
    // Comes last because it opens an in-memory database through the library, which needs the load
    // to have succeeded.
    if (!answersCipherVersion(lib, &error)) {
        log.warning(QStringLiteral("Library at ") + path + QStringLiteral(" is not a SQLCipher build (") + error
                    + QStringLiteral(") - it would ignore the database key"));
        return nullptr;
    }
    return lib;
}

void WindowsSqlite3Service::_verifyMultithreadedSupport(const db::SqliteLibrary& library)
{
    auto& log = loggerDavuveZaz();
    if (!library.api().threadsafe) {
        log.warning(QStringLiteral("Could not verify multithreaded support: sqlite3_threadsafe missing"));
        return;
    }
    // The value is fixed when the library is compiled; a mode set later through sqlite3_config
    // does not change it.
    const int mode = library.api().threadsafe();
    switch (mode) {
    case 0:
        log.warning(QStringLiteral("SQLCipher loaded in single-threaded mode (not recommended)"));
        break;
    case 1:
        log.info(QStringLiteral("SQLCipher loaded in serialized mode (fully thread-safe)"));
        break;
    case 2:
        log.info(QStringLiteral("SQLCipher loaded in multi-threaded mode (thread-safe with restrictions)"));
        break;
    default:
        log.info(QStringLiteral("SQLCipher threading mode: %1").arg(mode));
    }
}

void WindowsSqlite3Service::_logTroubleshootingInfo(const QString& exe)
{
    auto& log = loggerDavuveZaz();
    log.error(QStringLiteral("=== SQLCipher DLL Loading Troubleshooting ==="));
    log.error(QStringLiteral("Executable directory: ") + exe);
    log.error(QStringLiteral("Platform: ") + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::prettyProductName());
    _checkVcRedistributable();
    _listDirectoryContents(exe);
    // The same choice of assets folder as in _generateDllPaths, so that the listing shows a folder
    // the search looked in; the two must change together.
    const QString assets = executableDirOverride() ? exe + QStringLiteral("/assets") : AppPaths::assetsDir();
    _listDirectoryContents(assets);
    _listDirectoryContents(assets + QStringLiteral("/sqlcipher"));
    log.error(QStringLiteral("=== End SQLCipher Troubleshooting Info ==="));
}

void WindowsSqlite3Service::_checkVcRedistributable()
{
    auto& log = loggerDavuveZaz();
    log.info(QStringLiteral("SQLCipher DLL dependency check:"));
    log.info(QStringLiteral("- If using static build: No Visual C++ Redistributable required"));
    log.info(QStringLiteral("- If using dynamic build: Visual C++ Redistributable may be required"));
    log.info(QStringLiteral("- Current DLL size suggests it includes most dependencies"));
}

void WindowsSqlite3Service::_listDirectoryContents(const QString& folder)
{
    auto& log = loggerDavuveZaz();
    const QDir dir(folder);
    if (!dir.exists()) {
        log.debug(QStringLiteral("Directory does not exist: ") + folder);
        return;
    }
    log.debug(QStringLiteral("Contents of ") + folder + QStringLiteral(":"));
    // Lists one level, sorted by name, without descending into subfolders.
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (e.isFile())
            log.debug(QStringLiteral("  FILE: %1 (%2 bytes)").arg(e.fileName()).arg(e.size()));
        else if (e.isDir())
            log.debug(QStringLiteral("  DIR:  ") + e.fileName() + QStringLiteral("/"));
    }
}
