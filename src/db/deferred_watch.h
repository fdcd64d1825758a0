#pragma once

#include "db/database_engine.h"

#include <functional>
#include <vector>

namespace db {

// A watch that re-runs nothing by itself: the watcher hears that a commit touched the tables its
// rows come from, and reads the first `count` of them with `read(count)` when it wants them (a list
// that shows a change only after a pause reads once, then, instead of at every commit). `read`
// throws as a select does.
template <class Row>
struct DeferredWatch {
    WatchSubscription subscription;
    std::function<std::vector<Row>(int count)> read;
};

} // namespace db
