#pragma once

#include <QList>
#include <QPair>
#include <QSizeF>
#include <QWidget>

// A box with a dashed outline behind its child (colour #E3E8F0, stroke 1, dash 4, gap 3).
class DottedBorder : public QWidget {
    Q_OBJECT
public:
    explicit DottedBorder(QWidget* child = nullptr, qreal radius = 0, QWidget* parent = nullptr);

    // The dashes along a rectangle of `size`, walked from distance 0 in steps of dash + gap; each
    // dash is cut at the end of the outline. Given as start and end distances.
    static QList<QPair<qreal, qreal>> dashes(const QSizeF& size, qreal dash = 4, qreal gap = 3);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};
