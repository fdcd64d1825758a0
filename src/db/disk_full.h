#pragma once

#include "db/sql_value.h"
#include "platform/file_writing.h"

#include <cerrno>
#include <exception>

namespace db {

// Whether `e` is SQLite's "database or disk is full" (SQLITE_FULL, of any extended code): the disk,
// or the file's page limit, took no more. Its text is then the user's, in the user's language. A
// file the disk had no room for (the preference store, a credential) is a full disk too.
inline bool isDiskFull(const std::exception& e)
{
    if (const auto* failure = dynamic_cast<const DatabaseException*>(&e))
        return (failure->code() & 0xff) == 13;
    const auto* refused = dynamic_cast<const file_writing::CannotWrite*>(&e);
    return refused && (refused->error() == ENOSPC || refused->error() == EDQUOT);
}

} // namespace db
