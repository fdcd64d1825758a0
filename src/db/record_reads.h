#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The two reads every repository makes the same way over a select of its table: all the rows it
// finds, in the select's order, and the one row it finds (none when nothing matches; more than one
// throws, as getSingleOrNull does). Each row is made into the repository's model by its own mapping.
namespace record_reads {

template <class Select, class Map>
auto all(const Select& select, Map&& map)
{
    using Model = std::decay_t<decltype(map(select.get().front()))>;
    std::vector<Model> out;
    for (const auto& row : select.get())
        out.push_back(map(row));
    return out;
}

template <class Select, class Map>
auto one(const Select& select, Map&& map)
{
    using Model = std::decay_t<decltype(map(*select.getSingleOrNull()))>;
    const auto row = select.getSingleOrNull();
    if (!row)
        return std::optional<Model>();
    return std::optional<Model>(map(*row));
}

}  // namespace record_reads
