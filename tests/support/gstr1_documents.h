#pragma once

// The GSTR-1 documents the report page and sheet tests lay out: a bill or a return of a
// registered customer in Gujarat.

#include "models/report_models/gstr1_report.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace test_support {

// A document numbered `number` of `value`, dated `date`, of `customer` (and `business`, where the
// customer has one) with the GSTIN 24AAACB1234C1Z9, supplied in Gujarat.
inline std::shared_ptr<Gstr1Document> gstr1Document(const QString& customer, std::optional<QString> business, const QString& number,
                                                    const QDateTime& date, double value)
{
    auto d = std::make_shared<Gstr1Document>();
    d->customerName = customer;
    d->customerBusinessName = std::move(business);
    d->gstin = QStringLiteral("24AAACB1234C1Z9");
    d->placeOfSupply = QStringLiteral("Gujarat");
    d->number = number;
    d->date = date;
    d->value = value;
    return d;
}

} // namespace test_support
