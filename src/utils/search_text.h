#pragma once

#include <QString>

// The text a list search runs with, the same for every list (items, parties, documents, the party
// report, the point-of-sale catalogue): NUL characters are dropped (the full-text and LIKE patterns
// would end there) and the text is cut to kMaxCharacters characters, between two whole
// characters, far below what the database takes in one pattern.
struct SearchText {
    static constexpr int kMaxCharacters = 500;

    QString text;
    // True when the text was cut to kMaxCharacters.
    bool shortened = false;

    static SearchText bounded(const QString& raw);
    // What a list's state holder searches for when the user enters `raw`: bounded() and, when the
    // text was cut, the user is told so in a toast (through UiHost) in the interface language.
    static QString fromInput(const QString& raw);
    // "Only the first 500 characters of the search text are searched" in the interface language.
    static QString shortenedMessage();
};
