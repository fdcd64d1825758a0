#include "widgets/common/pull_to_refresh.h"

#include "widgets/common/circular_progress_indicator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTouchEvent>

#include <algorithm>

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, std::function<void()> onRefresh)
    : QObject(area)
    , m_area(area)
    , m_onRefresh(std::move(onRefresh))
    , m_spinner(new CircularProgressIndicator(area, 28))
{
    m_spinner->setObjectName(QStringLiteral("pullToRefreshSpinner"));
    m_spinner->hide();
    connect(area, &QObject::destroyed, this, [this] { m_area = nullptr; });
    // The press may land on any card inside the list: the events are watched where they arrive.
    qApp->installEventFilter(this);
}

PullToRefresh::~PullToRefresh()
{
    qApp->removeEventFilter(this);
}

void PullToRefresh::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_tracking = false;
        m_pulled = 0;
        m_spinner->hide();
    }
}

bool PullToRefresh::belongs(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    return w && m_area && (w == m_area->viewport() || m_area->viewport()->isAncestorOf(w));
}

bool PullToRefresh::atTop() const
{
    return m_area && m_area->verticalScrollBar()->value() <= m_area->verticalScrollBar()->minimum();
}

void PullToRefresh::begin(int y)
{
    m_tracking = m_enabled && atTop();
    m_startY = y;
    m_pulled = 0;
}

void PullToRefresh::followPull(int y)
{
    if (!m_tracking)
        return;
    m_pulled = std::max(0, y - m_startY);
    if (m_pulled > 0 && !atTop()) {
        // The list scrolled instead: not a pull.
        m_tracking = false;
        m_pulled = 0;
    }
    placeSpinner();
}

bool PullToRefresh::end()
{
    const bool refresh = m_tracking && m_pulled >= kThreshold;
    m_tracking = false;
    m_pulled = 0;
    m_spinner->hide();
    if (refresh) {
        ++m_refreshes;
        if (m_onRefresh)
            m_onRefresh();
    }
    return refresh;
}

void PullToRefresh::placeSpinner()
{
    if (!m_area || m_pulled <= 0) {
        m_spinner->hide();
        return;
    }
    const int travel = std::min(m_pulled, kThreshold * 3 / 2) / 2;
    m_spinner->move((m_area->width() - m_spinner->width()) / 2, 8 + travel - m_spinner->height() / 2);
    m_spinner->raise();
    m_spinner->show();
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!m_enabled || !belongs(watched))
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        // A finger's own events are followed below; the mouse events made from them are not.
        if (e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
            return false;
        const int y = int(e->globalPosition().y());
        if (event->type() == QEvent::MouseButtonPress) {
            if (e->button() == Qt::LeftButton)
                begin(y);
        } else if (event->type() == QEvent::MouseMove) {
            if (e->buttons() & Qt::LeftButton)
                followPull(y);
        } else if (e->button() == Qt::LeftButton && m_tracking) {
            return end(); // a refreshing release taps nothing
        }
        return false;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        if (!m_enabled || !belongs(watched))
            return false;
        auto* e = static_cast<QTouchEvent*>(event);
        if (e->points().isEmpty())
            return false;
        const int y = int(e->points().first().globalPosition().y());
        if (event->type() == QEvent::TouchBegin)
            begin(y);
        else if (event->type() == QEvent::TouchUpdate)
            followPull(y);
        else if (m_tracking)
            end();
        return false;
    }
    default:
        return false;
    }
}
