#pragma once

#include "plain_sql.h"

#include <memory>

class AppDatabase;

// The administration screens' reads: the test before a firm deletion over the shop's ledger.
void addAdminStaffPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain);
