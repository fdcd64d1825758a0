/*
 * Paints a white rounded rectangle with a drop shadow and lays its content over it without
 * margins.
 */
#include "widgets/common/dialog_card.h"

#include "widgets/common/drop_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DialogCard::DialogCard(int radius, QWidget* parent)
    : QFrame(parent)
    , m_radius(radius)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("dialogCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    addDropShadow(this, 24, QPointF(0, 6), 70);
}

// Each call appends to the layout, so a second body would stand below the first instead of
// replacing it.
void DialogCard::setBody(QWidget* body)
{
    body->setParent(this);
    m_layout->addWidget(body);
}

void DialogCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, Qt::white);
}
