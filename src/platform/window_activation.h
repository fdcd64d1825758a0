#pragma once

#include <QString>

// The platform's window handles: finds the top-level window with exactly `title`, shows it,
// gives it the minimise and maximise buttons and the system menu (clearing no other flag),
// raises and activates it. Returns false, touching nothing, when no window has that title.
bool showAndActivateWindow(const QString& title);
