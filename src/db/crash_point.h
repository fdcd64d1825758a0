#pragma once

// Named points right after a commit, where the fault tests end the process on purpose (the
// environment variable ORVANE_CRASH_AT names the point) to prove that what the commit left on
// file is whole without what would follow it. Without the variable, reach() does nothing.
namespace crash_point {

// Ends the process at once (no clean-up, as a kill would) when ORVANE_CRASH_AT equals `name`.
void reach(const char* name);

} // namespace crash_point
