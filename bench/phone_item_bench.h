#pragma once

#include "plain_sql.h"

#include <memory>

class AppDatabase;

// The phone item detail's paths: a page of the busiest item's movements as the list appends it
// (the page and the warehouse each of its lines names).
void addPhoneItemPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain);
