#pragma once

#include <QString>
#include <QStringList>

class QWidget;

#include <functional>
#include <optional>
#include <vector>

// The rules the desktop and phone searchable pick lists share, apart from their widgets.
namespace searchable_dropdown {

// What the desktop and the phone pick list are both told; each face adds its own.
struct Config {
    QString labelText;
    QString hintText;
    bool filterLocally = true;
    bool enabled = true;
    bool allowNewItem = false;
    QString initialText;
    std::function<void()> onAddNew;
    QString addNewText = QStringLiteral("Add New");
    std::function<void(const QString&)> onSearchChanged;
    // Builds the content of an option's row (the caller's position of the option).
    std::function<QWidget*(int itemIndex)> itemBuilder;
};

// Whether the typed `text` (trimmed) is a new entry's name: not empty and, ignoring case, no
// option's label.
inline bool namesNoOption(const QStringList& labels, const QString& text)
{
    if (text.isEmpty())
        return false;
    const QString lowered = text.toLower();
    for (const QString& l : labels)
        if (l.toLower() == lowered)
            return false;
    return true;
}

// The options' labels, in their order.
template <typename T>
QStringList labelsOf(const std::vector<T>& items, const std::function<QString(const T&)>& label)
{
    QStringList labels;
    labels.reserve(qsizetype(items.size()));
    for (const T& t : items)
        labels << label(t);
    return labels;
}

// The position of `item` among the options (compared with T's ==), or -1.
template <typename T>
int indexOf(const std::vector<T>& items, const T& item)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            return int(i);
    return -1;
}

} // namespace searchable_dropdown
