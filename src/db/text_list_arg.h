#pragma once

#include "db/sql_value.h"

#include <QStringList>

namespace db {

// A list of texts as one bound value: their JSON array, which a statement reads with json_each(?).
SqlValue textListArg(const QStringList& texts);

} // namespace db
