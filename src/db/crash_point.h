#pragma once

// The crash points live with the platform layer, where the whole-file writer reaches one; this
// name stays for the files that include it.
#include "platform/crash_point.h"
