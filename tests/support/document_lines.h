#pragma once

// The document lines the stock and document tests store: plain lines without tax, whose sums are
// the quantity times the price.

#include <QString>

#include <optional>

namespace test_support {

// A line of either side (a sale line or a purchase line): `qty` of `item` in `unit` at `price`,
// untaxed; `id` where the test names the line.
template <typename Line>
Line untaxedLine(const QString& item, double qty, double price, const QString& unit, std::optional<QString> id)
{
    Line l;
    l.id = std::move(id);
    l.productId = item;
    l.quantity = qty;
    l.unitId = unit;
    l.pricePerUnit = price;
    l.subTotal = l.totalAmount = l.taxableAmount = qty * price;
    return l;
}

} // namespace test_support
