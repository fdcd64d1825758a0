#pragma once

// What the accessibility tree of a phone window says of a control is what a tap reaches there: a
// check box or radio button that takes a tap anywhere in its 48 px box (not only on its mark and
// text, which the toolkit reports, some 24 px high) is reported with that box; an icon inside a
// field (a calendar, a search glass, a pick list's arrow) is reported with the finger's square
// around it that the field answers, not the icon's 22 px. Nothing changes in the desktop layout.
namespace phone_tap_tree {

// Installs the rule for the program, once.
void install();

} // namespace phone_tap_tree
