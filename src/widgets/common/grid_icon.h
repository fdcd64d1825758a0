#pragma once

#include <QPixmap>
#include <QPointF>

#include <functional>
#include <initializer_list>

class QColor;
class QPainter;

// A square icon `size` pixels wide on a clear pixmap of `devicePixelRatio`: `paint` draws it
// antialiased on a 24 x 24 grid (the icon sets set their own pen).
QPixmap gridIconPixmap(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& paint);

// The strokes the icon sets are drawn with, in grid units and with the painter's pen.
namespace grid_icon {

// A screen's own icon `size` pixels wide at twice the pixel density: `paint` draws it on the
// 24 x 24 grid with round strokes two units wide in `color` (and may change the pen or brush).
QPixmap strokedIcon(int size, const QColor& color, const std::function<void(QPainter&)>& paint);

// Round-capped, round-joined strokes of `width` in `color`, nothing filled.
void strokeWith(QPainter& p, const QColor& color, qreal width);

struct Segment {
    qreal x1, y1, x2, y2;
};
// Each segment as a line of its own.
void lines(QPainter& p, std::initializer_list<Segment> segments);
// The points joined in order as one open path.
void openPath(QPainter& p, std::initializer_list<QPointF> points);
// The points joined in order and back to the first as one closed path.
void closedPath(QPainter& p, std::initializer_list<QPointF> points);

} // namespace grid_icon
