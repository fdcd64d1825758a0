#pragma once

// Registers the organisation lists of the reference-data pull ("/sync/master-data"): the current
// financial year (required), states, module groups, modules, business categories and the user's
// companies (logos cached by the pull). Lists already registered are left as they are.
void registerReferencePullLists();
