#pragma once

// Named points right after a commit, where the fault tests end the process on purpose to prove
// that what the commit left on file is whole without what would follow it. The shipped program
// installs no handler, so reach() does nothing there; the test builds install one.
namespace crash_point {

// What reach() calls with the point's name.
using Handler = void (*)(const char* name);

void setHandler(Handler handler);

// Calls the installed handler, if any, with `name`.
void reach(const char* name);

} // namespace crash_point
