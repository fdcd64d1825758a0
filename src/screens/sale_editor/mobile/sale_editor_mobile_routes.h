#pragma once

// The phone sale editor in the routes: in the phone layout the sale editor pages that the lists
// and openers push, and the sale bill workspace route, open the phone editor (no tabs); the
// desktop layout keeps the desktop editor. Safe to call again.
namespace sale_editor_mobile {

void install();

} // namespace sale_editor_mobile
