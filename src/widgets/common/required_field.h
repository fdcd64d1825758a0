#pragma once

#include <QString>

#include <functional>
#include <optional>

// The checks of a field that must be filled in: `message` while the field is empty, else none.
// The message is asked for when the field is checked, so it follows the interface language.
namespace required_field {

using Check = std::function<std::optional<QString>(const QString&)>;

// Spaces alone count as empty.
inline Check notBlank(std::function<QString()> message)
{
    return [message = std::move(message)](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return message();
        return std::nullopt;
    };
}

// Only a field with no text at all is empty.
inline Check notEmpty(std::function<QString()> message)
{
    return [message = std::move(message)](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return message();
        return std::nullopt;
    };
}

} // namespace required_field
