#pragma once

#include "db/database_engine.h"

// A watch a state holder started for a screen: it ends when destroyed (or cancelled), so a screen
// keeps one for each live figure it shows and lets it go with its widgets. Movable, not copyable.
using HolderWatch = db::WatchSubscription;
