#include "widgets/common/tap_frame.h"

#include <QMouseEvent>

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
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}
