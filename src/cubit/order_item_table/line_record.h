#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One record of the line grid's row data (or a saved line handed to it): text keys in a fixed
// order, each holding a text or none. Setting a key that exists keeps its place.
class LineRecord {
public:
    using Entry = std::pair<QString, std::optional<QString>>;

    LineRecord() = default;
    LineRecord(std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries)
            set(e.first, e.second);
    }

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // The value of `key`; none when the key is absent or holds none.
    std::optional<QString> value(const QString& key) const
    {
        const Entry* e = find(key);
        return e ? e->second : std::nullopt;
    }
    // The value of `key`, the empty text for none.
    QString text(const QString& key) const { return value(key).value_or(QString()); }
    void set(const QString& key, std::optional<QString> value)
    {
        for (auto& e : m_entries) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        m_entries.emplace_back(key, std::move(value));
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::vector<QString> keys() const
    {
        std::vector<QString> out;
        for (const auto& e : m_entries)
            out.push_back(e.first);
        return out;
    }
    bool operator==(const LineRecord&) const = default;

private:
    const Entry* find(const QString& key) const
    {
        for (const auto& e : m_entries)
            if (e.first == key)
                return &e;
        return nullptr;
    }
    std::vector<Entry> m_entries;
};
