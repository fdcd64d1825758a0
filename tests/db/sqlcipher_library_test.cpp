#include "support/temp_app_folders.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <gtest/gtest.h>

// The library the build puts next to the executables must be the cipher-enabled one.
namespace {

struct Api {
    void* handle = nullptr;
    int (*open)(const char*, void**) = nullptr;
    int (*exec)(void*, const char*, int (*)(void*, int, char**, char**), void*, char**) = nullptr;
    int (*close)(void*) = nullptr;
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
    return api;
}

int firstValue(void* out, int, char** values, char**)
{
    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
    return 0;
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
