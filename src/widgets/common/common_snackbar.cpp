#include "widgets/common/common_snackbar.h"

#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/elided_label.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCardWidth = 360;
constexpr int kTickMs = 50;
QPointer<QWidget> g_host;
QPointer<ToastOverlay> g_overlay;
int g_nextId = 1;

QColor colorFor(ToastCard::Kind kind)
{
    switch (kind) {
    case ToastCard::Kind::error:
        return AppColors::errorRed;
    case ToastCard::Kind::success:
        return AppColors::successGreen;
    case ToastCard::Kind::info:
        // A fixed blue, not the theme's main colour: under the red preset that would read as an error.
        return QColor::fromRgba(0xFF2257BF);
    }
    return AppColors::errorRed;
}

QWidget* hostWindow()
{
    if (g_host)
        return g_host->window();
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<ToastOverlay*>(w))
            return w;
    }
    return nullptr;
}

ToastOverlay* ensureOverlay()
{
    QWidget* host = hostWindow();
    if (!host)
        return nullptr;
    if (g_overlay && g_overlay->parentWidget() == host)
        return g_overlay;
    if (g_overlay)
        g_overlay->deleteLater();
    g_overlay = new ToastOverlay(host);
    return g_overlay;
}

// In the phone layout the toasts take no tap of their own: a tap lands on the control beneath
// them, as if they were not there, and a tap inside a toast also closes them (the toast hears it
// as its tap once the control has had it). The overlay is made transparent to the mouse and this
// watcher sees the presses of the overlay's window.
// A toast tells of what was done on the page it came up over: when the user then goes to another
// page (a tap or a key that changes the page on top), the toasts close, so they never lie over the
// controls of the page the user goes to. The page change that follows a save at once (the form
// closing under its own "saved" toast) is not the user's and leaves the toast shown.
class PhoneTapWatch : public QObject {
public:
    explicit PhoneTapWatch(ToastOverlay* overlay)
        : QObject(overlay)
        , m_overlay(overlay)
    {
        setObjectName(QStringLiteral("phoneTapWatch"));
    }

    // Follows the layout: on a phone the overlay lets taps through and the presses are watched.
    // Called as a toast comes up: what the user did before it does not count as leaving its page.
    void follow(bool phone)
    {
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, phone);
        m_userActed = false;
        watch(phone);
        followPages(phone);
    }

    void watch(bool on)
    {
        if (on == m_watching)
            return;
        m_watching = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin)
            m_userActed = true;
        if (type != QEvent::MouseButtonPress || m_pending || !watched->isWidgetType() || !m_overlay->isVisible()
            || static_cast<QWidget*>(watched)->window() != m_overlay->window())
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        for (ToastCard* card : m_overlay->toasts()) {
            if (!QRect(card->mapToGlobal(QPoint(0, 0)), card->size()).contains(at))
                continue;
            m_pending = true;
            QTimer::singleShot(0, this, [this, tapped = QPointer<ToastCard>(card)] {
                m_pending = false;
                if (tapped)
                    emit tapped->tapped();
            });
            break;
        }
        return false;
    }

private:
    void followPages(bool phone)
    {
        Navigator* navigator = phone ? Navigator::root() : nullptr;
        if (navigator == m_navigator)
            return;
        disconnect(m_pageChange);
        m_navigator = navigator;
        if (navigator)
            m_pageChange = connect(navigator, &Navigator::currentChanged, this, [this] {
                if (m_userActed && m_overlay->isVisible())
                    m_overlay->closeAll();
            });
    }

    ToastOverlay* m_overlay;
    QPointer<Navigator> m_navigator;
    QMetaObject::Connection m_pageChange;
    bool m_watching = false;
    bool m_pending = false;
    bool m_userActed = false;
};

PhoneTapWatch* tapWatchOf(ToastOverlay* overlay)
{
    // The watcher has no meta-object of its own: it is found by its name.
    QObject* watch = overlay->findChild<QObject*>(QStringLiteral("phoneTapWatch"), Qt::FindDirectChildrenOnly);
    return watch ? static_cast<PhoneTapWatch*>(watch) : new PhoneTapWatch(overlay);
}

// Where the phone's top bar (the page bar with its back arrow and actions, or the main bar)
// ends; toasts start below it, so they never lie over the bar's controls. 0 without one.
int phoneBarBottom(QWidget* host)
{
    int bottom = 0;
    auto consider = [&](QWidget* bar) {
        if (!bar->isVisibleTo(host))
            return;
        const QPoint top = bar->mapTo(host, QPoint(0, 0));
        if (top.y() <= 8)
            bottom = std::max(bottom, top.y() + bar->height());
    };
    for (auto* bar : host->findChildren<InternalPageAppBar*>())
        consider(bar);
    for (auto* bar : host->findChildren<MobileAppBar*>())
        consider(bar);
    return bottom;
}

} // namespace

ToastCard::ToastCard(Kind kind, const QString& message, bool autoHide, int id, QWidget* parent)
    : QFrame(parent)
    , m_kind(kind)
    , m_id(id)
{
    setObjectName(kind == Kind::error ? QStringLiteral("errorToast") : kind == Kind::success ? QStringLiteral("successToast") : QStringLiteral("infoToast"));
    setFixedWidth(kCardWidth);
    setAttribute(Qt::WA_StyledBackground, false);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, kind == Kind::success ? 16 : 12);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    // Outline icons: the card is already filled with the toast's colour.
    icon->setPixmap(AppIcons::pixmap(kind == Kind::success ? AppIcons::Icon::check
                                     : kind == Kind::info ? AppIcons::Icon::info : AppIcons::Icon::errorOutline,
                                     22, Qt::white));
    icon->setFixedSize(22, 22);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_label = new ElidedLabel(message, 4, this);
    m_label->setObjectName(QStringLiteral("toastMessage"));
    m_label->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    m_label->setColor(Qt::white);
    row->addWidget(m_label, 1);
    if (kind == Kind::error) {
        auto* close = new QPushButton(this);
        close->setObjectName(QStringLiteral("toastCloseButton"));
        close->setIcon(AppIcons::icon(AppIcons::Icon::close, 20, Qt::white));
        close->setIconSize(QSize(20, 20));
        close->setFixedSize(32, 32);
        close->setFlat(true);
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;border-radius:16px;}"
                                            "QPushButton:hover{background:rgba(255,255,255,40);}"));
        connect(close, &QPushButton::clicked, this, &ToastCard::closePressed);
        row->addWidget(close, 0, Qt::AlignTop);
        m_closeButton = close;
    }
    addDropShadow(this, 18, QPointF(0, 4), 60);

    if (autoHide) {
        m_remainingMs = CommonSnackbar::kAutoHideMs;
        m_tick = new QTimer(this);
        m_tick->setInterval(kTickMs);
        m_clock.start();
        connect(m_tick, &QTimer::timeout, this, [this] {
            // Counted by the clock, so a busy event loop does not stretch the 2 seconds.
            const qint64 now = m_clock.elapsed();
            const qint64 step = now - m_lastTick;
            m_lastTick = now;
            if (m_paused)
                return;
            m_remainingMs -= int(step);
            update();
            if (m_remainingMs <= 0) {
                m_tick->stop();
                emit autoCloseCompleted();
            }
        });
        m_tick->start();
    }
}

QString ToastCard::message() const
{
    return m_label->text();
}

bool ToastCard::autoHides() const
{
    return m_tick != nullptr;
}

bool ToastCard::hasCloseButton() const
{
    return m_closeButton != nullptr;
}

bool ToastCard::hasCountdownBar() const
{
    return m_kind == Kind::success;
}

qreal ToastCard::remaining() const
{
    return autoHides() ? std::max(0, m_remainingMs) / qreal(CommonSnackbar::kAutoHideMs) : 1.0;
}

void ToastCard::mousePressEvent(QMouseEvent* e)
{
    m_pressed = true;
    m_pressPos = e->position().toPoint();
}

void ToastCard::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressed) {
        const int dx = int(e->position().x()) - m_pressPos.x();
        move(std::max(x(), x() + dx / 4), y());
    }
}

void ToastCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const int dx = int(e->position().x()) - m_pressPos.x();
    // (On a phone the overlay lets taps through to the page; its tap watch closes the toasts.)
    if (std::abs(dx) > 80)
        emit swiped();
    else
        emit tapped();
}

void ToastCard::enterEvent(QEnterEvent*)
{
    // Error toasts wait while the pointer rests on them; success toasts always run down.
    if (m_kind == Kind::error)
        m_paused = true;
}

void ToastCard::leaveEvent(QEvent*)
{
    m_paused = false;
}

void ToastCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, colorFor(m_kind));
    if (hasCountdownBar()) {
        p.setClipPath(path);
        const qreal w = width() * remaining();
        p.fillRect(QRectF(0, height() - 4, w, 4), QColor(255, 255, 255, 150));
    }
}

ToastOverlay::ToastOverlay(QWidget* host)
    : QWidget(host)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("toastOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(10);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    host->installEventFilter(this);
    hide();
}

void ToastOverlay::addToast(ToastCard* card)
{
    tapWatchOf(this)->follow(LayoutMode::instance().isPhone());
    card->setParent(this);
    m_layout->insertWidget(0, card);
    card->show();
    show();
    raise();
    reposition();
}

void ToastOverlay::removeToast(ToastCard* card)
{
    m_layout->removeWidget(card);
    card->hide();
    card->deleteLater();
    if (toasts().isEmpty()) {
        hide();
        tapWatchOf(this)->watch(false);
    } else {
        reposition();
    }
}

void ToastOverlay::closeAll()
{
    for (ToastCard* c : toasts())
        removeToast(c);
}

QList<ToastCard*> ToastOverlay::toasts() const
{
    QList<ToastCard*> list;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* c = qobject_cast<ToastCard*>(m_layout->itemAt(i)->widget()))
            list << c;
    }
    return list;
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        reposition();
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::reposition()
{
    if (QWidget* host = parentWidget()) {
        // A phone narrower than a toast and its margins gets toasts of its width less the margins.
        const QMargins m = m_layout->contentsMargins();
        const int cardWidth = std::clamp(host->width() - m.left() - m.right(), 160, kCardWidth);
        for (ToastCard* c : toasts())
            if (c->width() != cardWidth)
                c->setFixedWidth(cardWidth);
    }
    adjustSize();
    if (QWidget* host = parentWidget())
        move(host->width() - width(), phoneBarBottom(host));
    // Only the toasts take taps: the margins around them let a tap through to the page (a toast
    // swiped away moves right, so each keeps the room to its right).
    QRegion taps;
    for (ToastCard* c : toasts())
        taps += QRect(c->x(), c->y(), width() - c->x(), c->height());
    if (taps.isEmpty())
        clearMask();
    else
        setMask(taps);
    raise();
}

void CommonSnackbar::showError(const QString& message, bool isAutoHide, std::function<void(bool)> onClose)
{
    ToastOverlay* overlay = ensureOverlay();
    if (!overlay) {
        qDebug().noquote() << "Toast without a window:" << message;
        return;
    }
    const int id = g_nextId++;
    // On a phone an error toast closes by itself too: it lies over the page the user works on.
    auto* card = new ToastCard(ToastCard::Kind::error, message, isAutoHide || LayoutMode::instance().isPhone(), id);
    QPointer<ToastOverlay> o(overlay);
    QObject::connect(card, &ToastCard::tapped, card, [o, onClose] {
        if (o)
            o->closeAll();
        if (onClose)
            onClose(true);
    });
    QObject::connect(card, &ToastCard::closePressed, card, [o, onClose] {
        if (o)
            o->closeAll();
        if (onClose)
            onClose(true);
    });
    QObject::connect(card, &ToastCard::swiped, card, [o, card, onClose] {
        if (o)
            o->removeToast(card);
        if (onClose)
            onClose(true);
    });
    QObject::connect(card, &ToastCard::autoCloseCompleted, card, [o, card, id] {
        qDebug().noquote() << QStringLiteral("Toast %1 auto complete completed").arg(id);
        if (o)
            o->removeToast(card);
    });
    overlay->addToast(card);
}

void CommonSnackbar::showSuccess(const QString& message, std::function<void()> onOk)
{
    if (onOk)
        onOk();
    ToastOverlay* overlay = ensureOverlay();
    if (!overlay) {
        qDebug().noquote() << "Toast without a window:" << message;
        return;
    }
    const int id = g_nextId++;
    auto* card = new ToastCard(ToastCard::Kind::success, message, true, id);
    QPointer<ToastOverlay> o(overlay);
    QObject::connect(card, &ToastCard::tapped, card, [o] {
        if (o)
            o->closeAll();
    });
    QObject::connect(card, &ToastCard::swiped, card, [o, card, id] {
        qDebug().noquote() << QStringLiteral("Toast %1 dismissed").arg(id);
        if (o)
            o->removeToast(card);
    });
    QObject::connect(card, &ToastCard::autoCloseCompleted, card, [o, card, id] {
        qDebug().noquote() << QStringLiteral("Toast %1 auto complete completed").arg(id);
        if (o)
            o->removeToast(card);
    });
    overlay->addToast(card);
}

void CommonSnackbar::showInfo(const QString& message)
{
    ToastOverlay* overlay = ensureOverlay();
    if (!overlay)
        return;
    auto* card = new ToastCard(ToastCard::Kind::info, message, true, g_nextId++);
    QPointer<ToastOverlay> o(overlay);
    QObject::connect(card, &ToastCard::tapped, card, [o] {
        if (o)
            o->closeAll();
    });
    QObject::connect(card, &ToastCard::swiped, card, [o, card] {
        if (o)
            o->removeToast(card);
    });
    QObject::connect(card, &ToastCard::autoCloseCompleted, card, [o, card] {
        if (o)
            o->removeToast(card);
    });
    overlay->addToast(card);
}

void CommonSnackbar::closeAll()
{
    if (g_overlay)
        g_overlay->closeAll();
}

void CommonSnackbar::setHost(QWidget* host)
{
    g_host = host;
}

ToastOverlay* CommonSnackbar::overlay()
{
    return g_overlay;
}
