#pragma once

#include "db/database_engine.h"

#include <QString>
#include <QStringList>

#include <functional>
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

// A count query's answer, its column "n": of the first row, 0 when the query gives no row.
inline qint64 countOf(const std::vector<db::ResultRow>& rows)
{
    return rows.empty() ? 0 : rows.front().readInt(QStringLiteral("n"));
}

// A count query's answer now and again after every commit that touched one of `reads`.
inline db::WatchSubscription watchCount(db::DatabaseEngine& db, const QString& sql, const std::vector<db::SqlValue>& args,
                                        const QStringList& reads, std::function<void(qint64)> onCount)
{
    return db.watchCustom(sql, args, reads, [onCount = std::move(onCount)](const std::vector<db::ResultRow>& rows) {
        onCount(countOf(rows));
    });
}

}  // namespace record_reads
