#pragma once

#include "plain_sql.h"

#include <memory>

class AppDatabase;

// The item import's paths: a 10,000-row file read, checked and stored, a grid checked again
// after one edit, and the bulk editor's save of 500 rows.
void addItemImportPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain);
