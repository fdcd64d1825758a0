#include "screens/expenses/expense_icons.h"

#include "widgets/common/grid_icon.h"

#include <QPainter>

namespace expense_icons {

namespace {

using grid_icon::closedPath;
using grid_icon::lines;

// Draws on the 24 x 24 grid, with the pen of grid_icon::strokedIcon.
void draw(QPainter& p, Glyph glyph, const QColor& color)
{
    switch (glyph) {
    case Glyph::folder:
        closedPath(p, {{3, 7}, {3, 19}, {21, 19}, {21, 8}, {11, 8}, {9, 5}, {3, 5}});
        break;
    case Glyph::repeat:
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 250 * 16);
        lines(p, {{18.5, 3.5, 19, 8.5}, {19, 8.5, 14, 8}});
        break;
    case Glyph::warning:
        closedPath(p, {{12, 3}, {22, 20}, {2, 20}});
        p.drawLine(QPointF(12, 9), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    case Glyph::question:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawArc(QRectF(9, 7, 6, 6), 0, 180 * 16);
        lines(p, {{15, 10, 12, 13}, {12, 13, 12, 14}});
        p.drawPoint(QPointF(12, 17));
        break;
    case Glyph::moveTo:
        draw(p, Glyph::folder, color);
        lines(p, {{8, 13.5, 16, 13.5}, {13, 10.5, 16, 13.5}, {13, 16.5, 16, 13.5}});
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
        lines(p, {{3, 9, 12, 4}, {12, 4, 21, 9}, {3, 9, 21, 9}});
        for (qreal x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case Glyph::cheque:
    case Glyph::receipt:
        closedPath(p, {{5, 3}, {19, 3}, {19, 21}, {16.5, 19.5}, {14, 21}, {12, 19.5}, {10, 21}, {7.5, 19.5}, {5, 21}});
        lines(p, {{8, 8, 16, 8}, {8, 12, 16, 12}});
        if (glyph == Glyph::cheque)
            p.drawLine(QPointF(8, 16), QPointF(12, 16));
        break;
    case Glyph::upi:
        p.drawRect(QRectF(3, 3, 7, 7));
        p.drawRect(QRectF(14, 3, 7, 7));
        p.drawRect(QRectF(3, 14, 7, 7));
        for (const QPointF& dot : {QPointF(15, 15), QPointF(19, 15), QPointF(15, 19), QPointF(19, 19)})
            p.drawPoint(dot);
        break;
    case Glyph::card:
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        lines(p, {{2, 10, 22, 10}, {5, 15, 10, 15}});
        break;
    case Glyph::payment:
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        lines(p, {{12, 8, 12, 16}, {9.5, 10, 14.5, 10}});
        break;
    case Glyph::add:
        lines(p, {{12, 5, 12, 19}, {5, 12, 19, 12}});
        break;
    case Glyph::dots:
        p.setBrush(color);
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 1.4, 1.4);
        break;
    case Glyph::subArrow:
        lines(p, {{6, 5, 6, 14}, {6, 14, 18, 14}, {14, 10, 18, 14}, {14, 18, 18, 14}});
        break;
    }
}

} // namespace

QPixmap pixmap(Glyph glyph, int size, const QColor& color)
{
    return grid_icon::strokedIcon(size, color, [&](QPainter& p) { draw(p, glyph, color); });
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
