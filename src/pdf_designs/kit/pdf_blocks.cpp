/*
 * Implements the blocks that PDF pages are laid out with: leaves that draw, containers that place
 * their children, searches over the block tree and short factory functions. Layout runs by width:
 * a parent hands a width down, gets a height back from heightFor(), and later paints the child
 * into a rectangle of that size. Containers measure again while painting, so both passes have to
 * derive child widths in the same way. A negative naturalWidth() means that a block has no width
 * of its own and fills what it is given. Containers drop null children when they are built, so
 * callers may pass optional blocks straight in.
 */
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

// --- tree queries ----------------------------------------------------------------------------

QStringList allTexts(const BlockPtr& root)
{
    QStringList out;
    // Visits a parent before its children and these in order, so the texts come out in the order
    // of the tree.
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

// Searches depth first and returns the first match, so with a repeated name the later blocks
// cannot be reached from the same root.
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

// --- leaves ----------------------------------------------------------------------------------

void RuleBlock::paint(QPainter& p, const QRectF& rect) const
{
    // Draws its own thickness from the top edge and ignores the height of the rectangle.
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
    // The picture keeps its proportions and is centred in the box: 200 x 100 pixels in a 50 x 50
    // box become 50 x 25, placed 12.5 below the top.
    QSizeF s = QSizeF(m_image.size()).scaled(boxRect.size(), Qt::KeepAspectRatio);
    const QRectF target(boxRect.center().x() - s.width() / 2, boxRect.center().y() - s.height() / 2, s.width(), s.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        // The clip follows the scaled picture and not the box, so the corners are rounded on the
        // image itself. IntersectClip keeps a clip that is already set on the painter.
        clip.addRoundedRect(target, m_radius, m_radius);
        p.setClipPath(clip, Qt::IntersectClip);
    }
    p.drawImage(target, m_image);
    p.restore();
}

// Encodes once, at construction, and keeps only the module grid. An empty payload or a failed
// encoding returns before m_modules is set.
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
    // Codes below ZINT_ERROR are warnings, for which the symbol is still produced.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) >= ZINT_ERROR)
        return;
    m_modules = symbol->width;
    m_bits.assign(size_t(m_modules * m_modules), false);
    // The symbol packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1.
    // The extra bound on r keeps the writes inside the square m_bits.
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
        // Joins neighbouring dark modules of a row into one rectangle. This avoids fine light
        // seams between them and keeps the path short.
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

// Like the other setters, returns the box itself for chaining and not a BlockPtr, so callers first
// keep the pointer from box() and then call these on it.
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
    // A negative value means no fixed width; the same goes for the fixed height.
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
    // A fixed height wins over both the content and the minimum height.
    if (m_fixedH >= 0)
        return m_fixedH;
    // Border and padding both take width from the child: a width of 100 with padding 6 and borders
    // of 0.5 on both sides leaves 87. paint() subtracts the same amounts, which keeps text
    // wrapping equal in both passes.
    const double w = (m_fixedW >= 0 ? m_fixedW : width) - m_pad.left() - m_pad.right() - m_border.left - m_border.right;
    const double h = m_child->heightFor(std::max(0.0, w)) + m_pad.top() + m_pad.bottom() + m_border.top + m_border.bottom;
    return std::max(h, m_minH);
}

double BoxBlock::naturalWidth() const
{
    if (m_fixedW >= 0)
        return m_fixedW;
    const double c = m_child->naturalWidth();
    // The negative value must be passed on as it is. With padding of 12 added, -1 would become 11
    // and look like a real width.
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

// Paints the fill, then the child, then the borders, so neither fill nor content covers the lines.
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
    // The offsets are held at zero or more, so a child taller than the box starts at the top edge
    // and runs over the bottom. Only Stretch gives the child the spare height; without it the
    // child's rectangle stays as tall as measured.
    if (m_valign == VAlign::Center)
        top += std::max(0.0, (inner.height() - h) / 2);
    else if (m_valign == VAlign::Bottom)
        top += std::max(0.0, inner.height() - h);
    else if (m_valign == VAlign::Stretch)
        h = std::max(h, inner.height());
    m_child->paint(p, QRectF(inner.left(), top, inner.width(), h));
    const QColor c = m_border.color;
    // A rounded frame is one stroke, so all sides take the thickest border width. The pen is
    // centred on its path, and moving the path in by half the width keeps the stroke inside the
    // box: radius 8 with width 1 draws at radius 7.5.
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
    // Dropping null children here spares the other methods the check and leaves no gap for a
    // missing block.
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
        // One child without a width of its own makes the whole column flexible.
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
    // Spare height is divided among the spaces between the children: three children with 20 to
    // spare get 10 more in each space. A single child has no such space and stays at the top.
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
        // Only blocks with a natural width below the column's are moved. Text keeps the full
        // width, since it carries its own alignment, and so do blocks that fill what they are
        // given.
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

// Serves measuring and painting alike. Items without flex are settled first, and the flex items
// share the rest by weight: at 300 with one fixed 60, no gaps and weights 1 and 2, they get 80 and
// 160. When the fixed items use up the width, flex items get zero.
std::vector<double> RowBlock::widths(double width) const
{
    std::vector<double> w(m_items.size(), 0);
    double fixed = 0, flex = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& it = m_items[i];
        if (it.flex <= 0) {
            // An item with neither flex nor fixed width needs a block with a natural width; a
            // negative one ends up as zero here.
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
        // An item that shares free space has no width until the row has one, so the row as a whole
        // reports none.
        if (n < 0 || it.flex > 0)
            return -1;
        total += n;
    }
    return total + (m_items.empty() ? 0 : (m_gap + m_divider) * double(m_items.size() - 1));
}

void RowBlock::paint(QPainter& p, const QRectF& rect) const
{
    const auto w = widths(rect.width());
    // The row may be handed more height than it needs, as under a stretching parent; alignment and
    // dividers use the larger value.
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
            // The divider stands in the middle of the gap: a gap of 8 with a line of 0.5 is 4,
            // line, 4. widths() takes off the same 8.5 for each join, so the last item ends at the
            // right edge.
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

// The single source of positions for measuring, line numbers and painting, so the three agree for
// the same width.
std::vector<WrapBlock::Spot> WrapBlock::place(double width) const
{
    std::vector<Spot> out;
    out.reserve(m_children.size());
    double x = 0, y = 0, lineH = 0;
    int line = 0;
    for (const auto& c : m_children) {
        const double n = c->naturalWidth();
        // Blocks without a natural width take a full line, and wider ones are cut to the line's
        // width.
        const double w = n < 0 ? width : std::min(n, width);
        // The 0.01 absorbs rounding, so an exact fit stays on the line. The test on x keeps the
        // first block of a line from wrapping again. At width 100 and gap 10, three blocks of 40
        // start at 0 and 50, and the third, due at 100, moves to the next line.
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
    // Takes the lowest edge of all blocks, because the last one may be shorter than others on its
    // line.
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

// --- helpers ---------------------------------------------------------------------------------

BlockPtr text(const QString& t, const TextStyle& s, Align a, int maxLines)
{
    return std::make_shared<TextBlock>(t, s, a, maxLines);
}
BlockPtr space(double h, double w) { return std::make_shared<SpaceBlock>(h, w); }
BlockPtr rule(double thickness, QColor c) { return std::make_shared<RuleBlock>(thickness, c); }
BlockPtr column(std::vector<BlockPtr> children, double gap, Align a) { return std::make_shared<ColumnBlock>(std::move(children), gap, a); }
std::shared_ptr<BoxBlock> box(BlockPtr child) { return std::make_shared<BoxBlock>(std::move(child)); }
// Sets the name on the block itself and returns the same pointer, so a block used in two places
// has one name. Null passes through, which lets optional blocks be wrapped without a check.
BlockPtr named(BlockPtr b, const QString& name)
{
    if (b)
        b->name = name;
    return b;
}
// A block of no size for places that must not hold null, such as the child of a BoxBlock.
BlockPtr empty() { return std::make_shared<SpaceBlock>(0, 0); }
BlockPtr wrap(std::vector<BlockPtr> children, double gap, double lineGap)
{
    return std::make_shared<WrapBlock>(std::move(children), gap, lineGap);
}
BlockPtr pageBreak() { return std::make_shared<PageBreakBlock>(); }

} // namespace pdfkit
