#include "pdf_designs/kit/text_layer.h"

#include "platform/logger/logger.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace pdfkit {

namespace {

// The twins' families: this prefix before the family of the face they copy.
const QString kTwinPrefix = QStringLiteral("Orvane Glyphs ");

constexpr quint32 tagOf(const char (&t)[5])
{
    return (quint32(uchar(t[0])) << 24) | (quint32(uchar(t[1])) << 16) | (quint32(uchar(t[2])) << 8) | quint32(uchar(t[3]));
}

quint16 u16(const QByteArray& d, qsizetype at)
{
    return qFromBigEndian<quint16>(d.constData() + at);
}

quint32 u32(const QByteArray& d, qsizetype at)
{
    return qFromBigEndian<quint32>(d.constData() + at);
}

void put16(QByteArray& d, qsizetype at, quint16 v)
{
    qToBigEndian<quint16>(v, d.data() + at);
}

void put32(QByteArray& d, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, d.data() + at);
}

quint32 sfntChecksum(const QByteArray& d)
{
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= d.size(); i += 4)
        sum += u32(d, i);
    if (i < d.size()) {
        QByteArray tail = d.mid(i);
        tail.resize(4, '\0');
        sum += u32(tail, 0);
    }
    return sum;
}

struct SfntTable {
    quint32 tag = 0;
    QByteArray data;
};

// The tables of a TrueType file, in the order of its directory; nothing when it is not one.
std::optional<std::vector<SfntTable>> readSfnt(const QByteArray& font)
{
    if (font.size() < 12)
        return std::nullopt;
    const int count = u16(font, 4);
    if (font.size() < 12 + 16 * qsizetype(count))
        return std::nullopt;
    std::vector<SfntTable> tables;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        const quint32 offset = u32(font, record + 8), length = u32(font, record + 12);
        if (qsizetype(offset) + qsizetype(length) > font.size())
            return std::nullopt;
        tables.push_back({u32(font, record), font.mid(offset, length)});
    }
    return tables;
}

// A TrueType file of these tables (the directory in the same order, each table on four bytes,
// the checksums and the head table's adjustment worked out anew).
QByteArray writeSfnt(quint32 version, std::vector<SfntTable> tables)
{
    const int count = int(tables.size());
    int power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out(12 + 16 * qsizetype(count), '\0');
    put32(out, 0, version);
    put16(out, 4, quint16(count));
    put16(out, 6, quint16(power * 16));
    put16(out, 8, quint16(log2));
    put16(out, 10, quint16(count * 16 - power * 16));
    qsizetype headAt = -1;
    for (int i = 0; i < count; ++i) {
        SfntTable& t = tables[size_t(i)];
        if (t.tag == tagOf("head") && t.data.size() >= 12)
            put32(t.data, 8, 0);
        const qsizetype record = 12 + 16 * qsizetype(i);
        put32(out, record, t.tag);
        put32(out, record + 4, sfntChecksum(t.data));
        put32(out, record + 8, quint32(out.size()));
        put32(out, record + 12, quint32(t.data.size()));
        if (t.tag == tagOf("head") && t.data.size() >= 12)
            headAt = out.size();
        out += t.data;
        while (out.size() % 4)
            out.append('\0');
    }
    if (headAt >= 0)
        put32(out, headAt + 8, 0xB1B0AFBAu - sfntChecksum(out));
    return out;
}

// A character map with one Unicode subtable that maps nothing (format 4, the closing segment only).
QByteArray emptyCmap()
{
    QByteArray c(12 + 24, '\0');
    put16(c, 2, 1);       // one subtable
    put16(c, 4, 3);       // Windows
    put16(c, 6, 1);       // Unicode BMP
    put32(c, 8, 12);      // at
    put16(c, 12, 4);      // format
    put16(c, 14, 24);     // length
    put16(c, 18, 2);      // segCountX2
    put16(c, 20, 2);      // searchRange
    put16(c, 26, 0xFFFF); // endCode
    put16(c, 30, 0xFFFF); // startCode
    put16(c, 32, 1);      // idDelta
    return c;
}

// The PostScript name a name table gives (its Windows or Macintosh record).
QString postScriptName(const QByteArray& name)
{
    if (name.size() < 6)
        return {};
    const int count = u16(name, 2);
    const qsizetype strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * qsizetype(i);
        if (r + 12 > name.size())
            break;
        const quint16 platform = u16(name, r), nameId = u16(name, r + 6);
        const qsizetype length = u16(name, r + 8), offset = strings + u16(name, r + 10);
        if (nameId != 6 || offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(offset, length);
        if (platform == 1)
            return QString::fromLatin1(raw);
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                s += QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1])));
            return s;
        }
    }
    return {};
}

// A name table with the family, style, full and PostScript names (Windows, English, UTF-16).
QByteArray nameTable(const QString& family, const QString& style, const QString& postScript)
{
    const std::vector<std::pair<quint16, QString>> records = {{1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, postScript}};
    QByteArray table(6 + 12 * qsizetype(records.size()), '\0');
    put16(table, 2, quint16(records.size()));
    put16(table, 4, quint16(table.size()));
    QByteArray strings;
    for (size_t i = 0; i < records.size(); ++i) {
        QByteArray s;
        for (QChar ch : records[i].second) {
            s.append(char(ch.unicode() >> 8));
            s.append(char(ch.unicode() & 0xFF));
        }
        const qsizetype r = 6 + 12 * qsizetype(i);
        put16(table, r, 3);
        put16(table, r + 2, 1);
        put16(table, r + 4, 0x409);
        put16(table, r + 6, records[i].first);
        put16(table, r + 8, quint16(s.size()));
        put16(table, r + 10, quint16(strings.size()));
        strings += s;
    }
    return table + strings;
}

bool isIndic(char32_t c)
{
    return (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x1CD0 && c <= 0x1CFF) || (c >= 0xA8E0 && c <= 0xA8FF);
}

// The glyph-only twin of a run's face at its size, kept per thread (a build may run on a worker);
// invalid when the face has none.
QRawFont twinOf(const QRawFont& face)
{
    thread_local std::map<std::tuple<QString, int, int, qreal>, QRawFont> cache;
    const auto key = std::make_tuple(face.familyName(), face.weight(), int(face.style()), face.pixelSize());
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const QString family = kTwinPrefix + face.familyName();
    QFont f(family);
    f.setWeight(QFont::Weight(face.weight()));
    f.setStyle(face.style());
    f.setStyleStrategy(QFont::NoFontMerging);
    QRawFont twin = QRawFont::fromFont(f);
    if (twin.isValid() && twin.familyName() == family)
        twin.setPixelSize(face.pixelSize());
    else
        twin = QRawFont();
    return cache.emplace(key, twin).first->second;
}

// The faces the text layer takes its unshaped glyphs from, at a size.
struct LayerFaces {
    QRawFont latin, gujarati, devanagari;
};

const LayerFaces& layerFaces(qreal pixelSize)
{
    thread_local std::map<qreal, LayerFaces> cache;
    if (auto it = cache.find(pixelSize); it != cache.end())
        return it->second;
    auto face = [pixelSize](const char* family) {
        QFont f(QString::fromLatin1(family));
        f.setStyleStrategy(QFont::NoFontMerging);
        QRawFont r = QRawFont::fromFont(f);
        if (r.isValid())
            r.setPixelSize(pixelSize);
        return r;
    };
    return cache.emplace(pixelSize, LayerFaces{face("Noto Sans"), face("Noto Sans Gujarati"), face("Noto Sans Devanagari")}).first->second;
}

// The face of the text layer for one character: its script's face, else the first that has it.
const QRawFont* layerFaceFor(const LayerFaces& faces, char32_t c)
{
    std::vector<const QRawFont*> order;
    if (c >= 0x0A80 && c <= 0x0AFF)
        order = {&faces.gujarati, &faces.devanagari, &faces.latin};
    else if (isIndic(c))
        order = {&faces.devanagari, &faces.gujarati, &faces.latin};
    else
        order = {&faces.latin, &faces.gujarati, &faces.devanagari};
    for (const QRawFont* f : order)
        if (f->isValid() && f->supportsCharacter(uint(c)))
            return f;
    return nullptr;
}

// Whether a word's shaped glyphs are, one for one and in order, the glyphs its faces' character
// maps give its characters: then the PDF writer's own text for them reads as the word.
bool readsAsTyped(const QList<QGlyphRun>& runs, QStringView word)
{
    const QList<uint> chars = word.toUcs4();
    qsizetype k = 0;
    for (const QGlyphRun& run : runs) {
        const QRawFont face = run.rawFont();
        for (quint32 glyph : run.glyphIndexes()) {
            if (k >= chars.size())
                return false;
            const char32_t c = chars[k++];
            const QList<quint32> own = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (own.size() != 1 || own.first() != glyph)
                return false;
        }
    }
    return k == chars.size();
}

// The shaped glyphs of a run without their text: in the run face's twin, or as outlines when the
// face has none (a fallback face of the system).
void drawGlyphsOnly(QPainter& p, const QPointF& at, const QGlyphRun& run)
{
    const QRawFont twin = twinOf(run.rawFont());
    if (twin.isValid()) {
        QGlyphRun copy = run;
        copy.setRawFont(twin);
        p.drawGlyphRun(at, copy);
        return;
    }
    const QRawFont face = run.rawFont();
    const auto glyphs = run.glyphIndexes();
    const auto positions = run.positions();
    QPainterPath path;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        path.addPath(face.pathForGlyph(glyphs[i]).translated(at + positions[i]));
    p.fillPath(path, p.pen().brush());
}

// The invisible text of one word [from, to) of a line: its characters in logical order, each its
// face's own glyph for it, side by side and stretched over the width the shaped word takes.
void drawTextLayer(QPainter& p, const QPointF& at, const QTextLine& line, const QString& text, int from, int to, qreal pixelSize)
{
    const qreal x0 = line.cursorToX(from), x1 = line.cursorToX(to);
    const qreal left = std::min(x0, x1), width = std::abs(x1 - x0);
    if (width <= 0.01)
        return;
    const LayerFaces& faces = layerFaces(pixelSize);
    struct Piece {
        const QRawFont* face;
        quint32 glyph;
        qreal advance;
    };
    std::vector<Piece> pieces;
    qreal total = 0;
    for (char32_t c : QStringView(text).mid(from, to - from).toUcs4()) {
        const QRawFont* face = layerFaceFor(faces, c);
        if (!face)
            continue;
        const QList<quint32> glyphs = face->glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (glyphs.isEmpty() || glyphs.first() == 0)
            continue;
        const QList<QPointF> advances = face->advancesForGlyphIndexes(glyphs);
        const qreal advance = advances.isEmpty() ? 0 : advances.first().x();
        pieces.push_back({face, glyphs.first(), advance});
        total += advance;
    }
    if (pieces.empty() || total <= 0.01)
        return;
    p.save();
    QColor invisible = p.pen().color();
    invisible.setAlpha(0);
    p.setPen(invisible);
    p.translate(at.x() + left, at.y() + line.y() + line.ascent());
    p.scale(width / total, 1);
    qreal x = 0;
    for (size_t i = 0; i < pieces.size();) {
        QGlyphRun run;
        run.setRawFont(*pieces[i].face);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        const QRawFont* face = pieces[i].face;
        for (; i < pieces.size() && pieces[i].face == face; ++i) {
            glyphs << pieces[i].glyph;
            positions << QPointF(x, 0);
            x += pieces[i].advance;
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
}

} // namespace

void addGlyphOnlyFace(const QString& fontFile)
{
    QFile file(fontFile);
    const QByteArray font = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    auto tables = readSfnt(font);
    const QRawFont face(font, 12);
    if (!tables || !face.isValid()) {
        loggerDavuveZaz().warning(QStringLiteral("[Pdf] no glyph-only face for ") + fontFile);
        return;
    }
    QString postScript;
    quint16 weightClass = 400;
    for (const SfntTable& t : *tables) {
        if (t.tag == tagOf("name"))
            postScript = postScriptName(t.data);
        if (t.tag == tagOf("OS/2") && t.data.size() >= 6)
            weightClass = u16(t.data, 4);
    }
    const QString style = weightClass >= 600 ? QStringLiteral("Bold") : QStringLiteral("Regular");
    for (SfntTable& t : *tables) {
        if (t.tag == tagOf("cmap"))
            t.data = emptyCmap();
        else if (t.tag == tagOf("name"))
            t.data = nameTable(kTwinPrefix + face.familyName(), style, postScript);
    }
    if (QFontDatabase::addApplicationFontFromData(writeSfnt(u32(font, 0), std::move(*tables))) < 0)
        loggerDavuveZaz().warning(QStringLiteral("[Pdf] the glyph-only face of ") + fontFile + QStringLiteral(" was refused"));
}

bool needsTextLayer(QStringView text)
{
    for (QChar c : text)
        if (isIndic(c.unicode()))
            return true;
    return false;
}

void drawWithTextLayer(QPainter& p, const QTextLayout& layout, const QPointF& at)
{
    const QString& text = layout.text();
    auto isSpace = [&](int i) { return text.at(i).isSpace(); };
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const int end = line.textStart() + line.textLength();
        if (line.textLength() <= 0 || line.y() < 0)
            continue; // past the line limit
        // The line's words: those whose glyphs already read as their characters, and those that
        // need the text layer.
        struct Word {
            int from, to;
            bool layered;
        };
        std::vector<Word> words;
        for (int i = line.textStart(); i < end;) {
            while (i < end && isSpace(i))
                ++i;
            const int from = i;
            while (i < end && !isSpace(i))
                ++i;
            if (i == from)
                continue;
            const QStringView word = QStringView(text).mid(from, i - from);
            words.push_back({from, i, needsTextLayer(word) && !readsAsTyped(line.glyphRuns(from, i - from), word)});
        }
        // Runs of words of one kind are drawn together (with the spaces between them).
        for (size_t w = 0; w < words.size();) {
            size_t last = w;
            while (last + 1 < words.size() && words[last + 1].layered == words[w].layered)
                ++last;
            const int from = words[w].from, to = words[last].to;
            const QList<QGlyphRun> runs = line.glyphRuns(from, to - from);
            if (!words[w].layered) {
                for (const QGlyphRun& run : runs)
                    p.drawGlyphRun(at, run);
            } else if (!runs.isEmpty()) {
                for (const QGlyphRun& run : runs)
                    drawGlyphsOnly(p, at, run);
                const qreal pixelSize = runs.first().rawFont().pixelSize();
                for (size_t k = w; k <= last; ++k)
                    drawTextLayer(p, at, line, text, words[k].from, words[k].to, pixelSize);
            }
            w = last + 1;
        }
    }
}

} // namespace pdfkit
