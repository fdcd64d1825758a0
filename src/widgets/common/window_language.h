#pragma once

#include <QString>

class QWidget;

namespace window_language {

// The window property ("myApp") through which a page reaches the application object that owns
// its window, without knowing its class.
inline constexpr const char* kOwnerProperty = "myApp";

// Stores `languageCode` and shows every text in it, through the application object that owns
// `context`'s window; nothing when no application owns it (a page built alone, as in a test).
void switchTo(const QWidget* context, const QString& languageCode);

} // namespace window_language
