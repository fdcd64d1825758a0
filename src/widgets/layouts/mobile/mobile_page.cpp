#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/common/bare_layout.h"
#include "widgets/layouts/mobile/phone_touch_popups.h"

#include "widgets/layouts/route_guard.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// The leave guard of a page's content: the content itself, or the page a route guard built.
PageLeaveGuard* leaveGuardOf(QWidget* content)
{
    if (!content)
        return nullptr;
    if (auto* guard = dynamic_cast<PageLeaveGuard*>(content))
        return guard;
    if (auto* routeGuard = qobject_cast<RouteGuard*>(content))
        return dynamic_cast<PageLeaveGuard*>(routeGuard->page());
    return nullptr;
}

} // namespace

MobilePage::MobilePage(QWidget* content)
    : m_content(content)
{
    setObjectName(QStringLiteral("mobilePage"));
    PhoneTouchPopups::ensureInstalled();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mobilePage{background:#F6F8FA;}"));
    // The page follows the window's width; what the content needs beyond it scrolls.
    setMinimumWidth(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("mobilePageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content->setParent(m_scroll);
    m_scroll->setWidget(content);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
}

MobilePage* MobilePage::mainPage(int menuIndex, QWidget* content)
{
    auto* page = new MobilePage(content);
    auto* col = bareLayout<QVBoxLayout>(page, 0);
    page->m_appBar = new MobileAppBar(page);
    col->addWidget(page->m_appBar);
    col->addWidget(page->m_scroll, 1);
    page->m_bottomNav = new MobileBottomNav(menuIndex, {}, page);
    col->addWidget(page->m_bottomNav);
    return page;
}

MobilePage* MobilePage::innerPage(const QString& title, QWidget* content)
{
    auto* page = new MobilePage(content);
    auto* col = bareLayout<QVBoxLayout>(page, 0);
    page->m_innerBar = new InternalPageAppBar(title, {}, true, std::nullopt, page);
    col->addWidget(page->m_innerBar);
    col->addWidget(page->m_scroll, 1);
    return page;
}

QCoro::Task<bool> MobilePage::onWillPop()
{
    PageLeaveGuard* guard = leaveGuardOf(m_content);
    if (!guard)
        co_return true;
    QCoro::Task<bool> asking = guard->onWillPop();
    co_return co_await std::move(asking);
}

void MobilePage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (InternalPageAppBar::goBack(this)) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MobilePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Keys reach the page even before anything in it was clicked.
    QPointer<MobilePage> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (!self || !self->isVisible())
            return;
        // What has the focus in the page's window (while the window is not the active one, the
        // field that gets the keys once it is: a field the page's content focused as it opened).
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != self->window())
            focus = self->window()->focusWidget();
        if (!focus || (!self->isAncestorOf(focus) && !ModalOverlay::of(focus)))
            self->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}

void MobilePage::focusOpeningField(QWidget* screen, QLineEdit* target)
{
    if (!screen->isVisible() || !screen->window())
        return;
    if (QWidget* focused = screen->window()->focusWidget(); focused && screen->isAncestorOf(focused) && focused->isVisible())
        return;
    if (!ModalOverlay::openOverlays(screen).isEmpty())
        return;
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}
