#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

class QPainter;

// The block-layout kit of the printed documents: a tree of immutable-after-build blocks that
// measure themselves for a width and paint into a rectangle. The same tree is written to PDF
// pages and drawn on screen; tests inspect it without pixels. All sizes are PDF points.
namespace pdfkit {

class Block;
using BlockPtr = std::shared_ptr<Block>;

enum class Align { Left, Center, Right };
enum class VAlign { Top, Center, Bottom, Stretch };

// A face and size of the kit's texts: Noto Sans with Gujarati and Devanagari fallbacks.
struct TextStyle {
    double size = 8;
    bool bold = false;
    QColor color = Qt::black;
    // Script faces first (notes and terms printed in the customer's script).
    bool scriptFirst = false;
    QFont font() const;
};

// Per-side frame widths (0 = no line on that side).
struct Borders {
    double left = 0, top = 0, right = 0, bottom = 0;
    QColor color = Qt::black;
    static Borders all(double w, QColor c = Qt::black) { return {w, w, w, w, c}; }
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

class Block {
public:
    virtual ~Block() = default;
    // "text", "row", "column", "box", "table", "image", "qr", "space", "rule".
    virtual QString kind() const = 0;
    // The height this block takes at `width`.
    virtual double heightFor(double width) const = 0;
    // The width it would like (for rows that size children by content); -1 = takes what it gets.
    virtual double naturalWidth() const { return -1; }
    // The least width at which no word of its texts is broken (0: any width will do).
    virtual double minWidth() const { return 0; }
    virtual void paint(QPainter& p, const QRectF& rect) const = 0;
    virtual std::vector<BlockPtr> children() const { return {}; }
    // Own text (text blocks) or payload (QR codes); empty otherwise.
    virtual QString text() const { return {}; }
    // A name for tests and logs ("itemTable", "header", ...).
    QString name;
};

// Every text in the tree, depth first.
QStringList allTexts(const BlockPtr& root);
// The first block (depth first) with that name or kind, or null.
BlockPtr findNamed(const BlockPtr& root, const QString& name);
std::vector<BlockPtr> findKind(const BlockPtr& root, const QString& kind);

// --- leaf blocks ---------------------------------------------------------------------------

class TextBlock : public Block {
public:
    TextBlock(QString text, TextStyle style, Align align = Align::Left, int maxLines = 0);
    QString kind() const override { return QStringLiteral("text"); }
    double heightFor(double width) const override;
    double naturalWidth() const override;
    // Its widest word.
    double minWidth() const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    QString text() const override { return m_text; }
    const TextStyle& style() const { return m_style; }
    Align align() const { return m_align; }

private:
    QString m_text;
    TextStyle m_style;
    Align m_align;
    int m_maxLines;
};

class SpaceBlock : public Block {
public:
    SpaceBlock(double height, double width = -1) : m_h(height), m_w(width) {}
    QString kind() const override { return QStringLiteral("space"); }
    double heightFor(double) const override { return m_h; }
    double naturalWidth() const override { return m_w; }
    double minWidth() const override { return std::max(0.0, m_w); }
    void paint(QPainter&, const QRectF&) const override {}

private:
    double m_h, m_w;
};

// A horizontal line across the width.
class RuleBlock : public Block {
public:
    explicit RuleBlock(double thickness = 0.5, QColor color = Qt::black) : m_t(thickness), m_c(color) {}
    QString kind() const override { return QStringLiteral("rule"); }
    double heightFor(double) const override { return m_t; }
    void paint(QPainter& p, const QRectF& rect) const override;

private:
    double m_t;
    QColor m_c;
};

// An image scaled to fit a box, centred; an empty image keeps the box empty.
class ImageBlock : public Block {
public:
    ImageBlock(QImage image, double width, double height, double cornerRadius = 0);
    QString kind() const override { return QStringLiteral("image"); }
    double heightFor(double) const override { return m_h; }
    double naturalWidth() const override { return m_w; }
    void paint(QPainter& p, const QRectF& rect) const override;
    bool hasImage() const { return !m_image.isNull(); }

private:
    QImage m_image;
    double m_w, m_h, m_radius;
};

// A QR code of `payload` drawn as vector modules in a square of `size` points.
class QrBlock : public Block {
public:
    QrBlock(QString payload, double size);
    QString kind() const override { return QStringLiteral("qr"); }
    double heightFor(double) const override { return m_size; }
    double naturalWidth() const override { return m_size; }
    void paint(QPainter& p, const QRectF& rect) const override;
    QString text() const override { return m_payload; }
    bool valid() const { return m_modules > 0; }

private:
    QString m_payload;
    double m_size;
    int m_modules = 0;
    std::vector<bool> m_bits;
};

// --- containers ----------------------------------------------------------------------------

// Padding, frame, fill and optional fixed size around one child.
class BoxBlock : public Block {
public:
    explicit BoxBlock(BlockPtr child);
    BoxBlock& padding(double l, double t, double r, double b);
    BoxBlock& padding(double all) { return padding(all, all, all, all); }
    BoxBlock& border(Borders b);
    BoxBlock& fill(QColor c);
    BoxBlock& fixedWidth(double w);
    BoxBlock& fixedHeight(double h);
    BoxBlock& minHeight(double h);
    BoxBlock& childVAlign(VAlign v);
    // Rounded corners of the fill and the frame (the frame takes its top width on every side).
    BoxBlock& radius(double r);
    double cornerRadius() const { return m_radius; }
    QColor fillColor() const { return m_fill; }
    const Borders& borders() const { return m_border; }
    const QMarginsF& paddings() const { return m_pad; }
    QString kind() const override { return QStringLiteral("box"); }
    double heightFor(double width) const override;
    double naturalWidth() const override;
    double minWidth() const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    std::vector<BlockPtr> children() const override { return {m_child}; }

private:
    BlockPtr m_child;
    QMarginsF m_pad;
    Borders m_border;
    QColor m_fill;
    double m_fixedW = -1, m_fixedH = -1, m_minH = 0;
    double m_radius = 0;
    VAlign m_valign = VAlign::Top;
};

// Children at their natural widths, left to right, wrapping onto further lines when the width
// is used up (a run of labelled figures). A child wider than the width gets the whole width.
class WrapBlock : public Block {
public:
    WrapBlock(std::vector<BlockPtr> children, double gap, double lineGap);
    QString kind() const override { return QStringLiteral("wrap"); }
    double heightFor(double width) const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    std::vector<BlockPtr> children() const override { return m_children; }
    // The line (0-based) each child goes on at `width`.
    std::vector<int> lineOf(double width) const;

private:
    struct Spot {
        QRectF rect;
        int line = 0;
    };
    std::vector<Spot> place(double width) const;
    std::vector<BlockPtr> m_children;
    double m_gap, m_lineGap;
};

// Ends the page: what follows starts on a new page (nothing happens at the top of a page).
class PageBreakBlock : public Block {
public:
    QString kind() const override { return QStringLiteral("break"); }
    double heightFor(double) const override { return 0; }
    void paint(QPainter&, const QRectF&) const override {}
};

// Children stacked top to bottom.
class ColumnBlock : public Block {
public:
    ColumnBlock(std::vector<BlockPtr> children, double gap = 0, Align align = Align::Left);
    QString kind() const override { return QStringLiteral("column"); }
    double heightFor(double width) const override;
    double naturalWidth() const override;
    double minWidth() const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    std::vector<BlockPtr> children() const override { return m_children; }
    // Children are spread from top to bottom of a taller rectangle.
    ColumnBlock& spread(bool on) { m_spread = on; return *this; }

private:
    std::vector<BlockPtr> m_children;
    double m_gap;
    Align m_align;
    bool m_spread = false;
};

// Children side by side: each takes a fixed width (its natural width, or `fixed`) or a share
// of the width left.
class RowBlock : public Block {
public:
    struct Item {
        BlockPtr block;
        double flex = 1;    // share of the free width; 0 = fixed width
        double fixed = -1;  // fixed width; -1 with flex 0 = the child's natural width
    };
    RowBlock(std::vector<Item> items, double gap = 0, VAlign valign = VAlign::Top);
    QString kind() const override { return QStringLiteral("row"); }
    double heightFor(double width) const override;
    double naturalWidth() const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    std::vector<BlockPtr> children() const override;
    // Rule between neighbouring items.
    RowBlock& dividers(double width, QColor c = Qt::black) { m_divider = width; m_dividerColor = c; return *this; }

private:
    std::vector<double> widths(double width) const;
    std::vector<Item> m_items;
    double m_gap;
    VAlign m_valign;
    double m_divider = 0;
    QColor m_dividerColor = Qt::black;
};

// A ruled table that breaks between rows and repeats its header rows on each page.
class TableBlock : public Block {
public:
    struct Cell {
        BlockPtr block;
        Align align = Align::Center;
    };
    struct Row {
        std::vector<Cell> cells;
        QColor fill; // invalid = none
        bool header = false;
        double minHeight = 0;
    };
    struct Column {
        double weight = 1;   // share of the width
        double fixed = -1;   // fixed width in points
        // Sized to its widest cell (header included); when the content columns together are
        // wider than the table, they are scaled down to fit; a table of content columns only is
        // scaled to fill its width exactly.
        bool content = false;
        // A share column that is never narrower than the widest word of its cells (header
        // included), so amounts of a lakh and more, dates and numbers stay on one line; the other
        // share columns give up the width it takes.
        bool keepWhole = false;
    };
    TableBlock(std::vector<Column> columns, std::vector<Row> rows, double lineWidth = 0.5, QColor lineColor = Qt::black);
    QString kind() const override { return QStringLiteral("table"); }
    double heightFor(double width) const override;
    void paint(QPainter& p, const QRectF& rect) const override;
    std::vector<BlockPtr> children() const override;

    const std::vector<Row>& rows() const { return m_rows; }
    int headerRowCount() const;
    // Only the outer frame and row lines, no column lines.
    TableBlock& noColumnLines() { m_columnLines = false; return *this; }
    // Only horizontal lines between rows and along the top (no frame sides).
    TableBlock& rowLinesOnly() { m_columnLines = false; m_sides = false; return *this; }
    // Whether the header rows are drawn again above the rows continued on a further page (on by
    // default; the first page always has them).
    TableBlock& repeatHeader(bool on) { m_repeatHeader = on; return *this; }
    bool repeatsHeader() const { return m_repeatHeader; }
    double lineWidth() const { return m_line; }
    QColor lineColor() const { return m_lineColor; }

    // The columns' widths at `width`, worked out once per width and reused.
    std::vector<double> columnWidths(double width) const;
    double rowHeight(const Row& row, const std::vector<double>& widths) const;
    // The height of row `index` at these widths, measured once per width and reused (the page
    // flow and the painting ask for the same rows).
    double rowHeightAt(int index, const std::vector<double>& widths) const;
    // Paints rows [from, to) (plus the header rows first when `withHeader`) at the top of rect.
    double paintRows(QPainter& p, const QRectF& rect, int from, int to, bool withHeader) const;
    // How many times a row was measured (the cache's misses).
    int measuredRows() const { return m_measured; }
    // Rows added under the others (a table fed a page of rows at a time). Column widths once
    // worked out stay as they are: the added rows take them.
    void appendRows(std::vector<Row> rows);
    // Works out the column widths at `width` over the rows and `sample` (rows that stand for
    // those still to come, such as the totals row, measured and not kept); later rows take them.
    void settleWidths(double width, std::vector<Row> sample);
    // Lets go of the cells of body rows [headers, upTo) once they are painted (their heights are
    // kept); they paint nothing after.
    void releaseRows(int upTo);

private:
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    double m_line;
    QColor m_lineColor;
    bool m_columnLines = true;
    bool m_sides = true;
    bool m_repeatHeader = true;
    // Row heights for the last width asked (a tree is built and used by one thread).
    mutable std::vector<double> m_heightWidths;
    mutable double m_widthsFor = -1;
    mutable std::vector<double> m_widths;
    mutable std::vector<double> m_heights;
    mutable int m_measured = 0;
};

// --- building helpers ----------------------------------------------------------------------

BlockPtr text(const QString& t, const TextStyle& s, Align a = Align::Left, int maxLines = 0);
BlockPtr space(double h, double w = -1);
BlockPtr rule(double thickness = 0.5, QColor c = Qt::black);
BlockPtr column(std::vector<BlockPtr> children, double gap = 0, Align a = Align::Left);
std::shared_ptr<BoxBlock> box(BlockPtr child);
BlockPtr named(BlockPtr b, const QString& name);
BlockPtr wrap(std::vector<BlockPtr> children, double gap, double lineGap);
BlockPtr pageBreak();
// A zero-size block (an optional part that is not shown).
BlockPtr empty();

} // namespace pdfkit
