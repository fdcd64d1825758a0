// Text blocks and what they measure.
#include "pdf_designs/kit/pdf_blocks.h"

#include "pdf_designs/kit/text_layer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <memory>

namespace pdfkit {

namespace {

// Every text is laid out against one 72-dpi device, so a point is a layout unit wherever the
// tree is painted (PDF page or scaled screen).
QPaintDevice* measureDevice()
{
    static QImage* device = [] {
        auto* img = new QImage(4, 4, QImage::Format_ARGB32);
        img->setDotsPerMeterX(2835);
        img->setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

// What a text style measures, kept per thread (a build may run on a worker): the font, its line
// spacing, and the widths of the texts and words already measured in it. A report repeats dates,
// zero amounts and names over thousands of rows; each is measured once.
struct Measures {
    QFont font;
    double spacing = 0;
    struct Line {
        double width = 0;  // as the layout sets it
        double ascent = 0; // of the faces its glyphs come from
    };
    QHash<QString, Line> lines; // lines and words alike
};

Measures& measuresOf(const TextStyle& style)
{
    thread_local std::map<std::tuple<double, bool, bool>, Measures> cache;
    const auto key = std::make_tuple(std::max(1.0, style.size), style.bold, style.scriptFirst);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Measures m;
        m.font = style.font();
        const QFontMetricsF fm(m.font, measureDevice());
        // Noto's line gap is generous for dense business tables: lines are set a little tighter
        // (descenders keep most of their room).
        m.spacing = std::min(fm.lineSpacing(), fm.ascent() + fm.descent() * 0.6);
        it = cache.emplace(key, std::move(m)).first;
    }
    Measures& m = it->second;
    // A long-lived worker thread keeps its cache bounded.
    constexpr qsizetype kMostTexts = 200000;
    if (m.lines.size() > kMostTexts)
        m.lines.clear();
    return m;
}

// One line of text (no line break in it) as the layout sets it: its width by its own advances,
// which can be wider than the font metrics' sum, and its ascent.
const Measures::Line& lineOf(Measures& m, const QString& line)
{
    const auto found = m.lines.constFind(line);
    if (found != m.lines.constEnd())
        return *found;
    QTextLayout layout(line, m.font, measureDevice());
    layout.beginLayout();
    QTextLine one = layout.createLine();
    if (one.isValid())
        one.setLineWidth(1e6);
    layout.endLayout();
    Measures::Line measured;
    if (one.isValid()) {
        measured.width = one.naturalTextWidth();
        measured.ascent = one.ascent();
    }
    return *m.lines.insert(line, measured);
}

double lineWidth(Measures& m, const QString& line)
{
    return lineOf(m, line).width;
}

// A word as the layout sets it: the font metrics' advance can be narrower than the layout's
// shaped run, and a column sized by it would break the word ("Discou|nt").
double wordWidth(Measures& m, const QString& word)
{
    return lineOf(m, word).width;
}

struct Laid {
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
    int lines = 0;
};

Laid layText(const QString& text, const Measures& m, double width, int maxLines, Align align)
{
    Laid out;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.layout = std::make_shared<QTextLayout>(t, m.font, measureDevice());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setAlignment(align == Align::Left ? Qt::AlignLeft : align == Align::Right ? Qt::AlignRight : Qt::AlignHCenter);
    out.layout->setTextOption(opt);
    out.layout->setCacheEnabled(true);
    const double spacing = m.spacing;
    out.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        if (maxLines > 0 && out.lines >= maxLines) {
            line.setNumColumns(0);
            line.setPosition(QPointF(0, -10000)); // past the limit: kept out of sight
            break;
        }
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += spacing;
        ++out.lines;
    }
    out.layout->endLayout();
    out.height = out.lines == 0 ? spacing : y;
    return out;
}

} // namespace

QFont TextStyle::font() const
{
    QFont f;
    QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Gujarati"), QStringLiteral("Noto Sans Devanagari")};
    if (scriptFirst)
        families = {QStringLiteral("Noto Sans Gujarati"), QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Devanagari")};
    f.setFamilies(families);
    f.setPointSizeF(std::max(1.0, size));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// --- text ------------------------------------------------------------------------------------

TextBlock::TextBlock(QString text, TextStyle style, Align align, int maxLines)
    : m_text(std::move(text))
    , m_style(std::move(style))
    , m_align(align)
    , m_maxLines(maxLines)
{
}

double TextBlock::heightFor(double width) const
{
    Measures& m = measuresOf(m_style);
    // One line that fits is one line high: no need to set it (most cells of a report).
    if (!m_text.contains(QLatin1Char('\n')) && lineWidth(m, m_text) <= std::max(1.0, width))
        return m.spacing;
    return layText(m_text, m, width, m_maxLines, m_align).height;
}

double TextBlock::naturalWidth() const
{
    // Measured the way the lines are set, so a text given its natural width never wraps.
    Measures& m = measuresOf(m_style);
    double w = 0;
    if (!m_text.contains(QLatin1Char('\n')))
        w = lineWidth(m, m_text);
    else
        for (const auto& line : m_text.split(QLatin1Char('\n')))
            w = std::max(w, lineWidth(m, line));
    return std::ceil(w + 0.5);
}

double TextBlock::minWidth() const
{
    Measures& m = measuresOf(m_style);
    double w = 0;
    qsizetype start = 0;
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !m_text.at(i).isSpace())
            continue;
        if (i > start)
            w = std::max(w, wordWidth(m, start == 0 && i == n ? m_text : m_text.mid(start, i - start)));
        start = i + 1;
    }
    return w > 0 ? std::ceil(w + 0.5) : 0;
}

void TextBlock::paint(QPainter& p, const QRectF& rect) const
{
    if (m_text.isEmpty())
        return;
    Measures& m = measuresOf(m_style);
    // One line that fits, on a page of the layout's own resolution: drawn at its baseline as the
    // layout would place it, with no layout and no clip (most cells of a report).
    const QPaintDevice* device = p.device();
    // Only Latin text: Indic scripts are shaped and fall back to their own fonts in the layout.
    const bool latinOnly = std::all_of(m_text.cbegin(), m_text.cend(), [](QChar c) { return c.unicode() < 0x0250; });
    if (latinOnly && !m_text.contains(QLatin1Char('\n')) && device && device->logicalDpiX() == 72 && device->logicalDpiY() == 72) {
        const Measures::Line& line = lineOf(m, m_text);
        const double room = std::max(1.0, rect.width());
        if (line.width <= room && rect.height() + 0.5 >= m.spacing) {
            const double x = m_align == Align::Left    ? rect.left()
                             : m_align == Align::Right ? rect.left() + room - line.width
                                                       : rect.left() + (room - line.width) / 2;
            const QPen pen = p.pen();
            const QFont font = p.font();
            p.setFont(m.font);
            p.setPen(m_style.color);
            p.drawText(QPointF(x, rect.top() + line.ascent), m_text);
            p.setPen(pen);
            p.setFont(font);
            return;
        }
    }
    const Laid laid = layText(m_text, m, rect.width(), m_maxLines, m_align);
    p.save();
    p.setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    p.setPen(m_style.color);
    // On a PDF page the Indian scripts get a text layer a reader can copy and search.
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf && needsTextLayer(m_text))
        drawWithTextLayer(p, *laid.layout, rect.topLeft());
    else
        laid.layout->draw(&p, rect.topLeft());
    p.restore();
}

} // namespace pdfkit
