#include "widgets/common/drop_shadow.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

// Uses a Qt graphics effect; a widget holds only one, so a second call replaces the first shadow.
void addDropShadow(QWidget* widget, qreal blur, QPointF offset, int alpha)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(offset);
    shadow->setColor(QColor(0, 0, 0, alpha));
    widget->setGraphicsEffect(shadow);
}
