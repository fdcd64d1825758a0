#pragma once

#include "screens/dashboard/dashboard_row_action_hooks.h"

// The dashboard rows' openers on the invoice PDF module and the item screens: the bill preview
// with "Close" and "Edit", print and download through the same steps as the document lists, the
// item detail and item form panels and the stock adjustment dialog.
class DashboardRowActionOpeners {
public:
    static DashboardRowActionHooks::Openers openers();
    // Fills every opener that nothing else installed.
    static void installDefault();
};
