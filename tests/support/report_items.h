#pragma once

// The products the report tests store besides the document fixture's: a product (item type 1) of
// a company in its unit, which a test gives its price, code or HSN before storing it.

#include "models/item_model.h"

#include <QDateTime>
#include <QString>

namespace report_items {

inline ItemModel product(const QString& company, const QString& id, const QString& name, const QString& unit, const QDateTime& createdAt)
{
    return {.id = id, .companyId = company, .itemType = 1, .name = name, .unitId = unit, .createdAt = createdAt};
}

} // namespace report_items
