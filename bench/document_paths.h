#pragma once

#include "plain_sql.h"

#include "db/app_database.h"

#include <QDateTime>

#include <memory>

// Saving, editing and deleting a 20-line sale bill through the document holder (batches, a bank
// payment, two links to earlier payments), each against its statements replayed plainly.
void addDocumentPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain, const QDateTime& today, int items);
