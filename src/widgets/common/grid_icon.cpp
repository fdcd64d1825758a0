#include "widgets/common/grid_icon.h"

#include <QPainter>

QPixmap gridIconPixmap(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(int(size * devicePixelRatio), int(size * devicePixelRatio));
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    return pm;
}
