#pragma once

#include <QtGlobal>

namespace db {

class SqliteConnection;

// Changes whenever the connection runs a CREATE, DROP or ALTER statement, and differs between any
// two connections of the process: what was read from the schema under one value holds while the
// value stands. 0 for a connection that is closed.
quint64 schemaGeneration(const SqliteConnection& connection);

} // namespace db
