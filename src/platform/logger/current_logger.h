#pragma once

#include "platform/logger/logger.h"

#include <memory>

// The process-wide logger (loggerDavuveZaz), shared: a report made after a later replacement
// still reaches the logger that was in effect when this was taken.
std::shared_ptr<Logger> sharedLogger();

// Whether the process-wide logger records anything: false until initLogger (or a test) has put a
// logger in place of the silent one.
bool loggerConfigured();
