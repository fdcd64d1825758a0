#pragma once

#include <string>

// The list screens' rows (list_screens_bench.cpp).
namespace list_screens_bench {

// The longest event-loop pauses of another screen's rows (the report screens), in milliseconds:
// kept as the longest of those noted under `name`, and printed with the lists'.
void notePauses(const std::string& name, double open, double turn);

// The longest event-loop pauses each list screen's rows saw, as a table after the timings.
void printPauses();

} // namespace list_screens_bench
