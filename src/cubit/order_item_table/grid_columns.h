#pragma once

#include <QString>

#include <vector>

// The columns of the document line grid. The grid shows only the keys it knows, in the order of
// the invoice column configuration it is given.
namespace grid_columns {

// The enabled column keys of the default invoice column configuration, in their order. Used until
// the editor hands the grid the company's configuration.
std::vector<QString> defaultEnabledKeys();

// Of `enabledKeys` (in order) the keys the grid shows; every other key (hsn_sac, batch_number, ...) is dropped.
std::vector<QString> shownKeys(const std::vector<QString>& enabledKeys);

// The fixed width of a column in logical pixels (80 for an unknown key); item_name has none.
double fixedWidth(const QString& key);

// The gap between neighbouring columns.
constexpr double kGap = 16.0;
// The narrowest the item column gets.
constexpr double kMinItemWidth = 150.0;

// The width of the item column when the grid has `available` pixels for the columns `keys`.
double itemWidth(const std::vector<QString>& keys, double available);

} // namespace grid_columns
