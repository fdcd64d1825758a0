// The table block: its column widths, row heights and painting across pages.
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

void TableBlock::appendRows(std::vector<Row> rows)
{
    m_rows.reserve(m_rows.size() + rows.size());
    for (auto& r : rows) {
        r.cells.resize(m_columns.size());
        for (auto& c : r.cells)
            if (!c.block)
                c.block = empty();
        m_rows.push_back(std::move(r));
    }
    if (!m_heightWidths.empty())
        m_heights.resize(m_rows.size(), -1);
}

void TableBlock::settleWidths(double width, std::vector<Row> sample)
{
    const std::size_t kept = m_rows.size();
    appendRows(std::move(sample));
    m_widthsFor = -1;
    columnWidths(width);
    m_rows.resize(kept);
    if (m_heights.size() > kept)
        m_heights.resize(kept);
}

void TableBlock::releaseRows(int upTo)
{
    for (int i = headerRowCount(); i < upTo && i < int(m_rows.size()); ++i) {
        std::vector<Cell>().swap(m_rows[size_t(i)].cells);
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

} // namespace pdfkit
