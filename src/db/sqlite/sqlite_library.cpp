#include "db/sqlite/sqlite_library.h"

#include <dlfcn.h>

namespace db {

SqliteLibrary::~SqliteLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void* SqliteLibrary::symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

std::shared_ptr<SqliteLibrary> SqliteLibrary::load(const QString& path, QString* error)
{
    dlerror();
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = QString::fromUtf8(dlerror());
        return nullptr;
    }
    std::shared_ptr<SqliteLibrary> lib(new SqliteLibrary());
    lib->m_handle = handle;
    lib->m_path = path;
    SqliteApi& a = lib->m_api;
    QString missing;
    auto resolve = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (!fn && missing.isEmpty())
            missing = QString::fromLatin1(name);
    };
    resolve(a.open_v2, "sqlite3_open_v2");
    resolve(a.close_v2, "sqlite3_close_v2");
    resolve(a.errmsg, "sqlite3_errmsg");
    resolve(a.extended_errcode, "sqlite3_extended_errcode");
    resolve(a.prepare_v2, "sqlite3_prepare_v2");
    resolve(a.step, "sqlite3_step");
    resolve(a.finalize, "sqlite3_finalize");
    resolve(a.reset, "sqlite3_reset");
    resolve(a.clear_bindings, "sqlite3_clear_bindings");
    resolve(a.bind_null, "sqlite3_bind_null");
    resolve(a.bind_int64, "sqlite3_bind_int64");
    resolve(a.bind_double, "sqlite3_bind_double");
    resolve(a.bind_text, "sqlite3_bind_text");
    resolve(a.bind_blob, "sqlite3_bind_blob");
    resolve(a.bind_parameter_count, "sqlite3_bind_parameter_count");
    resolve(a.column_count, "sqlite3_column_count");
    resolve(a.column_name, "sqlite3_column_name");
    resolve(a.column_type, "sqlite3_column_type");
    resolve(a.column_int64, "sqlite3_column_int64");
    resolve(a.column_double, "sqlite3_column_double");
    resolve(a.column_text, "sqlite3_column_text");
    resolve(a.column_blob, "sqlite3_column_blob");
    resolve(a.column_bytes, "sqlite3_column_bytes");
    resolve(a.changes, "sqlite3_changes");
    resolve(a.last_insert_rowid, "sqlite3_last_insert_rowid");
    resolve(a.get_autocommit, "sqlite3_get_autocommit");
    resolve(a.libversion, "sqlite3_libversion");
    a.threadsafe = reinterpret_cast<int (*)()>(dlsym(handle, "sqlite3_threadsafe"));
    a.prepare_v3 = reinterpret_cast<decltype(a.prepare_v3)>(dlsym(handle, "sqlite3_prepare_v3"));
    a.db_config = reinterpret_cast<decltype(a.db_config)>(dlsym(handle, "sqlite3_db_config"));
    a.system_errno = reinterpret_cast<decltype(a.system_errno)>(dlsym(handle, "sqlite3_system_errno"));
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("missing symbol ") + missing;
        return nullptr;
    }
    return lib;
}

} // namespace db
