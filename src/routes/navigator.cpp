/*
 * Runs a stack of pages over a QStackedWidget: m_routes holds the order, its last entry is the
 * page on show, and show() and discard() keep the widget in step with it. Named routes are first
 * built by the generator and then take the same path as ready-made ones. The plain methods act at
 * once, while the maybe variants first ask the top page through PageLeaveGuard and wait for its
 * answer. During that wait pages and the navigator itself may be destroyed, so they are held by
 * QPointer and checked again afterwards.
 */
#include "routes/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace {
// The fallback for widgets outside a navigator's stack. The first navigator created takes the
// place; once it is destroyed the place is empty until another is created or setRoot is called.
QPointer<Navigator> g_root;
constexpr int kFadeMs = 250;
} // namespace

Navigator::Navigator(QStackedWidget* stack, RouteGenerator generator, QObject* parent)
    : QObject(parent)
    , m_stack(stack)
    , m_generator(std::move(generator))
{
    // of() finds the navigator through this property, so the name must be the same in both places.
    // It is stored as QObject* and cast back there.
    m_stack->setProperty("navigator", QVariant::fromValue(static_cast<QObject*>(this)));
    if (!g_root)
        g_root = this;
}

Navigator::~Navigator()
{
    if (g_root == this)
        g_root = nullptr;
}

Navigator* Navigator::of(const QWidget* widget)
{
    // Climbs from the widget to its ancestors, so with nested navigators the innermost one wins. A
    // stacked widget without the property, such as one used for tabs, is passed over.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<const QStackedWidget*>(w)) {
            if (auto* nav = qobject_cast<Navigator*>(stack->property("navigator").value<QObject*>()))
                return nav;
        }
    }
    return g_root;
}

Navigator* Navigator::root()
{
    return g_root;
}

void Navigator::setRoot(Navigator* navigator)
{
    g_root = navigator;
}

PageRoute Navigator::generate(const QString& name, const QVariant& arguments)
{
    RouteSettings settings{name, arguments};
    PageRoute route = m_generator(settings);
    // Sent when the route is built but not yet pushed: a listener that asks for currentRouteName()
    // still gets the previous page.
    emit routeGenerated(settings);
    return route;
}

void Navigator::pushNamed(const QString& name, const QVariant& arguments)
{
    push(generate(name, arguments));
}

void Navigator::pushReplacementNamed(const QString& name, const QVariant& arguments)
{
    pushReplacement(generate(name, arguments));
}

void Navigator::pushNamedAndRemoveUntilEmpty(const QString& name, const QVariant& arguments)
{
    pushAndRemoveAll(generate(name, arguments));
}

void Navigator::show(const PageRoute& route)
{
    // A page revealed again by pop() is still in the stack widget; a new one is added here, which
    // also makes the widget its parent.
    if (m_stack->indexOf(route.page) < 0)
        m_stack->addWidget(route.page);
    m_stack->setCurrentWidget(route.page);
    if (route.transition == PageRoute::Transition::fade) {
        auto* effect = new QGraphicsOpacityEffect(route.page);
        route.page->setGraphicsEffect(effect);
        // The animation belongs to the effect, and the page owns the effect. If the page is shown
        // again in mid-fade, setting the new effect deletes the old one together with its
        // animation.
        auto* anim = new QPropertyAnimation(effect, "opacity", effect);
        anim->setDuration(kFadeMs);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        QPointer<QWidget> page(route.page);
        connect(anim, &QPropertyAnimation::finished, route.page, [page] {
            if (page)
                page->setGraphicsEffect(nullptr);
        });
        anim->start();
    }
    emit currentChanged(route.page);
}

void Navigator::discard(PageRoute& route)
{
    if (route.page) {
        m_stack->removeWidget(route.page);
        route.page->hide();
        // Deletion waits for the event loop, because the call often comes from a handler of this
        // very page, such as its back button, which still has to return.
        route.page->deleteLater();
        // Makes a second discard of the same route do nothing.
        route.page = nullptr;
    }
}

void Navigator::push(PageRoute route)
{
    m_routes.push_back(std::move(route));
    show(m_routes.back());
}

void Navigator::pushReplacement(PageRoute route)
{
    std::optional<PageRoute> old;
    if (!m_routes.empty()) {
        // The old route is taken out first but discarded last, once the new page is on show.
        // Otherwise the stack widget would for a moment turn to some other page. On an empty stack
        // this is a plain push.
        old = std::move(m_routes.back());
        m_routes.pop_back();
    }
    m_routes.push_back(std::move(route));
    show(m_routes.back());
    if (old)
        discard(*old);
}

void Navigator::pushAndRemoveAll(PageRoute route)
{
    // The removed routes go without their onPopped being called, as in pushReplacement; that
    // callback belongs to pop().
    std::vector<PageRoute> old = std::move(m_routes);
    m_routes.clear();
    m_routes.push_back(std::move(route));
    show(m_routes.back());
    for (PageRoute& r : old)
        discard(r);
}

bool Navigator::pop(const QVariant& result)
{
    // The last page is not popped, so the stack widget is not left empty.
    if (m_routes.size() <= 1)
        return false;
    PageRoute top = std::move(m_routes.back());
    m_routes.pop_back();
    show(m_routes.back());
    // Taken out and called last, when the page below is on show and the route list is settled. The
    // callback may therefore navigate itself, and it sees the new top.
    auto onPopped = std::move(top.onPopped);
    discard(top);
    if (onPopped)
        onPopped(result);
    return true;
}

QCoro::Task<bool> Navigator::mayLeaveTop()
{
    QPointer<QWidget> page(currentPage());
    auto* guard = dynamic_cast<PageLeaveGuard*>(page.data());
    if (!guard)
        co_return true;
    QPointer<Navigator> self(this);
    QCoro::Task<bool> asking = guard->onWillPop();
    const bool mayLeave = co_await std::move(asking);
    // A yes counts only for the page that was asked. If another page came on top during the wait,
    // or the page or navigator is gone, the answer is no, so that a page that was not asked is not
    // closed.
    co_return mayLeave && self && page && self->currentPage() == page;
}

QCoro::Task<bool> Navigator::maybePop(QVariant result)
{
    // Checked before asking, so the user gets no question about leaving a page that cannot be
    // popped anyway.
    if (!canPop())
        co_return false;
    QPointer<Navigator> self(this);
    QCoro::Task<bool> asking = mayLeaveTop();
    const bool mayLeave = co_await std::move(asking);
    co_return mayLeave && self && self->pop(result);
}

QCoro::Task<bool> Navigator::maybePushReplacement(std::function<PageRoute()> makeRoute)
{
    QPointer<Navigator> self(this);
    QCoro::Task<bool> asking = mayLeaveTop();
    const bool mayLeave = co_await std::move(asking);
    if (!mayLeave || !self)
        co_return false;
    // The route is made after the consent, so a refusal builds no page.
    self->pushReplacement(makeRoute());
    co_return true;
}

QCoro::Task<bool> Navigator::maybePushReplacementNamed(QString name, QVariant arguments)
{
    // Capturing `this` holds because maybePushReplacement calls the function only after checking
    // that the navigator still exists.
    QCoro::Task<bool> replacing = maybePushReplacement([this, name, arguments] { return generate(name, arguments); });
    co_return co_await std::move(replacing);
}

QCoro::Task<bool> Navigator::mayLeaveAll()
{
    QPointer<Navigator> self(this);
    // The pages are copied before the first question, as m_routes may change while an answer is
    // awaited. They are asked from the top down, and the first no ends the round.
    std::vector<QPointer<QWidget>> pages;
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
        pages.emplace_back(it->page);
    for (const QPointer<QWidget>& page : pages) {
        auto* guard = dynamic_cast<PageLeaveGuard*>(page.data());
        // Covers a page without a guard as well as one destroyed in the meantime, whose pointer is
        // now null.
        if (!guard)
            continue;
        QCoro::Task<bool> asking = guard->onWillPop();
        const bool mayLeave = co_await std::move(asking);
        if (!mayLeave || !self)
            co_return false;
    }
    co_return bool(self);
}

void Navigator::replaceTopPage(QWidget* page)
{
    if (m_routes.empty() || !page)
        return;
    PageRoute& top = m_routes.back();
    QWidget* old = top.page;
    // Just the widget is exchanged: the route keeps its name and its onPopped, so a later pop
    // still reports to whoever pushed it.
    top.page = page;
    show(top);
    if (old) {
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

void Navigator::popUntilRoot()
{
    // Guards are not asked, but the onPopped of each popped route runs. With three routes, two
    // pops succeed and the third returns false, which ends the loop.
    while (pop()) {
    }
}

QWidget* Navigator::currentPage() const
{
    return m_routes.empty() ? nullptr : m_routes.back().page;
}

std::optional<QString> Navigator::currentRouteName() const
{
    // None can mean an empty stack or a top route without a name.
    return m_routes.empty() ? std::nullopt : m_routes.back().name;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const PageRoute& r : m_routes)
        names << r.name.value_or(QString());
    return names;
}
