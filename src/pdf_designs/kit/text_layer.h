#pragma once

#include <QPointF>
#include <QString>
#include <QStringView>

class QPainter;
class QTextLayout;

namespace pdfkit {

// Text in the Indian scripts on a PDF page.
//
// The PDF writer gives each glyph back the one character the font's character map names for it.
// A shaped Gujarati or Devanagari word has glyphs that stand for several characters (conjuncts,
// the reph) and glyphs placed before the character they belong to (the short i), so a reader
// copying or searching the page got broken words ("ી ગણેશ ેડસ" for "શ્રી ગણેશ ટ્રેડર્સ"). Such
// words are therefore written twice: the shaped glyphs as they always were, in a twin of their
// face that maps no character (so they carry no text), and under them an invisible run of the
// word's own characters in logical order, one unshaped glyph each, stretched over the word, which
// is what readers extract. Latin words stay plain text.

// Registers, beside a face loaded from fontFile, its glyph-only twin: the same glyphs, metrics and
// tables under a family of its own, with an empty character map. Logs and does nothing more when
// the file cannot be read.
void addGlyphOnlyFace(const QString& fontFile);

// Whether a text has letters of an Indian script (the texts drawn with a text layer of their own).
bool needsTextLayer(QStringView text);

// Draws a laid-out text at `at` the way a PDF page needs it: the words of Indian scripts that
// shaping changed as glyphs without text plus their invisible text layer, the other words as
// plain text; in the painter's pen. Looks the same as QTextLayout::draw.
void drawWithTextLayer(QPainter& p, const QTextLayout& layout, const QPointF& at);

} // namespace pdfkit
