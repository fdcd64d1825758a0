#include "screens/document_lists/document_list_menus.h"

#include "widgets/common/app_icons.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/grid_icon.h"

#include <QPainter>

namespace {

using grid_icon::closedPath;
using grid_icon::lines;

// Paints the icons that the shared icon sets lack, on the 24 x 24 grid with the pen of
// grid_icon::strokedIcon.
void paintIcon(QPainter& p, DocIcon icon, const QColor& c)
{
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
        lines(p, {{4, 6, 20, 6}, {9, 6, 10, 3}, {10, 3, 14, 3}, {14, 3, 15, 6}});
        p.drawRoundedRect(QRectF(6, 6, 12, 15), 1.5, 1.5);
        lines(p, {{10, 10, 10, 17}, {14, 10, 14, 17}});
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
        lines(p, {{12, 8, 12, 12}, {12, 12, 15, 14}, {2, 10, 4.5, 13}, {4.5, 13, 7, 10.5}});
        break;
    case DocIcon::transform:
        p.drawLine(QPointF(4, 8), QPointF(18, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(18, 8), QPointF(15, 11)}));
        p.drawLine(QPointF(20, 16), QPointF(6, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(6, 16), QPointF(9, 19)}));
        break;
    case DocIcon::send:
        closedPath(p, {{3, 20}, {21, 12}, {3, 4}, {5, 12}});
        p.drawLine(QPointF(5, 12), QPointF(12, 12));
        break;
    case DocIcon::cancel:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        lines(p, {{8.5, 8.5, 15.5, 15.5}, {15.5, 8.5, 8.5, 15.5}});
        break;
    case DocIcon::merge:
        lines(p, {{12, 21, 12, 12}, {12, 12, 6, 5}, {12, 12, 18, 5}});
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
    return grid_icon::strokedIcon(size, color, [&](QPainter& p) { paintIcon(p, icon, color); });
}

QIcon docListIcon(DocIcon icon, int size, const QColor& color)
{
    return QIcon(docListPixmap(icon, size, color));
}
