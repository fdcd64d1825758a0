/*
 * Collects the areas' functions in a map local to a function, so registrars in other files can
 * fill it during static initialisation.
 */
#include "report_bench.h"

#include <map>
#include <string>

namespace report_bench {

namespace {

std::map<std::string, AddPaths>& areas()
{
    static std::map<std::string, AddPaths> table;
    return table;
}

} // namespace

bool registerPaths(const char* area, AddPaths add)
{
    areas()[area] = std::move(add);
    return true;
}

void addAll(Context& context)
{
    for (auto& [name, add] : areas())
        add(context);
}

} // namespace report_bench
