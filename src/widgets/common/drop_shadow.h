#pragma once

#include <QPointF>

class QWidget;

// Puts a black shadow under `widget`: blurred over `blur` pixels, moved by `offset`, of opacity
// `alpha` (0 to 255). The widget owns it.
void addDropShadow(QWidget* widget, qreal blur, QPointF offset, int alpha);
