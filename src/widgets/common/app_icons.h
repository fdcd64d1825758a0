#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The few line icons the shared controls draw, painted as vectors in any colour and size.
class AppIcons {
public:
    enum class Icon { close, check, checkCircle, error, errorOutline, back, search, add, moreHoriz, sms, info, wifi, wifiOff };

    static QPixmap pixmap(Icon icon, int size, const QColor& color, qreal devicePixelRatio = 2.0);
    static QIcon icon(Icon icon, int size, const QColor& color);
};
