#include "screens/dashboard/dashboard_row_action_hooks.h"

DashboardRowActionHooks::Openers& DashboardRowActionHooks::openers()
{
    static Openers o;
    return o;
}
