/*
 * Draws a three-quarter arc whose start angle a timer advances, repainting each time; the timer
 * runs only between show and hide events.
 */
#include "widgets/common/circular_progress_indicator.h"

#include "utils/app_colors.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent, int diameter)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("progressIndicator"));
    setFixedSize(diameter, diameter);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // At 8 degrees per 16 ms tick, a turn takes 45 ticks, about 0.72 s; 352 wraps to 0.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void CircularProgressIndicator::setColor(const QColor& color)
{
    m_color = color;
    m_customColor = true;
    update();
}

void CircularProgressIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

void CircularProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(3.0, width() / 10.0);
    QPen pen(m_customColor ? m_color : AppColors::primaryBlue, stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Half the pen's width falls outside the arc's path, so the inset keeps the stroke from being
    // clipped.
    const QRectF r = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Angles are in sixteenths of a degree, counter-clockwise; negating the start makes the arc
    // spin clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

QWidget* progressPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    (new QVBoxLayout(page))->addWidget(new CircularProgressIndicator(page), 0, Qt::AlignCenter);
    return page;
}
