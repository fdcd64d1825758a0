#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// A fixed table of entries, one per value of an enumeration (its key member) with the texts and
// settings that go with it, in the enumeration's order: the keys in table order, and the key of
// the first entry a test accepts.
namespace enum_table {

template <class Entry, std::size_t N, class Key>
std::vector<Key> keysOf(const Entry (&table)[N], Key Entry::*key)
{
    std::vector<Key> keys;
    keys.reserve(N);
    for (const Entry& e : table)
        keys.push_back(e.*key);
    return keys;
}

template <class Entry, std::size_t N, class Key, class Accepts>
std::optional<Key> keyWhere(const Entry (&table)[N], Key Entry::*key, Accepts accepts)
{
    for (const Entry& e : table)
        if (accepts(e))
            return e.*key;
    return std::nullopt;
}

} // namespace enum_table
