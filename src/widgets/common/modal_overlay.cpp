#include "widgets/common/modal_overlay.h"

#include "utils/startup_wait.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/on_screen_keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {
constexpr int kSlideMs = 250;
}

ModalOverlay::ModalOverlay(QWidget* host, QWidget* content, Options options)
    : QWidget(host ? host->window() : nullptr)
    , m_o(std::move(options))
    , m_panel(new QWidget(this))
    , m_content(content)
{
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    if (!m_o.accessibleName.isEmpty())
        setAccessibleName(m_o.accessibleName);
    m_panel->setObjectName(QStringLiteral("modalPanel"));
    if (m_o.placement == Placement::right) {
        m_panel->setAttribute(Qt::WA_StyledBackground);
        m_panel->setStyleSheet(QStringLiteral("#modalPanel{background:white;}"));
    }
    auto* lay = new QVBoxLayout(m_panel);
    lay->setContentsMargins(0, 0, 0, 0);
    content->setParent(m_panel);
    lay->addWidget(content);
    if (m_o.placement == Placement::right && m_o.sheetShadow) {
        addDropShadow(m_panel, 10, QPointF(-2, 0), 0x42);
    }
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    // A dialog or bottom sheet whose content grows or shrinks while open (a section shown, a
    // field's message under it) is fitted again, so nothing in it is squeezed over its neighbour.
    if (m_o.placement != Placement::right)
        m_panel->installEventFilter(this);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    if (!m_closing) {
        m_closing = true;
        emit closed({});
    }
}

void ModalOverlay::open()
{
    if (!parentWidget())
        return;
    // The keyboard goes back to where it was on closing; while the window is not the active one
    // (it has no application focus widget) that is the widget the window gives the keyboard to.
    m_previousFocus = QApplication::focusWidget();
    if (!m_previousFocus)
        m_previousFocus = parentWidget()->focusWidget();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // Toasts stay readable above dialogs and side panels.
    if (ToastOverlay* toasts = CommonSnackbar::overlay(); toasts && toasts->parentWidget() == parentWidget())
        toasts->raise();
    layoutPanel();
    if (m_o.placement == Placement::bottom) {
        if (QInputMethod* im = QGuiApplication::inputMethod())
            connect(im, &QInputMethod::keyboardRectangleChanged, this, &ModalOverlay::layoutPanel);
    }
    if (m_o.placement == Placement::right || m_o.placement == Placement::bottom) {
        const QRect target = panelTarget();
        m_slide = new QPropertyAnimation(m_panel, "pos", this);
        m_slide->setDuration(kSlideMs);
        m_slide->setStartValue(m_o.placement == Placement::right ? QPoint(target.x() + target.width(), target.y())
                                                                 : QPoint(target.x(), rect().height()));
        m_slide->setEndValue(target.topLeft());
        m_slide->setEasingCurve(m_o.sheetShadow ? QEasingCurve::InOutCubic : QEasingCurve::OutCubic);
        m_slide->start();
    }
    // A content that put the focus into one of its own fields as it showed (a scan field waiting
    // for a scanner's keys) keeps it; otherwise the first field of the content takes it.
    if (QWidget* focused = window()->focusWidget(); focused && m_content->isAncestorOf(focused))
        return;
    m_content->setFocus();
    if (QWidget* first = m_content->nextInFocusChain(); first && m_content->isAncestorOf(first))
        first->setFocus();
}

QRect ModalOverlay::panelTarget() const
{
    const QRect r = rect();
    if (m_o.placement == Placement::right) {
        const int w = int(r.width() * m_o.widthFactor);
        return QRect(r.width() - w, 0, w, r.height());
    }
    if (m_o.placement == Placement::bottom) {
        const int keyboard = OnScreenKeyboard::coveredHeight(this);
        const int room = std::max(0, r.height() - keyboard);
        const int w = r.width();
        int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
        if (auto* l = m_content->layout(); l && l->hasHeightForWidth())
            h = std::max(h, l->totalHeightForWidth(w));
        h = std::max(h, m_content->minimumSizeHint().height());
        h = std::min(h, int(room * m_o.maxHeightFactor));
        return QRect(0, room - h, w, h);
    }
    const QRect avail = r.adjusted(m_o.insetFromEdges, m_o.insetFromEdges, -m_o.insetFromEdges, -m_o.insetFromEdges);
    QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    int w = hint.width();
    if (m_o.maxWidth > 0)
        w = std::min(std::max(w, m_o.maxWidth), m_o.maxWidth);
    w = std::min(w, avail.width());
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
    if (auto* l = m_content->layout(); l && l->hasHeightForWidth())
        h = std::max(h, l->totalHeightForWidth(w));
    h = std::min(h, avail.height());
    // Centred by the free room on each side (QRect::center() rounds down, which put a card as
    // wide as the window one pixel past its left edge).
    return QRect(r.x() + (r.width() - w) / 2, r.y() + (r.height() - h) / 2, w, h);
}

void ModalOverlay::layoutPanel()
{
    const QRect target = panelTarget();
    if (m_slide && m_slide->state() == QAbstractAnimation::Running) {
        m_slide->setEndValue(target.topLeft());
        m_panel->resize(target.size());
    } else {
        m_panel->setGeometry(target);
    }
}

void ModalOverlay::closeWith(const QVariant& result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_result = result;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus();
    emit closed(result);
    deleteLater();
}

QCoro::Task<QVariant> ModalOverlay::result()
{
    if (m_closing)
        co_return m_result;
    // The wait is on a signal of the waiter's own: an awaited signal resumes its waiter by a
    // queued call to the sender, and the layer is gone by then when deferred deletions ran first
    // or its window took it along; that call would be dropped and the waiter never resumed.
    auto value = std::make_shared<QVariant>();
    TaskEndSignal answered;
    QObject::connect(this, &ModalOverlay::closed, &answered, [value, &answered](const QVariant& v) {
        *value = v;
        emit answered.ended();
    });
    co_await qCoro(&answered, &TaskEndSignal::ended);
    co_return *value;
}

ModalOverlay* ModalOverlay::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* o = qobject_cast<const ModalOverlay*>(w))
            return const_cast<ModalOverlay*>(o);
    }
    return nullptr;
}

QList<ModalOverlay*> ModalOverlay::openOverlays(const QWidget* host)
{
    QList<ModalOverlay*> list;
    const QList<QWidget*> windows = host ? QList<QWidget*>{host->window()} : QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        for (ModalOverlay* o : w->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly)) {
            if (!o->isClosing())
                list << o;
        }
    }
    return list;
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    }
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && isVisible() && !m_closing) {
        QPointer<ModalOverlay> self(this);
        QMetaObject::invokeMethod(this, [self] {
            if (self && !self->m_closing && self->m_panel->geometry() != self->panelTarget())
                self->layoutPanel();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()) && m_o.barrierDismissible)
        closeWith({});
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && m_o.barrierDismissible) {
        closeWith({});
        return;
    }
    event->accept(); // keys never reach the page under a modal layer
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_o.barrierColor);
}

QCoro::Task<QVariant> ModalOverlay::rightSideSheet(QWidget* context, QWidget* page, double widthFraction)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::right;
    o.barrierColor = QColor::fromRgba(0x8A000000);
    o.barrierDismissible = true;
    o.widthFactor = widthFraction;
    o.sheetShadow = true;
    auto* overlay = new ModalOverlay(context, page, o);
    overlay->open();
    co_return co_await overlay->result();
}
