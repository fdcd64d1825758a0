#pragma once

#include <QString>
#include <QStringList>

#include <map>

class AppDatabase;

// Per warehouse, item, unit and conversion of the movements, the running sum of the live
// stock-moving movements of `stock_transaction` in the item's base unit (each movement's signed
// quantity divided by the rate it resolves to now), kept in every write's transaction, whoever
// writes (the document logic, adjustments, transfers, the sync pull, an import, a firm's
// deletion): by triggers on the changes and deletions, and for the inserts by `movementsAdded`,
// which the database object runs once for the rows of consecutive inserts. The stock of a
// warehouse's item is then a row or two read instead of a sum over every movement it ever had.
//
// A movement's rate depends on rows other than its own: the item's unit and conversion, the
// conversion row and its secondary unit. A change of any of these sums the movements of the
// units and conversions it touches again, so that a kept figure always divides each movement by
// the rate the plain sum gives it.
//
// The sums are added up the way SQLite's TOTAL() adds (Kahan-Babuska-Neumaier: a sum and its
// running error), so a figure is the one the plain sum over the movements gives wherever that sum
// is exact, and within the last bit otherwise (the movements are added in another order). When
// the store is missing the figures are summed from the movements, as before.
//
// The store is local only: it is not a table of the sync payloads or of the pulls, and it can
// always be made again from the movements.
namespace warehouse_stock_sums {

inline const QString kTable = QStringLiteral("warehouse_stock_sums");

QStringList tableNames();
QStringList indexNames();
QStringList triggerNames();

// Creates the store and fills it from the movements when any part of it is missing or of another
// layout. Cheap when everything is there.
void ensure(AppDatabase& database);
// Drops and makes the store again from the movements.
void rebuild(AppDatabase& database);
// The movements with rowids from `firstRowid` to `lastRowid`, just inserted, added to the sums
// (the movements' inserts have no trigger; see db::insert_follow_ups).
void movementsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid);
// The items with rowids from `firstRowid` to `lastRowid`, just inserted: the sums of movements
// written before their item are summed again at the rates the item gives them.
void itemsAdded(AppDatabase& database, qint64 firstRowid, qint64 lastRowid);

// What the live stock-moving movements of each of `itemIds` in `warehouseId` add up to in the
// item's base unit (0 for an item without any).
std::map<QString, double> stock(AppDatabase& database, const QString& warehouseId, const QStringList& itemIds);
// The same, summed from the movements themselves (what the store must agree with).
std::map<QString, double> summedStock(AppDatabase& database, const QString& warehouseId, const QStringList& itemIds);

} // namespace warehouse_stock_sums
