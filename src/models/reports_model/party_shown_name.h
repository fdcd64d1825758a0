#pragma once

#include <QString>

#include <optional>

// A party is shown by its business name when it has one, else by its own name. A business name
// that is empty or only spaces counts as none; one that counts is shown as stored.

inline bool hasBusinessName(const QString& businessName)
{
    return !businessName.trimmed().isEmpty();
}

inline bool hasBusinessName(const std::optional<QString>& businessName)
{
    return businessName && hasBusinessName(*businessName);
}

inline QString partyShownName(const QString& businessName, const QString& name)
{
    return hasBusinessName(businessName) ? businessName : name;
}

inline QString partyShownName(const std::optional<QString>& businessName, const QString& name)
{
    return hasBusinessName(businessName) ? *businessName : name;
}

// The business name a list row keeps: absent when it does not count.
inline std::optional<QString> countedBusinessName(const std::optional<QString>& businessName)
{
    return hasBusinessName(businessName) ? businessName : std::nullopt;
}
