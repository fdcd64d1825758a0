#pragma once

#include <QString>

// The one rule of what a stock movement adds to an item's stock, as SQL over `stock_transaction`:
// which movements change stock, how a movement's quantity becomes base units, and the order in
// which movements follow each other. Every stock figure (summaries, totals, reports, warehouse
// checks) is built on these.
namespace stock_rule {

// True for the movements that change stock (orders and document-type markers do not).
QString movesStockSql(const QString& movement);
// Secondary units per base unit of the movement `movement` of the item `item` (1 when its unit
// is the item's, or no live conversion to its unit applies). Divide a stored quantity by it.
QString conversionRateSql(const QString& movement, const QString& item);
// What the movement `movement` adds to its item's stock in the base unit: its quantity in, its
// quantity taken away out, nothing for another type, divided by its conversion rate.
QString baseQuantitySql(const QString& movement, const QString& item);
// What the live movements `st` (joined to their items `i`) add up to in their items' base unit:
// in adds, out takes away, and a deleted movement adds nothing. The one sum the stock of a
// warehouse's item is checked and refreshed against.
QString liveBaseQuantitySumSql();
// The same for a document line `line` (its unit, the item's conversion): what its quantity
// moved in base units, as the document logic books it.
QString lineConversionRateSql(const QString& line, const QString& item);
// A dated movement's place in time order: the date's offset from 2017 times 2^32 plus the rowid
// keeps both exact in one integer for dates from 1922 to 2115. Null for an undated movement.
inline constexpr long long kOrderKeyEpoch = 1500000000;
inline constexpr long long kOrderKeyRowids = 4294967296;
QString orderKeySql(const QString& movement);
// The order key of an undated movement, which sorts as of the instant bound at `nowParameter`.
QString undatedOrderKeySql(const QString& rowid, const QString& nowParameter);

} // namespace stock_rule
