// Compiled into every executable of a sanitized build: the options travel with the binary, so a
// test run by ctest, by hand or as a child process fails on the first error with a stack trace.
// Globals are not registered (report_globals=0): a sanitized binary holds millions of them and
// registering them made every process start in seconds; heap and stack faults are still caught.
// Leak reports are off: Qt and fontconfig keep allocations for the life of the process.
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:abort_on_error=1:detect_leaks=0:report_globals=0:strict_string_checks=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
