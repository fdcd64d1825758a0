#pragma once

#include "db/database_engine.h"

#include <type_traits>

namespace db {

// While one lives, a transaction opened inside the engine's current transaction joins it instead
// of keeping a savepoint of its own (see wholeTransaction).
class JoinNestedTransactions {
public:
    explicit JoinNestedTransactions(DatabaseEngine& database);
    ~JoinNestedTransactions();
    JoinNestedTransactions(const JoinNestedTransactions&) = delete;
    JoinNestedTransactions& operator=(const JoinNestedTransactions&) = delete;

private:
    DatabaseEngine& m_database;
};

// As database.transaction(body), with the transactions `body` opens inside joined to this one. For
// a large write that succeeds or fails as a whole (nothing in it catches a failed step and goes
// on): a savepoint copies every page first changed under it into a journal in the cipher's locked
// memory and hands it all back at its release, a large share of a write of thousands of rows. A
// throw anywhere still rolls the whole transaction back.
template <typename F>
auto wholeTransaction(DatabaseEngine& database, F&& body) -> std::invoke_result_t<F>
{
    return database.transaction([&]() -> std::invoke_result_t<F> {
        JoinNestedTransactions joined(database);
        return body();
    });
}

} // namespace db
