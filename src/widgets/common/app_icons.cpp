/*
 * Paints a small set of icons as vector strokes and fills on a 24 x 24 grid. pixmap() gives
 * gridIconPixmap() a callback through which paintIcon() draws the chosen shape, and icon() wraps
 * the same pixmap in a QIcon. paintIcon() starts with an outline pen and no brush, and the cases
 * that fill a shape swap the two themselves.
 */
#include "widgets/common/app_icons.h"

#include "widgets/common/grid_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws `icon` on the 24 x 24 grid.
void paintIcon(QPainter& p, AppIcons::Icon icon, const QColor& color)
{
    using Icon = AppIcons::Icon;
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    // drawArc() counts in sixteenths of a degree, so each arc starts at 45 degrees and spans 90:
    // the top quarter of a circle round (12, 19). For r = 9 the square starts at (3, 10) with side
    // 18.
    case Icon::wifi:
    case Icon::wifiOff: {
        // Three arcs over a dot; the crossed-out look adds a stroke from corner to corner.
        for (const qreal r : {4.5, 9.0, 13.5})
            p.drawArc(QRectF(12 - r, 19 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 19), 1.6, 1.6);
        if (icon == Icon::wifiOff) {
            p.setBrush(Qt::NoBrush);
            // The dot was drawn without a pen, so the outline pen is put back or the stroke would
            // not show.
            p.setPen(pen);
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        }
        break;
    }
    case Icon::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Icon::check: {
        QPainterPath path(QPointF(5, 12.5));
        path.lineTo(10, 17.5);
        path.lineTo(19, 7);
        p.setPen(QPen(color, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        break;
    }
    case Icon::checkCircle: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        QPainterPath path(QPointF(7.5, 12.5));
        path.lineTo(10.5, 15.5);
        path.lineTo(16.5, 9);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        break;
    }
    case Icon::error:
    case Icon::errorOutline:
    case Icon::info: {
        const bool filled = icon == Icon::error;
        if (filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
        }
        // Half of the 2.2 pen lies outside the ring, so radius 9 reaches 10.1, about the size of
        // the filled disc of radius 10, which has no pen.
        p.drawEllipse(QPointF(12, 12), filled ? 10 : 9, filled ? 10 : 9);
        const QColor mark = filled ? QColor(Qt::white) : color;
        p.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::RoundCap));
        if (icon == Icon::info) {
            p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
            // With a round cap a single point comes out as a dot as wide as the pen.
            p.drawPoint(QPointF(12, 7.5));
        } else {
            p.drawLine(QPointF(12, 7), QPointF(12, 13));
            p.drawPoint(QPointF(12, 16.8));
        }
        break;
    }
    case Icon::back: {
        p.drawLine(QPointF(19, 12), QPointF(5, 12));
        QPainterPath head(QPointF(11, 6));
        head.lineTo(5, 12);
        head.lineTo(11, 18);
        p.drawPath(head);
        break;
    }
    case Icon::search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        break;
    case Icon::add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Icon::moreHoriz:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (qreal x : {5.0, 12.0, 19.0})
            p.drawEllipse(QPointF(x, 12), 2.2, 2.2);
        break;
    case Icon::sms: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3.5, 4, 17, 12.5), 2.5, 2.5);
        // moveTo() starts a second, open outline for the tail, whose ends meet the bubble's lower
        // edge at y = 16.5 (4 + 12.5).
        bubble.moveTo(7, 16.5);
        bubble.lineTo(5, 20.5);
        bubble.lineTo(11, 16.5);
        p.drawPath(bubble);
        break;
    }
    }
}

} // namespace

QPixmap AppIcons::pixmap(Icon icon, int size, const QColor& color, qreal dpr)
{
    return gridIconPixmap(size, dpr, [&](QPainter& p) { paintIcon(p, icon, color); });
}

QIcon AppIcons::icon(Icon icon, int size, const QColor& color)
{
    return QIcon(pixmap(icon, size, color));
}
