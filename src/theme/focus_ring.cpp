#include "theme/focus_ring.h"

#include "utils/app_colors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The ring's width and its gap to the control.
constexpr int kRing = 2;
constexpr int kGap = 1;

FocusRing*& instance()
{
    static FocusRing* ring = nullptr;
    return ring;
}

// The ring itself: a frame that lets every click through.
class RingWidget : public QWidget {
public:
    explicit RingWidget(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::primaryBlue, kRing));
        p.setBrush(Qt::NoBrush);
        const qreal half = kRing / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 6, 6);
    }
};

bool keyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

void FocusRing::install()
{
    if (instance())
        return;
    instance() = new FocusRing(qApp);
    qApp->installEventFilter(instance());
}

QWidget* FocusRing::markedWidget()
{
    FocusRing* ring = instance();
    return ring && ring->m_ring && ring->m_ring->isVisible() ? ring->m_target.data() : nullptr;
}

QWidget* FocusRing::ringWidget()
{
    FocusRing* ring = instance();
    return ring && ring->m_ring && ring->m_ring->isVisible() ? ring->m_ring.data() : nullptr;
}

bool FocusRing::marks(const QWidget* w)
{
    if (!w || !(w->focusPolicy() & Qt::TabFocus) || w->window() == w)
        return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w))
        return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return !combo->isEditable();
    return true;
}

void FocusRing::follow(QWidget* target)
{
    m_target = target;
    if (!target) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    QWidget* window = target->window();
    if (!m_ring || m_ring->parentWidget() != window) {
        delete m_ring.data();
        m_ring = new RingWidget(window);
    }
    place();
}

void FocusRing::place()
{
    QWidget* target = m_target.data();
    if (!m_ring)
        return;
    if (!target || !target->isVisible() || !target->hasFocus() || target->window() != m_ring->parentWidget()) {
        m_ring->hide();
        return;
    }
    // Only the part of the control its boxes show is ringed (a control half scrolled away).
    QWidget* window = m_ring->parentWidget();
    QRect inWindow(target->mapTo(window, QPoint(0, 0)), target->size());
    for (QWidget* box = target->parentWidget(); box && box != window; box = box->parentWidget())
        inWindow &= QRect(box->mapTo(window, QPoint(0, 0)), box->size());
    if (inWindow.isEmpty()) {
        m_ring->hide();
        return;
    }
    m_ring->setGeometry(inWindow.adjusted(-(kRing + kGap), -(kRing + kGap), kRing + kGap, kRing + kGap));
    m_ring->raise();
    m_ring->show();
    m_ring->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* w = qobject_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (w && w->hasFocus())
            follow(marks(w) && keyboardReason(reason) ? w : nullptr);
        break;
    }
    case QEvent::FocusOut:
        if (watched == m_target.data())
            follow(nullptr);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The control, or a box holding it (a scrolled list), moved: the ring goes with it.
        if (m_target && watched != m_ring.data() && watched->isWidgetType()
            && (watched == m_target.data() || static_cast<QWidget*>(watched)->isAncestorOf(m_target.data())))
            place();
        break;
    default:
        break;
    }
    return false;
}
