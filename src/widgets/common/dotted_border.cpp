/*
 * Draws a dashed outline by computing the dash distances first and then tracing each one along a
 * rounded path.
 */
#include "widgets/common/dotted_border.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

DottedBorder::DottedBorder(QWidget* child, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    if (child) {
        child->setParent(this);
        lay->addWidget(child);
    }
}

// For 10 x 5 the length is 30: dashes start at 0, 7, 14, 21 and 28, and the last is cut to 28-30.
// The step dash + gap must be positive or the loop doesn't end.
QList<QPair<qreal, qreal>> DottedBorder::dashes(const QSizeF& size, qreal dash, qreal gap)
{
    QList<QPair<qreal, qreal>> out;
    const qreal length = 2 * (size.width() + size.height());
    for (qreal d = 0; d < length; d += dash + gap)
        out.append({d, std::min(d + dash, length)});
    return out;
}

void DottedBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFFE3E8F0), 1));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    const qreal length = outline.length();
    for (const auto& [from, to] : dashes(size())) {
        QPainterPath piece;
        const qreal a = from / length;
        const qreal b = std::min(to, length) / length;
        piece.moveTo(outline.pointAtPercent(a));
        // Short steps of 0.2 % of the outline let a dash bend round the corners.
        for (qreal t = a; t < b; t += 0.002)
            piece.lineTo(outline.pointAtPercent(t));
        piece.lineTo(outline.pointAtPercent(b));
        p.drawPath(piece);
    }
}
