#include "support/temp_app_folders.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// The library the build puts next to the executables must be the cipher-enabled one.
namespace {

struct Api {
    void* handle = nullptr;
    int (*open)(const char*, void**) = nullptr;
    int (*exec)(void*, const char*, int (*)(void*, int, char**, char**), void*, char**) = nullptr;
    int (*close)(void*) = nullptr;
    void* (*malloc)(int) = nullptr;
    void (*free)(void*) = nullptr;
    void* (*realloc)(void*, int) = nullptr;
    int (*msize)(void*) = nullptr;
};

Api loadApi()
{
    Api api;
    const QByteArray path = (QCoreApplication::applicationDirPath() + QStringLiteral("/libsqlcipher.so")).toUtf8();
    api.handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!api.handle)
        return api;
    api.open = reinterpret_cast<decltype(api.open)>(dlsym(api.handle, "sqlite3_open"));
    api.exec = reinterpret_cast<decltype(api.exec)>(dlsym(api.handle, "sqlite3_exec"));
    api.close = reinterpret_cast<decltype(api.close)>(dlsym(api.handle, "sqlite3_close"));
    api.malloc = reinterpret_cast<decltype(api.malloc)>(dlsym(api.handle, "sqlite3_malloc"));
    api.free = reinterpret_cast<decltype(api.free)>(dlsym(api.handle, "sqlite3_free"));
    api.realloc = reinterpret_cast<decltype(api.realloc)>(dlsym(api.handle, "sqlite3_realloc"));
    api.msize = reinterpret_cast<decltype(api.msize)>(dlsym(api.handle, "sqlite3_msize"));
    return api;
}

int firstValue(void* out, int, char** values, char**)
{
    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
    return 0;
}

// The kilobytes the kernel keeps locked in the mapping that holds `p` (-1: no mapping found).
long lockedKbAround(const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(' ') != std::string::npos) {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("Locked:", 0) == 0)
            return std::stol(line.substr(7));
    }
    return -1;
}

} // namespace

TEST(SqlcipherLibrary, EncryptsNewFilesAndReportsCipherVersion)
{
    TempAppFolders folders;
    Api api = loadApi();
    ASSERT_NE(api.handle, nullptr) << dlerror();
    ASSERT_TRUE(api.open && api.exec && api.close);

    const QString file = folders.appSupport() + QStringLiteral("/probe.sqlite");
    void* db = nullptr;
    ASSERT_EQ(api.open(file.toUtf8().constData(), &db), 0);
    ASSERT_EQ(api.exec(db, "PRAGMA key = 'probe-key';", nullptr, nullptr, nullptr), 0);
    std::string version;
    ASSERT_EQ(api.exec(db, "PRAGMA cipher_version;", firstValue, &version, nullptr), 0);
    EXPECT_FALSE(version.empty());
    ASSERT_EQ(api.exec(db, "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('secret text');", nullptr, nullptr, nullptr), 0);
    api.close(db);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 16);
    EXPECT_NE(bytes.left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(bytes.contains("secret text"));
    dlclose(api.handle);
}

// A write that stops half-way inside a transaction is undone from the statement journal, which the
// build gives chunks of sixteen pages: a statement and a savepoint that each journal far more than
// one chunk (about 300 pages of rows, with the memory security and the in-memory temp store the
// program opens with) must come back exactly, and the transaction's other work must stay.
TEST(SqlcipherLibrary, AWriteStoppedHalfWayComesBackFromAJournalOfManyChunks)
{
    TempAppFolders folders;
    Api api = loadApi();
    ASSERT_NE(api.handle, nullptr) << dlerror();
    const QString file = folders.appSupport() + QStringLiteral("/journal.sqlite");
    void* db = nullptr;
    ASSERT_EQ(api.open(file.toUtf8().constData(), &db), 0);
    auto exec = [&](const char* sql) { return api.exec(db, sql, nullptr, nullptr, nullptr); };
    auto value = [&](const char* sql) {
        std::string out;
        EXPECT_EQ(api.exec(db, sql, firstValue, &out, nullptr), 0) << sql;
        return out;
    };
    ASSERT_EQ(exec("PRAGMA key = 'journal-key'; PRAGMA cipher_memory_security = ON; PRAGMA journal_mode = WAL; "
                   "PRAGMA temp_store = MEMORY;"),
              0);
    // 1,200 rows of about 1 KB: an update of all of them changes some 300 pages.
    ASSERT_EQ(exec("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, body TEXT);"
                   "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1200) "
                   "INSERT INTO t SELECT i, i, printf('%.1000c', 'a') FROM k;"
                   "CREATE TABLE seen (n INTEGER);"
                   "CREATE TRIGGER t_stop AFTER UPDATE ON t WHEN NEW.n = -1200 BEGIN SELECT RAISE(ABORT, 'stopped'); END;"
                   "CREATE TRIGGER t_seen AFTER UPDATE ON t BEGIN INSERT INTO seen VALUES (abs(NEW.n)); END;"),
              0);
    const std::string before = value("SELECT sum(n) || ':' || sum(length(body)) || ':' || count(*) FROM t");

    ASSERT_EQ(exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (5000, 5000, 'kept');"), 0);
    // The update reaches its last row, whose trigger stops it: every row it changed comes back.
    EXPECT_NE(exec("UPDATE t SET n = -n, body = printf('%.1000c', 'b') WHERE id <= 1200;"), 0);
    EXPECT_EQ(value("SELECT count(*) FROM seen"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE body LIKE 'b%' OR n < 0"), "0");
    // A savepoint rolled back after as many pages changed.
    ASSERT_EQ(exec("SAVEPOINT s; UPDATE t SET body = printf('%.1000c', 'c') WHERE id <= 1200; DELETE FROM t WHERE id % 2 = 0 AND id <= 1200;"
                   "ROLLBACK TO s; RELEASE s;"),
              0);
    ASSERT_EQ(exec("COMMIT;"), 0);
    api.close(db);

    // Read back from the file: the rows as they were, and the transaction's own insert.
    ASSERT_EQ(api.open(file.toUtf8().constData(), &db), 0);
    ASSERT_EQ(exec("PRAGMA key = 'journal-key';"), 0);
    EXPECT_EQ(value("SELECT sum(n) || ':' || sum(length(body)) || ':' || count(*) FROM t WHERE id <= 1200"), before);
    EXPECT_EQ(value("SELECT body FROM t WHERE id = 5000"), "kept");
    EXPECT_EQ(value("SELECT count(*) FROM seen"), "0");
    api.close(db);
    dlclose(api.handle);
}

// The IV stored with each page (its reserve's first 16 bytes, before the HMAC) is fresh for every
// page written: within a file over many transactions, and between a process and a child forked
// from it after both have written, so no two pages anywhere share one.
TEST(SqlcipherLibrary, EveryPageWrittenHasAnIvOfItsOwnAlsoAfterAFork)
{
    TempAppFolders folders;
    Api api = loadApi();
    ASSERT_NE(api.handle, nullptr) << dlerror();
    constexpr int kPage = 4096;
    constexpr int kReserve = 80; // a 16-byte IV and a 64-byte HMAC
    const auto write = [&](const std::string& path) {
        void* db = nullptr;
        if (api.open(path.c_str(), &db) != 0)
            return false;
        bool ok = api.exec(db, "PRAGMA key = 'iv-key'; PRAGMA cipher_memory_security = ON; CREATE TABLE t (a);", nullptr, nullptr, nullptr) == 0;
        for (int i = 0; ok && i < 20; ++i)
            ok = api.exec(db, "INSERT INTO t SELECT printf('%.3000c', 'q') FROM (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3);", nullptr,
                          nullptr, nullptr)
                == 0;
        api.close(db);
        return ok;
    };
    const std::string dir = folders.appSupport().toStdString();
    // The parent draws IVs first, so any it had drawn ahead are there to be copied into the child.
    ASSERT_TRUE(write(dir + "/before.sqlite"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(write(dir + "/child.sqlite") ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(write(dir + "/parent.sqlite"));

    std::set<std::string> seen;
    int pages = 0;
    for (const char* name : {"/before.sqlite", "/child.sqlite", "/parent.sqlite"}) {
        std::ifstream in(dir + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), std::size_t(10 * kPage)) << name;
        for (std::size_t at = 0; at + kPage <= bytes.size(); at += kPage, ++pages)
            EXPECT_TRUE(seen.insert(bytes.substr(at + kPage - kReserve, 16)).second) << name << " page " << at / kPage + 1;
    }
    EXPECT_EQ(int(seen.size()), pages);
    dlclose(api.handle);
}

// With the memory security on, a block the library frees is wiped, and may be kept locked for the
// next allocation of about the same size: what comes back holds nothing of what was written, and
// its pages are locked.
TEST(SqlcipherLibrary, AFreedBlockComesBackWipedAndLocked)
{
    TempAppFolders folders;
    Api api = loadApi();
    ASSERT_NE(api.handle, nullptr) << dlerror();
    ASSERT_TRUE(api.malloc && api.free);
    const QString file = folders.appSupport() + QStringLiteral("/pool.sqlite");
    void* db = nullptr;
    ASSERT_EQ(api.open(file.toUtf8().constData(), &db), 0);
    ASSERT_EQ(api.exec(db, "PRAGMA key = 'pool-key'; PRAGMA cipher_memory_security = ON; CREATE TABLE t (a);", nullptr, nullptr, nullptr), 0);

    // Where the process cannot lock memory (a limit of none; the address sanitizer takes locking
    // away), nothing is locked to look at.
    static char probe[8192];
    const bool canLock = mlock(probe, sizeof probe) == 0 && lockedKbAround(probe) > 0;
    munlock(probe, sizeof probe);
    const char secret[] = "the shop's secret figures";
    // Sizes as a page, a journal chunk and a cursor take them; the second of each pair asks for
    // a little more than the first.
    for (const auto& [first, second] : {std::pair{3000, 3050}, std::pair{4400, 4500}, std::pair{60000, 65536}, std::pair{200, 200}}) {
        auto* block = static_cast<char*>(api.malloc(first));
        ASSERT_NE(block, nullptr);
        for (int i = 0; i + int(sizeof secret) <= first; i += int(sizeof secret))
            std::memcpy(block + i, secret, sizeof secret);
        api.free(block);
        auto* again = static_cast<char*>(api.malloc(second));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::string(again, std::size_t(second)).find("secret"), std::string::npos) << first;
        if (canLock)
            EXPECT_GT(lockedKbAround(again), 0) << first;
        std::memset(again, 0x5a, std::size_t(second)); // the whole of what was asked is there
        api.free(again);
    }
    // A block grown keeps what it held, through larger sizes and past the largest the library
    // keeps for itself (a sorter's or a big statement's), and reports at least what was asked.
    ASSERT_TRUE(api.realloc && api.msize);
    auto* grown = static_cast<char*>(api.malloc(100));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 100; ++i)
        grown[i] = char('a' + i % 26);
    for (int size : {120, 5000, 70000, 300000, 1000}) {
        grown = static_cast<char*>(api.realloc(grown, size));
        ASSERT_NE(grown, nullptr) << size;
        EXPECT_GE(api.msize(grown), size);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(grown[i], char('a' + i % 26)) << size << " at " << i;
        std::memset(grown + 100, 0x33, std::size_t(std::min(size, api.msize(grown)) - 100));
        if (canLock)
            EXPECT_GT(lockedKbAround(grown), 0) << size;
    }
    api.free(grown);
    api.close(db);
    dlclose(api.handle);
}
