#include "widgets/common/tap_frame.h"

#include <QMouseEvent>

bool isTapRelease(const QWidget* w, const QMouseEvent* e)
{
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
}

void TapFrame::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(e);
}

InsideTapFrame::InsideTapFrame(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
}

void InsideTapFrame::mouseReleaseEvent(QMouseEvent* e)
{
    if (isTapRelease(this, e) && m_onTap)
        m_onTap();
}
