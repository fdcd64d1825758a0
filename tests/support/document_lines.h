#pragma once

// The documents the stock and document tests store: the head each side's header shares, and
// plain lines without tax, whose sums are the quantity times the price.

#include "models/stored_codes.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace test_support {

// What a document of either side is: its company, kind (`type`), number, date, godown and maker.
struct DocumentHead {
    QString company;
    qint64 type = 0;
    QString number;
    QDateTime date;
    QString warehouse;
    QString user;
};

// A sale or a purchase header with `head`'s fields; its party each side names its own way.
template <typename Header>
Header documentHeader(const DocumentHead& head)
{
    Header h;
    h.companyId = head.company;
    h.type = codeOf<DocumentType>(head.type);
    h.orderNo = head.number;
    h.orderDate = head.date;
    h.warehouseId = head.warehouse;
    h.createdBy = head.user;
    return h;
}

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
