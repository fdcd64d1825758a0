#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

// A square icon `size` pixels wide on a clear pixmap of `devicePixelRatio`: `paint` draws it
// antialiased on a 24 x 24 grid (the icon sets set their own pen).
QPixmap gridIconPixmap(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& paint);
