#pragma once

#include <QString>

#include <optional>

// The name a report row shows of its party: the business name when it has one that is not empty,
// else the party's own name.
inline QString partyShownName(const std::optional<QString>& businessName, const QString& name)
{
    return businessName && !businessName->isEmpty() ? *businessName : name;
}
