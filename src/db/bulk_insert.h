#pragma once

#include "db/database_engine.h"

#include <vector>

// Inserts of many rows of one table. Into a table with insert triggers, a few dozen rows to a
// statement: a statement that fires triggers (or may fail part-way) keeps a journal of every page
// it changes until it ends, in small blocks of the cipher's locked memory: written a row to a
// statement, that journal is paid once per row and costs far more than the row itself. Into a
// table without triggers or foreign keys, inside a transaction, up to 64 rows to a statement
// written "OR FAIL": such a statement cannot abort half-way and keeps no journal, and the rows
// share one statement's work. Otherwise one row to a statement: a single-row insert keeps no
// journal, while a statement of many rows that may abort journals a page per row of each
// random-keyed index. The rows go in in their order and the triggers fire for each row, as with
// one statement per row. A table whose inserts are followed up (insert_follow_ups) has no insert
// trigger: the rows of consecutive statements are followed up once. Call inside a transaction:
// a failing row stops its statement there (the rows before it written, as with a statement per
// row), and the caller's rollback takes the others back.
namespace db {

// Consecutive rows that set the same columns share a statement. The values are taken out of
// `rows`.
void insertRows(DatabaseEngine& database, const TableBase& table, std::vector<ColumnMap>&& rows);

template <typename T>
void insertRows(DatabaseEngine& database, const T& table, const std::vector<typename T::Companion>& rows)
{
    std::vector<ColumnMap> maps;
    maps.reserve(rows.size());
    for (const auto& c : rows)
        maps.push_back(c.toColumns());
    insertRows(database, static_cast<const TableBase&>(table), std::move(maps));
}

} // namespace db
