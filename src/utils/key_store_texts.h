#pragma once

#include "platform/key_store_failure.h"

#include <QString>

#include <exception>

// The localisation keys of the title and text of one key failure.
struct KeyStoreTextKeys {
    const char* title;
    const char* message;
};

KeyStoreTextKeys keyStoreTextKeys(KeyStoreFailure::Cause cause);

// What the start says when it stops before the first screen: the cause and the next step of `e`
// (a KeyStoreFailure, else the general text naming the folder of the log file) in `language`
// ("en", "hi", "gu" or "mr"). The settings that say which language the user chose may be what
// could not be opened, so the box offers all four.
struct StartFailureText {
    QString title;
    QString message;
};
StartFailureText startFailureText(const std::exception& e, const QString& language);
