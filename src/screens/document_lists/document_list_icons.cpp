#include "screens/document_lists/document_list_menus.h"

#include "widgets/common/app_icons.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/grid_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the icons that the shared icon sets lack, on a 24 x 24 grid.
void paintIcon(QPainter& p, DocIcon icon, const QColor& c)
{
    QPen pen(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case DocIcon::print:
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 13, 10, 8));
        break;
    case DocIcon::more:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int y : {5, 12, 19})
            p.drawEllipse(QPointF(12, y), 2.0, 2.0);
        break;
    case DocIcon::del:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3));
        p.drawLine(QPointF(10, 3), QPointF(14, 3));
        p.drawLine(QPointF(14, 3), QPointF(15, 6));
        p.drawRoundedRect(QRectF(6, 6, 12, 15), 1.5, 1.5);
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case DocIcon::copy:
        p.drawRoundedRect(QRectF(8, 7, 12, 14), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 3), QPointF(16, 3)}));
        break;
    case DocIcon::preview:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawEllipse(QPointF(12, 13), 4.5, 3);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 13), 1.2, 1.2);
        break;
    case DocIcon::history:
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -340 * 16);
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        p.drawLine(QPointF(2, 10), QPointF(4.5, 13));
        p.drawLine(QPointF(4.5, 13), QPointF(7, 10.5));
        break;
    case DocIcon::transform:
        p.drawLine(QPointF(4, 8), QPointF(18, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(18, 8), QPointF(15, 11)}));
        p.drawLine(QPointF(20, 16), QPointF(6, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(6, 16), QPointF(9, 19)}));
        break;
    case DocIcon::send: {
        QPainterPath path;
        path.moveTo(3, 20);
        path.lineTo(21, 12);
        path.lineTo(3, 4);
        path.lineTo(5, 12);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(5, 12), QPointF(12, 12));
        break;
    }
    case DocIcon::cancel:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case DocIcon::merge:
        p.drawLine(QPointF(12, 21), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(6, 5));
        p.drawLine(QPointF(12, 12), QPointF(18, 5));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(5, 4), QPointF(9, 4)}));
        p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 4), QPointF(20, 8)}));
        break;
    case DocIcon::refresh:
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(17, 5.5), QPointF(14, 8.5)}));
        break;
    case DocIcon::inbox:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(8, 13), QPointF(9.5, 16), QPointF(14.5, 16), QPointF(16, 13), QPointF(21, 13)}));
        break;
    default: break;
    }
}

} // namespace

QPixmap docListPixmap(DocIcon icon, int size, const QColor& color)
{
    switch (icon) {
    case DocIcon::edit: return FrameIcons::pixmap(FrameIcons::Icon::edit, size, color);
    case DocIcon::payment: return FrameIcons::pixmap(FrameIcons::Icon::payment, size, color);
    case DocIcon::download: return FrameIcons::pixmap(FrameIcons::Icon::download, size, color);
    case DocIcon::returnArrow: return FrameIcons::pixmap(FrameIcons::Icon::assignmentReturn, size, color);
    case DocIcon::receipt: return FrameIcons::pixmap(FrameIcons::Icon::receipt, size, color);
    case DocIcon::cart: return FrameIcons::pixmap(FrameIcons::Icon::shoppingCart, size, color);
    case DocIcon::description: return FrameIcons::pixmap(FrameIcons::Icon::description, size, color);
    case DocIcon::check: return AppIcons::pixmap(AppIcons::Icon::checkCircle, size, color);
    case DocIcon::error: return AppIcons::pixmap(AppIcons::Icon::errorOutline, size, color);
    case DocIcon::add: return AppIcons::pixmap(AppIcons::Icon::add, size, color);
    default: break;
    }
    return gridIconPixmap(size, 2.0, [&](QPainter& p) { paintIcon(p, icon, color); });
}

QIcon docListIcon(DocIcon icon, int size, const QColor& color)
{
    return QIcon(docListPixmap(icon, size, color));
}
