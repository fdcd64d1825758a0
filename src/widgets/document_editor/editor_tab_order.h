#pragma once

#include <vector>

class QWidget;

// The keyboard order of a desktop document editor. The page lists the widgets Tab visits, in
// order; these helpers find the widgets of a section and move the focus along the list.
namespace editor_tab_order {

// Whether `w` takes the focus by Tab now (shown, enabled, Tab in its focus policy).
bool takesTabFocus(const QWidget* w);

// The widgets under `root` that take the focus by Tab, in reading order: line by line from the
// top, left to right within a line (widgets whose heights overlap share a line).
std::vector<QWidget*> readingOrder(QWidget* root);

// Scrolls every scroll area around `w` so that the whole of `w` shows (with a little room).
void showInScrollAreas(QWidget* w);

// Moves the focus from the focus widget (or the entry that holds it) to the next or previous
// entry of `order` that takes the focus, wrapping around at the ends; a scroll area around the
// new focus shows it. Focus on `page` itself counts as before the first entry. False when the
// focus widget is in no entry.
bool step(const std::vector<QWidget*>& order, bool next, const QWidget* page = nullptr);

} // namespace editor_tab_order
