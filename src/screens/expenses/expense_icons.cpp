#include "screens/expenses/expense_icons.h"

#include "widgets/common/grid_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace expense_icons {

namespace {

// Draws on a 24 x 24 grid.
void draw(QPainter& p, Glyph glyph, const QColor& color)
{
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::folder: {
        QPainterPath path;
        path.moveTo(3, 7);
        path.lineTo(3, 19);
        path.lineTo(21, 19);
        path.lineTo(21, 8);
        path.lineTo(11, 8);
        path.lineTo(9, 5);
        path.lineTo(3, 5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::repeat:
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 250 * 16);
        p.drawLine(QPointF(18.5, 3.5), QPointF(19, 8.5));
        p.drawLine(QPointF(19, 8.5), QPointF(14, 8));
        break;
    case Glyph::warning: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(22, 20);
        path.lineTo(2, 20);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(12, 9), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    }
    case Glyph::question:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawArc(QRectF(9, 7, 6, 6), 0, 180 * 16);
        p.drawLine(QPointF(15, 10), QPointF(12, 13));
        p.drawLine(QPointF(12, 13), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    case Glyph::moveTo:
        draw(p, Glyph::folder, color);
        p.drawLine(QPointF(8, 13.5), QPointF(16, 13.5));
        p.drawLine(QPointF(13, 10.5), QPointF(16, 13.5));
        p.drawLine(QPointF(13, 16.5), QPointF(16, 13.5));
        break;
    case Glyph::category:
        p.drawRect(QRectF(4, 4, 7, 7));
        p.drawEllipse(QRectF(13, 4, 7, 7));
        p.drawRect(QRectF(4, 13, 7, 7));
        p.drawRect(QRectF(13, 13, 7, 7));
        break;
    case Glyph::cash:
        p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        p.drawEllipse(QRectF(9, 9, 6, 6));
        break;
    case Glyph::bank:
        p.drawLine(QPointF(3, 9), QPointF(12, 4));
        p.drawLine(QPointF(12, 4), QPointF(21, 9));
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        for (qreal x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case Glyph::cheque:
    case Glyph::receipt: {
        QPainterPath path;
        path.moveTo(5, 3);
        path.lineTo(19, 3);
        path.lineTo(19, 21);
        path.lineTo(16.5, 19.5);
        path.lineTo(14, 21);
        path.lineTo(12, 19.5);
        path.lineTo(10, 21);
        path.lineTo(7.5, 19.5);
        path.lineTo(5, 21);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(8, 8), QPointF(16, 8));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        if (glyph == Glyph::cheque)
            p.drawLine(QPointF(8, 16), QPointF(12, 16));
        break;
    }
    case Glyph::upi:
        p.drawRect(QRectF(3, 3, 7, 7));
        p.drawRect(QRectF(14, 3, 7, 7));
        p.drawRect(QRectF(3, 14, 7, 7));
        p.drawPoint(QPointF(15, 15));
        p.drawPoint(QPointF(19, 15));
        p.drawPoint(QPointF(15, 19));
        p.drawPoint(QPointF(19, 19));
        break;
    case Glyph::card:
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        p.drawLine(QPointF(2, 10), QPointF(22, 10));
        p.drawLine(QPointF(5, 15), QPointF(10, 15));
        break;
    case Glyph::payment:
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(9.5, 10), QPointF(14.5, 10));
        break;
    case Glyph::add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Glyph::dots:
        p.setBrush(color);
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 1.4, 1.4);
        break;
    case Glyph::subArrow:
        p.drawLine(QPointF(6, 5), QPointF(6, 14));
        p.drawLine(QPointF(6, 14), QPointF(18, 14));
        p.drawLine(QPointF(14, 10), QPointF(18, 14));
        p.drawLine(QPointF(14, 18), QPointF(18, 14));
        break;
    }
}

} // namespace

QPixmap pixmap(Glyph glyph, int size, const QColor& color)
{
    return gridIconPixmap(size, 2.0, [&](QPainter& p) { draw(p, glyph, color); });
}

QIcon icon(Glyph glyph, int size, const QColor& color) { return QIcon(pixmap(glyph, size, color)); }

Glyph paymentModeGlyph(qint64 paymentMode)
{
    switch (paymentMode) {
    case 1:
        return Glyph::cash;
    case 2:
        return Glyph::bank;
    case 3:
        return Glyph::cheque;
    case 4:
        return Glyph::upi;
    case 5:
        return Glyph::card;
    default:
        return Glyph::payment;
    }
}

} // namespace expense_icons
