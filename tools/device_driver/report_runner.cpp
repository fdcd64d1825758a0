/*
 * Holds the one map from report type to runner, built on first use so that start-up registrars
 * elsewhere can fill it in whatever order they run.
 */
#include "report_runner.h"

namespace report_runner {

namespace {

std::map<ReportType, Runner>& table()
{
    static std::map<ReportType, Runner> runners;
    return runners;
}

} // namespace

bool registerRunner(ReportType type, Runner runner)
{
    // Assignment through the index, so registering a type again replaces its earlier runner.
    table()[type] = std::move(runner);
    return true;
}

const std::map<ReportType, Runner>& runners()
{
    return table();
}

} // namespace report_runner
