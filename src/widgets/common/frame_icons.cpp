/*
 * Draws line icons with QPainter from coordinates on a 24 x 24 grid. icon() wraps the result of
 * pixmap(), which hands gridIconPixmap() a callback that runs paintIcon() on the painter it
 * receives. paintIcon() sets the stroke once and then picks the shapes by a switch, where related
 * icons share a case and differ by an added mark. The small helpers cover shapes that come back in
 * several icons.
 */
#include "widgets/common/frame_icons.h"

#include "widgets/common/grid_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using grid_icon::closedPath;
using grid_icon::lines;

// Joins a to b to c and leaves the path open, so b is the corner; for an arrow head it is the tip.
void chevron(QPainter& p, QPointF a, QPointF b, QPointF c)
{
    grid_icon::openPath(p, {a, b, c});
}

void person(QPainter& p)
{
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // The shoulders are one curve from (4.5, 20) to (19.5, 20). Its control points lie at y 14,
    // but the curve itself rises only to (20 + 3*14 + 3*14 + 20) / 8 = 15.5, which leaves a gap
    // below the head, whose circle ends at y 12.
    QPainterPath body(QPointF(4.5, 20));
    body.cubicTo(QPointF(4.5, 14), QPointF(19.5, 14), QPointF(19.5, 20));
    p.drawPath(body);
}

// The page spans x 5 to 19 and y 3 to 21; marks drawn on it by the cases below have to stay inside
// that area.
void sheet(QPainter& p)
{
    p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
}

// Draws `icon` on the 24 x 24 grid.
void paintIcon(QPainter& p, FrameIcons::Icon icon, const QColor& color)
{
    using Icon = FrameIcons::Icon;
    // This comes before the switch because the shapes below rely on the pen set here. The switch
    // has no default, so an icon without a case would draw nothing.
    grid_icon::strokeWith(p, color, 1.8);
    switch (icon) {
    // Four tiles with a gap of 3 both ways: the left column breaks from y 12.5 to 15.5, the right
    // one from 8.5 to 11.5.
    case Icon::dashboard:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 9), 1, 1);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 5), 1, 1);
        p.drawRoundedRect(QRectF(3.5, 15.5, 7, 5), 1, 1);
        p.drawRoundedRect(QRectF(13.5, 11.5, 7, 9), 1, 1);
        break;
    case Icon::pointOfSale:
        p.drawRoundedRect(QRectF(4, 3, 16, 8), 1, 1);
        p.drawLine(QPointF(7, 7), QPointF(13, 7));
        p.drawRoundedRect(QRectF(3, 13, 18, 8), 1, 1);
        p.drawLine(QPointF(12, 11), QPointF(12, 13));
        p.drawLine(QPointF(7, 17), QPointF(17, 17));
        break;
    case Icon::list:
        for (int y : {6, 12, 18}) {
            // A single point is drawn with the pen's width, which makes it the bullet of its row.
            p.drawPoint(QPointF(4.5, y));
            p.drawLine(QPointF(8, y), QPointF(20, y));
        }
        break;
    case Icon::homeWork:
        chevron(p, QPointF(3, 11), QPointF(10, 5), QPointF(17, 11));
        p.drawRect(QRectF(5, 11, 10, 9));
        p.drawRect(QRectF(8.5, 14.5, 3, 5.5));
        p.drawLine(QPointF(17, 8), QPointF(21, 8));
        p.drawLine(QPointF(21, 8), QPointF(21, 20));
        break;
    case Icon::transfer:
        p.drawLine(QPointF(4, 8), QPointF(18, 8));
        chevron(p, QPointF(15, 5), QPointF(18, 8), QPointF(15, 11));
        p.drawLine(QPointF(20, 16), QPointF(6, 16));
        chevron(p, QPointF(9, 13), QPointF(6, 16), QPointF(9, 19));
        break;
    // These four share the page and differ in the mark on it. The final else stands for
    // assignmentReturn, so another icon added to this group needs its own branch before it, or it
    // gets the left arrow.
    case Icon::description:
    case Icon::assignment:
    case Icon::assignmentAdd:
    case Icon::assignmentReturn:
        sheet(p);
        if (icon == Icon::description) {
            lines(p, {{8.5, 9, 15.5, 9}, {8.5, 13, 15.5, 13}, {8.5, 17, 13, 17}});
        } else if (icon == Icon::assignment) {
            chevron(p, QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5));
        } else if (icon == Icon::assignmentAdd) {
            lines(p, {{12, 8.5, 12, 15.5}, {8.5, 12, 15.5, 12}});
        } else {
            p.drawLine(QPointF(15.5, 12), QPointF(8.5, 12));
            chevron(p, QPointF(11, 9.5), QPointF(8.5, 12), QPointF(11, 14.5));
        }
        break;
    case Icon::payment:
    case Icon::payments:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 13), 2, 2);
        p.drawLine(QPointF(2.5, 10), QPointF(21.5, 10));
        p.drawLine(QPointF(5.5, 15), QPointF(9.5, 15));
        // The extra line at y 3.5 lies above the card, whose top edge is at y 6, and suggests a
        // second one behind it.
        if (icon == Icon::payments)
            p.drawLine(QPointF(5, 3.5), QPointF(19, 3.5));
        break;
    case Icon::person:
        person(p);
        break;
    case Icon::shoppingCart:
        // The two chevrons meet the base line at (8, 15) and (18.5, 15), which closes the basket.
        chevron(p, QPointF(2.5, 4), QPointF(5.5, 4), QPointF(8, 15));
        p.drawLine(QPointF(8, 15), QPointF(18.5, 15));
        chevron(p, QPointF(6.5, 7), QPointF(21, 7), QPointF(18.5, 15));
        p.drawEllipse(QPointF(9, 19), 1.5, 1.5);
        p.drawEllipse(QPointF(17, 19), 1.5, 1.5);
        break;
    case Icon::receipt:
        // The lower edge zigzags between y 21 and 19.5 as a torn edge; closing the path adds the
        // straight top at y 2.5.
        closedPath(p, {{5, 2.5}, {5, 21}, {7.5, 19.5}, {10, 21}, {12.5, 19.5}, {15, 21}, {17, 19.5}, {19, 21}, {19, 2.5}});
        lines(p, {{8.5, 8, 15.5, 8}, {8.5, 12, 15.5, 12}});
        break;
    case Icon::accountBalance:
        chevron(p, QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9));
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        for (qreal x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11.5), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case Icon::money:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case Icon::assessment:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        // The bars stand on y 16 and rise by 4, 8 and 5.5.
        lines(p, {{8, 16, 8, 12}, {12, 16, 12, 8}, {16, 16, 16, 10.5}});
        break;
    case Icon::settings: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        // Eight teeth, 45 degrees apart, each reach from radius 6.5 to 9 around the centre. For i
        // = 2 the turn is 90 degrees and the tooth ends at (21, 12). The save and restore pair
        // keeps the moves from adding up and returns the painter to the plain grid for the ring
        // below.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -6.5), QPointF(0, -9));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        break;
    }
    case Icon::store:
    case Icon::storefront:
        p.drawLine(QPointF(4, 4), QPointF(20, 4));
        // The chevron gives the awning's left side and lower edge, and the next line its right
        // side.
        chevron(p, QPointF(4, 4), QPointF(2.5, 9), QPointF(21.5, 9));
        p.drawLine(QPointF(20, 4), QPointF(21.5, 9));
        p.drawRect(QRectF(4, 9, 16, 11));
        p.drawRect(QRectF(9.5, 13, 5, 7));
        break;
    case Icon::arrowDown:
        chevron(p, QPointF(7, 10), QPointF(12, 15), QPointF(17, 10));
        break;
    case Icon::arrowUp:
        chevron(p, QPointF(7, 14), QPointF(12, 9), QPointF(17, 14));
        break;
    case Icon::arrowLeft:
        chevron(p, QPointF(14.5, 6.5), QPointF(9, 12), QPointF(14.5, 17.5));
        break;
    case Icon::arrowRight:
        chevron(p, QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5));
        break;
    case Icon::systemUpdate:
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.drawLine(QPointF(12, 7), QPointF(12, 15));
        chevron(p, QPointF(9, 12), QPointF(12, 15), QPointF(15, 12));
        break;
    case Icon::hourglass:
        lines(p, {{6, 3, 18, 3}, {6, 21, 18, 21}});
        // Both halves have their corner at (12, 12), where they touch.
        chevron(p, QPointF(7, 3), QPointF(12, 12), QPointF(17, 3));
        chevron(p, QPointF(7, 21), QPointF(12, 12), QPointF(17, 21));
        break;
    case Icon::calendar:
    case Icon::dateRange:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        lines(p, {{3.5, 9.5, 20.5, 9.5}, {8, 3, 8, 6.5}, {16, 3, 16, 6.5}});
        if (icon == Icon::dateRange)
            p.drawLine(QPointF(7.5, 14.5), QPointF(16.5, 14.5));
        break;
    case Icon::download:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        chevron(p, QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5));
        p.drawLine(QPointF(5, 20), QPointF(19, 20));
        break;
    case Icon::picture:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawEllipse(QPointF(8.5, 9), 1.6, 1.6);
        chevron(p, QPointF(3.5, 18), QPointF(9.5, 12.5), QPointF(14, 17));
        // The second hill starts at (12, 15), a point on the falling side of the first, which runs
        // from (9.5, 12.5) to (14, 17).
        chevron(p, QPointF(12, 15), QPointF(15.5, 11.5), QPointF(20.5, 16.5));
        break;
    case Icon::uploadFile:
    case Icon::file:
    case Icon::pdf:
        sheet(p);
        // The plain `file` icon matches neither branch and stays an empty page.
        if (icon == Icon::uploadFile) {
            p.drawLine(QPointF(12, 17), QPointF(12, 9));
            chevron(p, QPointF(9, 12), QPointF(12, 9), QPointF(15, 12));
        } else if (icon == Icon::pdf) {
            p.setFont(QFont(QStringLiteral("Noto Sans"), 5, QFont::Bold));
            p.drawText(QRectF(5, 8, 14, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        }
        break;
    case Icon::brokenImage:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        // Both chevrons share the point (12, 14) and so read as one jagged line across the frame.
        chevron(p, QPointF(3.5, 14), QPointF(8, 10), QPointF(12, 14));
        chevron(p, QPointF(12, 14), QPointF(16, 10), QPointF(20.5, 14));
        break;
    case Icon::edit:
        lines(p, {{5, 19, 16.5, 7.5}, {14.5, 5.5, 18.5, 9.5}, {4.5, 19.5, 8.5, 19.5}});
        break;
    case Icon::business:
        p.drawRect(QRectF(3.5, 4, 10, 16.5));
        p.drawRect(QRectF(13.5, 9, 7, 11.5));
        for (qreal y : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(6.5, y), QPointF(10.5, y));
        break;
    case Icon::dash:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case Icon::link:
        // Two chain links on a slant.
        p.translate(12, 12);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-10, -3.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(0, -3.5, 10, 7), 3.5, 3.5);
        p.drawLine(QPointF(-3, 0), QPointF(3, 0));
        break;
    case Icon::history: {
        // A clock face with an arrow running back round it.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -300 * 16);
        chevron(p, QPointF(2.5, 9), QPointF(4.6, 12.4), QPointF(7.8, 10.2));
        lines(p, {{12, 8, 12, 12}, {12, 12, 15, 14}});
        break;
    }
    case Icon::autoLink:
        // A wand with sparks at its tip.
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        p.drawLine(QPointF(14, 6.5), QPointF(17.5, 10));
        // Each pair is the centre of a cross with arms of 1.6; the first, at (19, 4), spans x 17.4
        // to 20.6 and y 2.4 to 5.6.
        for (auto [x, y] : {std::pair{19.0, 4.0}, std::pair{20.5, 12.0}, std::pair{12.0, 2.5}}) {
            p.drawLine(QPointF(x - 1.6, y), QPointF(x + 1.6, y));
            p.drawLine(QPointF(x, y - 1.6), QPointF(x, y + 1.6));
        }
        break;
    case Icon::refresh: {
        // A circle nearly closed, its arrow head at the gap.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 300 * 16);
        chevron(p, QPointF(14, 3.5), QPointF(17.3, 5.6), QPointF(15, 8.8));
        break;
    }
    case Icon::devices:
        // A screen on its stand, a phone beside it.
        p.drawRoundedRect(QRectF(2.5, 5, 14, 10), 1, 1);
        lines(p, {{9.5, 15, 9.5, 19}, {6, 19, 13, 19}});
        p.drawRoundedRect(QRectF(17.5, 8, 4.5, 11), 1, 1);
        break;
    }
}

} // namespace

QPixmap FrameIcons::pixmap(Icon icon, int size, const QColor& color, qreal dpr)
{
    return gridIconPixmap(size, dpr, [&](QPainter& p) { paintIcon(p, icon, color); });
}

// The icon carries one pixmap, made with the default `dpr`; Qt derives the other states, such as
// disabled, from it.
QIcon FrameIcons::icon(Icon icon, int size, const QColor& color)
{
    return QIcon(pixmap(icon, size, color));
}
