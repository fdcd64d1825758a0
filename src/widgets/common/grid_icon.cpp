/*
 * Draws vector icons into pixmaps: gridIconPixmap prepares a painter in grid units and hands it to
 * a callback, and strokedIcon wraps that callback so that the pen is set first. The line and path
 * helpers draw with whatever pen and brush the painter holds, so those must be set before they are
 * called.
 */
#include "widgets/common/grid_icon.h"

#include <QPainter>
#include <QPainterPath>

QPixmap gridIconPixmap(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(int(size * devicePixelRatio), int(size * devicePixelRatio));
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The pixel ratio already makes painter units logical pixels, so only size / 24 is applied: at
    // size 48 a grid unit is 2 logical pixels, or 4 device pixels at ratio 2.
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    return pm;
}

namespace grid_icon {

QPixmap strokedIcon(int size, const QColor& color, const std::function<void(QPainter&)>& paint)
{
    return gridIconPixmap(size, 2.0, [&](QPainter& p) {
        strokeWith(p, color, 2.0);
        paint(p);
    });
}

void strokeWith(QPainter& p, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void lines(QPainter& p, std::initializer_list<Segment> segments)
{
    for (const Segment& s : segments)
        p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
}

namespace {

QPainterPath joined(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

} // namespace

void openPath(QPainter& p, std::initializer_list<QPointF> points)
{
    p.drawPath(joined(points));
}

void closedPath(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path = joined(points);
    path.closeSubpath();
    p.drawPath(path);
}

} // namespace grid_icon
