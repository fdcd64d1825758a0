#pragma once

#include "plain_sql.h"

#include "db/app_database.h"

#include <QDateTime>

#include <memory>

// The stock reports over the shop's year: stock summary and detail, today's stock, low stock,
// product profit and loss, one item's days.
void addStockReportPaths(std::shared_ptr<AppDatabase> db, PlainSql& plain, const QDateTime& firstDay, const QDateTime& lastDay);
