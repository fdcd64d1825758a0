#pragma once

#include <QString>

// Names of the files the program writes (PDFs, workbooks, CSV files). A name on disk may hold at
// most 255 bytes; names built from the user's data (an item's or party's name) can be longer, so
// every generated name passes here before it is written or offered in a save dialog.
struct FileNames {
    static constexpr int kMaxNameBytes = 255;

    // `stem` followed by `tail` (the stamp and extension, kept whole), the stem shortened at the
    // end of a whole character (a grapheme cluster, never inside one code point) so that the
    // name's UTF-8 form fits in `maxBytes`. A tail that alone does not fit is shortened the same way.
    static QString fitted(const QString& stem, const QString& tail, int maxBytes = kMaxNameBytes);
    // A whole file name: its extension (the text after the last dot, up to 16 characters) is
    // kept and the part before it shortened as above.
    static QString fitted(const QString& fileName, int maxBytes = kMaxNameBytes);
    // The longest start of `text` that ends between two grapheme clusters and whose UTF-8 form
    // holds at most `maxBytes` bytes.
    static QString leadingWithin(const QString& text, int maxBytes);
};
