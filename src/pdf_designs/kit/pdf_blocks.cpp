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

// --- tree queries ----------------------------------------------------------------------------

QStringList allTexts(const BlockPtr& root)
{
    QStringList out;
    std::function<void(const BlockPtr&)> walk = [&](const BlockPtr& b) {
        if (!b)
            return;
        if (b->kind() == QLatin1String("text") && !b->text().isEmpty())
            out << b->text();
        for (const auto& c : b->children())
            walk(c);
    };
    walk(root);
    return out;
}

BlockPtr findNamed(const BlockPtr& root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->name == name)
        return root;
    for (const auto& c : root->children())
        if (auto f = findNamed(c, name))
            return f;
    return nullptr;
}

std::vector<BlockPtr> findKind(const BlockPtr& root, const QString& kind)
{
    std::vector<BlockPtr> out;
    std::function<void(const BlockPtr&)> walk = [&](const BlockPtr& b) {
        if (!b)
            return;
        if (b->kind() == kind)
            out.push_back(b);
        for (const auto& c : b->children())
            walk(c);
    };
    walk(root);
    return out;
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

// --- leaves ----------------------------------------------------------------------------------

void RuleBlock::paint(QPainter& p, const QRectF& rect) const
{
    p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), m_t), m_c);
}

ImageBlock::ImageBlock(QImage image, double width, double height, double cornerRadius)
    : m_image(std::move(image))
    , m_w(width)
    , m_h(height)
    , m_radius(cornerRadius)
{
}

void ImageBlock::paint(QPainter& p, const QRectF& rect) const
{
    if (m_image.isNull())
        return;
    const QRectF boxRect(rect.left(), rect.top(), std::min(m_w, rect.width()), m_h);
    QSizeF s = QSizeF(m_image.size()).scaled(boxRect.size(), Qt::KeepAspectRatio);
    const QRectF target(boxRect.center().x() - s.width() / 2, boxRect.center().y() - s.height() / 2, s.width(), s.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, m_radius, m_radius);
        p.setClipPath(clip, Qt::IntersectClip);
    }
    p.drawImage(target, m_image);
    p.restore();
}

QrBlock::QrBlock(QString payload, double size)
    : m_payload(std::move(payload))
    , m_size(size)
{
    const QByteArray data = m_payload.toUtf8();
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol || data.isEmpty())
        return;
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 2; // error correction M: small modules stay readable at invoice sizes
    symbol->input_mode = DATA_MODE;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) >= ZINT_ERROR)
        return;
    m_modules = symbol->width;
    m_bits.assign(size_t(m_modules * m_modules), false);
    for (int r = 0; r < symbol->rows && r < m_modules; ++r)
        for (int c = 0; c < m_modules; ++c)
            m_bits[size_t(r * m_modules + c)] = ((symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1) != 0;
}

void QrBlock::paint(QPainter& p, const QRectF& rect) const
{
    if (m_modules <= 0)
        return;
    const double side = std::min(m_size, rect.width());
    const QRectF area(rect.left() + (rect.width() - side) / 2, rect.top(), side, side);
    p.fillRect(area, Qt::white);
    // A quiet zone of two modules inside the square; the white frame around gives the rest.
    const double cell = side / (m_modules + 4);
    const QPointF origin = area.topLeft() + QPointF(2 * cell, 2 * cell);
    QPainterPath path;
    for (int r = 0; r < m_modules; ++r) {
        int c = 0;
        while (c < m_modules) {
            if (!m_bits[size_t(r * m_modules + c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m_modules && m_bits[size_t(r * m_modules + end)])
                ++end;
            path.addRect(QRectF(origin.x() + c * cell, origin.y() + r * cell, (end - c) * cell, cell));
            c = end;
        }
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    path.setFillRule(Qt::WindingFill);
    p.drawPath(path);
    p.restore();
}

// --- box -------------------------------------------------------------------------------------

BoxBlock::BoxBlock(BlockPtr child)
    : m_child(child ? std::move(child) : empty())
{
}

BoxBlock& BoxBlock::padding(double l, double t, double r, double b)
{
    m_pad = QMarginsF(l, t, r, b);
    return *this;
}
BoxBlock& BoxBlock::border(Borders b)
{
    m_border = b;
    return *this;
}
BoxBlock& BoxBlock::fill(QColor c)
{
    m_fill = c;
    return *this;
}
BoxBlock& BoxBlock::fixedWidth(double w)
{
    m_fixedW = w;
    return *this;
}
BoxBlock& BoxBlock::fixedHeight(double h)
{
    m_fixedH = h;
    return *this;
}
BoxBlock& BoxBlock::minHeight(double h)
{
    m_minH = h;
    return *this;
}
BoxBlock& BoxBlock::childVAlign(VAlign v)
{
    m_valign = v;
    return *this;
}
BoxBlock& BoxBlock::radius(double r)
{
    m_radius = std::max(0.0, r);
    return *this;
}

double BoxBlock::heightFor(double width) const
{
    if (m_fixedH >= 0)
        return m_fixedH;
    const double w = (m_fixedW >= 0 ? m_fixedW : width) - m_pad.left() - m_pad.right() - m_border.left - m_border.right;
    const double h = m_child->heightFor(std::max(0.0, w)) + m_pad.top() + m_pad.bottom() + m_border.top + m_border.bottom;
    return std::max(h, m_minH);
}

double BoxBlock::naturalWidth() const
{
    if (m_fixedW >= 0)
        return m_fixedW;
    const double c = m_child->naturalWidth();
    if (c < 0)
        return -1;
    return c + m_pad.left() + m_pad.right() + m_border.left + m_border.right;
}

double BoxBlock::minWidth() const
{
    if (m_fixedW >= 0)
        return m_fixedW;
    return m_child->minWidth() + m_pad.left() + m_pad.right() + m_border.left + m_border.right;
}

void BoxBlock::paint(QPainter& p, const QRectF& rect) const
{
    QRectF r = rect;
    if (m_fixedW >= 0)
        r.setWidth(std::min(m_fixedW, rect.width()));
    QPainterPath rounded;
    if (m_radius > 0)
        rounded.addRoundedRect(r, m_radius, m_radius);
    if (m_fill.isValid()) {
        if (m_radius > 0)
            p.fillPath(rounded, m_fill);
        else
            p.fillRect(r, m_fill);
    }
    const QRectF inner = r.adjusted(m_pad.left() + m_border.left, m_pad.top() + m_border.top, -m_pad.right() - m_border.right,
                                    -m_pad.bottom() - m_border.bottom);
    double h = m_child->heightFor(inner.width());
    double top = inner.top();
    if (m_valign == VAlign::Center)
        top += std::max(0.0, (inner.height() - h) / 2);
    else if (m_valign == VAlign::Bottom)
        top += std::max(0.0, inner.height() - h);
    else if (m_valign == VAlign::Stretch)
        h = std::max(h, inner.height());
    m_child->paint(p, QRectF(inner.left(), top, inner.width(), h));
    const QColor c = m_border.color;
    if (m_radius > 0 && m_border.any()) {
        const double w = std::max({m_border.top, m_border.left, m_border.right, m_border.bottom});
        QPainterPath frame;
        frame.addRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), std::max(0.0, m_radius - w / 2), std::max(0.0, m_radius - w / 2));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, w));
        p.drawPath(frame);
        p.restore();
        return;
    }
    if (m_border.top > 0)
        p.fillRect(QRectF(r.left(), r.top(), r.width(), m_border.top), c);
    if (m_border.bottom > 0)
        p.fillRect(QRectF(r.left(), r.bottom() - m_border.bottom, r.width(), m_border.bottom), c);
    if (m_border.left > 0)
        p.fillRect(QRectF(r.left(), r.top(), m_border.left, r.height()), c);
    if (m_border.right > 0)
        p.fillRect(QRectF(r.right() - m_border.right, r.top(), m_border.right, r.height()), c);
}

// --- column ----------------------------------------------------------------------------------

ColumnBlock::ColumnBlock(std::vector<BlockPtr> children, double gap, Align align)
    : m_gap(gap)
    , m_align(align)
{
    for (auto& c : children)
        if (c)
            m_children.push_back(std::move(c));
}

double ColumnBlock::heightFor(double width) const
{
    double h = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
        h += m_children[i]->heightFor(width) + (i ? m_gap : 0);
    return h;
}

double ColumnBlock::naturalWidth() const
{
    double w = 0;
    for (const auto& c : m_children) {
        const double n = c->naturalWidth();
        if (n < 0)
            return -1;
        w = std::max(w, n);
    }
    return w;
}

double ColumnBlock::minWidth() const
{
    double w = 0;
    for (const auto& c : m_children)
        w = std::max(w, c->minWidth());
    return w;
}

void ColumnBlock::paint(QPainter& p, const QRectF& rect) const
{
    double total = heightFor(rect.width());
    double extra = 0;
    if (m_spread && m_children.size() > 1 && rect.height() > total)
        extra = (rect.height() - total) / double(m_children.size() - 1);
    double y = rect.top();
    for (size_t i = 0; i < m_children.size(); ++i) {
        const auto& c = m_children[i];
        const double h = c->heightFor(rect.width());
        double x = rect.left();
        double w = rect.width();
        const double n = c->naturalWidth();
        if (m_align != Align::Left && c->kind() != QLatin1String("text") && n >= 0 && n < w) {
            if (m_align == Align::Center)
                x += (w - n) / 2;
            else if (m_align == Align::Right)
                x += w - n;
            w = n;
        }
        c->paint(p, QRectF(x, y, w, h));
        y += h + m_gap + extra;
    }
}

// --- row -------------------------------------------------------------------------------------

RowBlock::RowBlock(std::vector<Item> items, double gap, VAlign valign)
    : m_gap(gap)
    , m_valign(valign)
{
    for (auto& i : items)
        if (i.block)
            m_items.push_back(std::move(i));
}

std::vector<BlockPtr> RowBlock::children() const
{
    std::vector<BlockPtr> out;
    for (const auto& i : m_items)
        out.push_back(i.block);
    return out;
}

std::vector<double> RowBlock::widths(double width) const
{
    std::vector<double> w(m_items.size(), 0);
    double fixed = 0, flex = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& it = m_items[i];
        if (it.flex <= 0) {
            w[i] = it.fixed >= 0 ? it.fixed : std::max(0.0, it.block->naturalWidth());
            fixed += w[i];
        } else {
            flex += it.flex;
        }
    }
    const double gaps = m_items.empty() ? 0 : (m_gap + m_divider) * double(m_items.size() - 1);
    const double free = std::max(0.0, width - fixed - gaps);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].flex > 0)
            w[i] = flex > 0 ? free * m_items[i].flex / flex : 0;
    return w;
}

double RowBlock::heightFor(double width) const
{
    const auto w = widths(width);
    double h = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        h = std::max(h, m_items[i].block->heightFor(w[i]));
    return h;
}

double RowBlock::naturalWidth() const
{
    double total = 0;
    for (const auto& it : m_items) {
        const double n = it.fixed >= 0 ? it.fixed : it.block->naturalWidth();
        if (n < 0 || it.flex > 0)
            return -1;
        total += n;
    }
    return total + (m_items.empty() ? 0 : (m_gap + m_divider) * double(m_items.size() - 1));
}

void RowBlock::paint(QPainter& p, const QRectF& rect) const
{
    const auto w = widths(rect.width());
    const double rowH = std::max(rect.height(), heightFor(rect.width()));
    double x = rect.left();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& b = m_items[i].block;
        double h = b->heightFor(w[i]);
        double y = rect.top();
        if (m_valign == VAlign::Center)
            y += (rowH - h) / 2;
        else if (m_valign == VAlign::Bottom)
            y += rowH - h;
        else if (m_valign == VAlign::Stretch)
            h = rowH;
        b->paint(p, QRectF(x, y, w[i], h));
        x += w[i];
        if (i + 1 < m_items.size()) {
            x += m_gap / 2;
            if (m_divider > 0)
                p.fillRect(QRectF(x, rect.top(), m_divider, rowH), m_dividerColor);
            x += m_divider + m_gap / 2;
        }
    }
}

// --- wrap ------------------------------------------------------------------------------------

WrapBlock::WrapBlock(std::vector<BlockPtr> children, double gap, double lineGap)
    : m_gap(gap)
    , m_lineGap(lineGap)
{
    for (auto& c : children)
        if (c)
            m_children.push_back(std::move(c));
}

std::vector<WrapBlock::Spot> WrapBlock::place(double width) const
{
    std::vector<Spot> out;
    out.reserve(m_children.size());
    double x = 0, y = 0, lineH = 0;
    int line = 0;
    for (const auto& c : m_children) {
        const double n = c->naturalWidth();
        const double w = n < 0 ? width : std::min(n, width);
        if (x > 0 && x + w > width + 0.01) {
            y += lineH + m_lineGap;
            x = 0;
            lineH = 0;
            ++line;
        }
        const double h = c->heightFor(w);
        out.push_back({QRectF(x, y, w, h), line});
        lineH = std::max(lineH, h);
        x += w + m_gap;
    }
    return out;
}

double WrapBlock::heightFor(double width) const
{
    double bottom = 0;
    for (const auto& s : place(width))
        bottom = std::max(bottom, s.rect.bottom());
    return bottom;
}

std::vector<int> WrapBlock::lineOf(double width) const
{
    std::vector<int> out;
    for (const auto& s : place(width))
        out.push_back(s.line);
    return out;
}

void WrapBlock::paint(QPainter& p, const QRectF& rect) const
{
    const auto spots = place(rect.width());
    for (size_t i = 0; i < spots.size(); ++i)
        m_children[i]->paint(p, spots[i].rect.translated(rect.topLeft()));
}

// --- table -----------------------------------------------------------------------------------

TableBlock::TableBlock(std::vector<Column> columns, std::vector<Row> rows, double lineWidth, QColor lineColor)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
    , m_line(lineWidth)
    , m_lineColor(lineColor)
{
    for (auto& r : m_rows) {
        r.cells.resize(m_columns.size());
        for (auto& c : r.cells)
            if (!c.block)
                c.block = empty();
    }
}

std::vector<BlockPtr> TableBlock::children() const
{
    std::vector<BlockPtr> out;
    for (const auto& r : m_rows)
        for (const auto& c : r.cells)
            out.push_back(c.block);
    return out;
}

int TableBlock::headerRowCount() const
{
    int n = 0;
    while (n < int(m_rows.size()) && m_rows[size_t(n)].header)
        ++n;
    return n;
}

namespace {

// Raises floors to the headings' words as far as `budget` (the width left over the floors)
// allows, the headings that need least first.
void addHeadingFloors(std::vector<double>& floor, const std::vector<double>& headingFloor, const std::vector<size_t>& columns, double budget)
{
    for (size_t i : columns)
        budget -= floor[i];
    std::vector<size_t> byNeed;
    for (size_t i : columns)
        if (headingFloor[i] > floor[i])
            byNeed.push_back(i);
    std::stable_sort(byNeed.begin(), byNeed.end(),
                     [&](size_t a, size_t b) { return headingFloor[a] - floor[a] < headingFloor[b] - floor[b]; });
    for (size_t i : byNeed) {
        const double need = headingFloor[i] - floor[i];
        if (need > budget)
            break;
        budget -= need;
        floor[i] = headingFloor[i];
    }
}

// Shares `room` among `columns` in proportion to `base`, none below its floor: a column whose
// share is below its floor is pinned there and the rest share what is left, until every share
// is at least its floor. Floors wider than the whole room are scaled down to it.
void shareWithFloors(std::vector<double>& w, const std::vector<size_t>& columns, const std::vector<double>& base,
                     const std::vector<double>& floor, double room)
{
    std::vector<bool> pinned(w.size(), false);
    double pinnedFloor = 0;
    for (bool changed = true; changed;) {
        changed = false;
        double baseLeft = 0;
        for (size_t i : columns)
            if (!pinned[i])
                baseLeft += base[i];
        const double left = std::max(0.0, room - pinnedFloor);
        for (size_t i : columns) {
            if (pinned[i])
                continue;
            w[i] = baseLeft > 0 ? left * base[i] / baseLeft : 0;
            if (floor[i] > 0 && w[i] + 0.01 < floor[i]) {
                pinned[i] = true;
                pinnedFloor += floor[i];
                changed = true;
                break;
            }
        }
    }
    const double floorScale = pinnedFloor > room && pinnedFloor > 0 ? room / pinnedFloor : 1.0;
    for (size_t i : columns)
        if (pinned[i])
            w[i] = floor[i] * floorScale;
}

} // namespace

std::vector<double> TableBlock::columnWidths(double width) const
{
    if (width == m_widthsFor)
        return m_widths;
    const size_t n = m_columns.size();
    std::vector<double> w(n, 0);
    std::vector<size_t> contentColumns, shareColumns;
    std::vector<double> natural(n, 0), weight(n, 0);
    double fixed = 0, content = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& c = m_columns[i];
        if (c.content) {
            double widest = 1;
            for (const auto& r : m_rows)
                if (i < r.cells.size())
                    widest = std::max(widest, r.cells[i].block->naturalWidth());
            natural[i] = widest;
            content += widest;
            contentColumns.push_back(i);
        } else if (c.fixed >= 0) {
            w[i] = c.fixed;
            fixed += c.fixed;
        } else {
            weight[i] = c.weight;
            shareColumns.push_back(i);
        }
    }
    // The floors: the widest word of a column's body cells, and of its header cells as far as
    // the width allows (a heading may break before an amount or a date does). Content columns
    // have them only when they are scaled down; share columns when they keep their words whole.
    std::vector<double> floor(n, 0), headingFloor(n, 0);
    const auto measureFloors = [&](size_t i) {
        for (const auto& r : m_rows)
            if (i < r.cells.size()) {
                double& f = r.header ? headingFloor[i] : floor[i];
                f = std::max(f, r.cells[i].block->minWidth());
            }
    };
    // Content columns share what the fixed columns leave: scaled down (never below their words)
    // when they are wider; a table of content columns only fills its width exactly.
    const double room = std::max(0.0, width - fixed);
    const bool onlyContent = content > 0 && fixed == 0 && shareColumns.empty();
    if (content > room) {
        for (size_t i : contentColumns)
            measureFloors(i);
        addHeadingFloors(floor, headingFloor, contentColumns, room);
        shareWithFloors(w, contentColumns, natural, floor, room);
        content = room;
    } else {
        const double scale = onlyContent && content > 0 ? room / content : 1.0;
        for (size_t i : contentColumns)
            w[i] = natural[i] * scale;
        content *= scale;
    }
    // Share columns: the width left, in proportion to their weights.
    const double free = std::max(0.0, room - content);
    for (size_t i : shareColumns)
        if (m_columns[i].keepWhole)
            measureFloors(i);
    addHeadingFloors(floor, headingFloor, shareColumns, free);
    shareWithFloors(w, shareColumns, weight, floor, free);
    m_widthsFor = width;
    m_widths = w;
    return w;
}

double TableBlock::rowHeightAt(int index, const std::vector<double>& widths) const
{
    if (m_heightWidths != widths) {
        m_heightWidths = widths;
        m_heights.assign(m_rows.size(), -1);
    }
    double& h = m_heights[size_t(index)];
    if (h < 0) {
        h = rowHeight(m_rows[size_t(index)], widths);
        ++m_measured;
    }
    return h;
}

double TableBlock::rowHeight(const Row& row, const std::vector<double>& widths) const
{
    double h = row.minHeight;
    for (size_t i = 0; i < row.cells.size() && i < widths.size(); ++i)
        h = std::max(h, row.cells[i].block->heightFor(widths[i]));
    return h;
}

double TableBlock::heightFor(double width) const
{
    const auto w = columnWidths(width);
    double h = m_line;
    for (int i = 0; i < int(m_rows.size()); ++i)
        h += rowHeightAt(i, w) + m_line;
    return h;
}

double TableBlock::paintRows(QPainter& p, const QRectF& rect, int from, int to, bool withHeader) const
{
    const auto w = columnWidths(rect.width());
    std::vector<int> order;
    if (withHeader)
        for (int i = 0; i < headerRowCount(); ++i)
            order.push_back(i);
    for (int i = from; i < to; ++i)
        order.push_back(i);
    double y = rect.top() + m_line;
    std::vector<double> lines{rect.top()};
    for (int idx : order) {
        const Row& row = m_rows[size_t(idx)];
        const double h = rowHeightAt(idx, w);
        double x = rect.left();
        if (row.fill.isValid())
            p.fillRect(QRectF(rect.left(), y, rect.width(), h), row.fill);
        for (size_t c = 0; c < row.cells.size(); ++c) {
            row.cells[c].block->paint(p, QRectF(x, y, w[c], h));
            x += w[c];
        }
        y += h;
        lines.push_back(y);
        y += m_line;
    }
    const double bottom = lines.back() + m_line;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool outer = i == 0 || i + 1 == lines.size();
        if (outer || true)
            p.fillRect(QRectF(rect.left(), lines[i], rect.width(), m_line), m_lineColor);
    }
    if (m_sides) {
        p.fillRect(QRectF(rect.left(), rect.top(), m_line, bottom - rect.top()), m_lineColor);
        p.fillRect(QRectF(rect.left() + rect.width() - m_line, rect.top(), m_line, bottom - rect.top()), m_lineColor);
    }
    if (m_columnLines) {
        double x = rect.left();
        for (size_t c = 0; c + 1 < w.size(); ++c) {
            x += w[c];
            p.fillRect(QRectF(x - m_line / 2, rect.top(), m_line, bottom - rect.top()), m_lineColor);
        }
    }
    return bottom - rect.top();
}

void TableBlock::paint(QPainter& p, const QRectF& rect) const
{
    paintRows(p, rect, headerRowCount(), int(m_rows.size()), true);
}

// --- helpers ---------------------------------------------------------------------------------

BlockPtr text(const QString& t, const TextStyle& s, Align a, int maxLines)
{
    return std::make_shared<TextBlock>(t, s, a, maxLines);
}
BlockPtr space(double h, double w) { return std::make_shared<SpaceBlock>(h, w); }
BlockPtr rule(double thickness, QColor c) { return std::make_shared<RuleBlock>(thickness, c); }
BlockPtr column(std::vector<BlockPtr> children, double gap, Align a) { return std::make_shared<ColumnBlock>(std::move(children), gap, a); }
std::shared_ptr<BoxBlock> box(BlockPtr child) { return std::make_shared<BoxBlock>(std::move(child)); }
BlockPtr named(BlockPtr b, const QString& name)
{
    if (b)
        b->name = name;
    return b;
}
BlockPtr empty() { return std::make_shared<SpaceBlock>(0, 0); }
BlockPtr wrap(std::vector<BlockPtr> children, double gap, double lineGap)
{
    return std::make_shared<WrapBlock>(std::move(children), gap, lineGap);
}
BlockPtr pageBreak() { return std::make_shared<PageBreakBlock>(); }

} // namespace pdfkit
