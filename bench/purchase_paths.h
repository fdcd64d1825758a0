#pragma once

#include "plain_sql.h"
#include "shop_data.h"

#include "db/app_database.h"

#include <QDateTime>

#include <memory>

// The purchase side through the purchase holder: a 20-line bill bringing 20 new batches with a
// bank payment, its edit, a 20-line return lowering existing batches, and the purchase bills list
// (newest page with its count, a search, the summary cards), each against its statements replayed
// plainly. Needs the services addDocumentPaths registers; writes the shop's purchase history once.
// Writes the shop's purchase history into `db` unless it is there.
void writePurchaseHistory(AppDatabase& db, const QDateTime& start, const ShopSize& size);

// A purchase bill of `lines` lines, each in a batch of its own, stored through the purchase holder
// after addPurchasePaths has run; its id.
QString storePurchaseBill(const QDateTime& today, int items, int lines);

void addPurchasePaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain, const QDateTime& today, const ShopSize& size);
