#pragma once

#include <QString>

// Title case: trimmed, split at runs of white space or underscores, each piece with its first
// character upper case and the rest lower case, joined with one blank.
struct StringTitleCase {
    static QString toTitleCase(const QString& text);
};

// A text longer than `maxLength` UTF-16 units becomes its first `maxLength` units, trailing white
// space removed, followed by "..."; shorter texts are returned unchanged.
struct StringTruncate {
    static QString truncate(const QString& text, int maxLength = 350);
};
