#pragma once

// Installs the forms and pages the shared widgets open (ScreenOpeners): the item forms of the
// line grids, the company forms of the sidebar and the phone app bar, the phone quick-create menu.
// Installing again changes nothing.
void installScreenOpeners();
