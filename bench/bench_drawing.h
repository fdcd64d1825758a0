#pragma once

class QWidget;

namespace benchdraw {

// Lets the shown window lay itself out and paint what changed, once, as the screen does. Should
// the platform paint nothing on its own, the window is drawn once by hand.
void drawOnce(QWidget& window);

} // namespace benchdraw
