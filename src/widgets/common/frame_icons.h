#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line icons of the frame (menu, header, tab strip, pick lists, date fields, pager), painted as
// vectors on a 24 x 24 grid in any colour and size.
class FrameIcons {
public:
    enum class Icon {
        dashboard, pointOfSale, list, homeWork, transfer, description, assignment, assignmentAdd, payment,
        person, shoppingCart, receipt, assignmentReturn, accountBalance, payments, money, assessment,
        settings, store, arrowDown, arrowUp, arrowLeft, arrowRight, systemUpdate, hourglass, calendar,
        dateRange, download, storefront, picture, uploadFile, pdf, brokenImage, file, edit, business, dash,
        link, history, autoLink, refresh, devices,
    };
    static QPixmap pixmap(Icon icon, int size, const QColor& color, qreal devicePixelRatio = 2.0);
    static QIcon icon(Icon icon, int size, const QColor& color);
};
