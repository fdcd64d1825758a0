#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QStackedWidget;
class QWidget;

// A page that may stay when the user steps back from it or goes elsewhere, for instance to ask
// about unsaved input first. The navigator asks the page on top before it leaves it on a back step
// or a replacement (maybePop, maybePushReplacement); plain pop() and pushReplacement() do not ask.
class PageLeaveGuard {
public:
    virtual ~PageLeaveGuard() = default;
    // Completes with true when the page may be left.
    virtual QCoro::Task<bool> onWillPop() = 0;
};

// A route's name and the optional value that travels with it.
struct RouteSettings {
    std::optional<QString> name;
    QVariant arguments;
};

// A page on the navigator's stack. `name` is what code searching the stack by name sees; most
// routes carry none.
struct PageRoute {
    enum class Transition { platform, fade };

    QWidget* page = nullptr;
    std::optional<QString> name;
    QVariant arguments;
    Transition transition = Transition::platform;
    // Runs with the result when the route is popped (not when it is replaced or removed).
    std::function<void(const QVariant&)> onPopped;
};

// Raised when a route's arguments are of the wrong kind; no route is made.
class RouteArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A small router over a stacked widget: push, replace, pop, pop to root, and navigation by name
// through a route generator. Pages are owned by the stack and deleted when their route leaves it.
class Navigator : public QObject {
    Q_OBJECT
public:
    using RouteGenerator = std::function<PageRoute(const RouteSettings&)>;

    Navigator(QStackedWidget* stack, RouteGenerator generator, QObject* parent = nullptr);
    ~Navigator() override;

    // The navigator whose stack holds `widget`, or the root navigator when none does.
    static Navigator* of(const QWidget* widget);
    static Navigator* root();
    static void setRoot(Navigator* navigator);

    // Navigation by name through the route generator; RouteArgumentError propagates.
    void pushNamed(const QString& name, const QVariant& arguments = {});
    void pushReplacementNamed(const QString& name, const QVariant& arguments = {});
    // Opens `name` and removes every route below it.
    void pushNamedAndRemoveUntilEmpty(const QString& name, const QVariant& arguments = {});

    void push(PageRoute route);
    void pushReplacement(PageRoute route);
    void pushAndRemoveAll(PageRoute route);
    // Pops the top route with `result`; false (and nothing happens) when it is the only route.
    bool pop(const QVariant& result = {});
    void popUntilRoot();
    // The user's back step: the page on top is asked first (PageLeaveGuard); true when popped.
    QCoro::Task<bool> maybePop(QVariant result = {});
    // Going elsewhere in place of the page on top: it is asked first, and the new route is made
    // only when it may be left; true when replaced.
    QCoro::Task<bool> maybePushReplacement(std::function<PageRoute()> makeRoute);
    QCoro::Task<bool> maybePushReplacementNamed(QString name, QVariant arguments = {});
    // Asks the page on top whether it may be left (true for pages that do not guard it).
    QCoro::Task<bool> mayLeaveCurrent() { return mayLeaveTop(); }
    // Asks every page on the stack that guards its leaving, top first, and stops at the first
    // that stays: true when all of them may go (a company switch drops them all).
    QCoro::Task<bool> mayLeaveAll();
    // Puts `page` in place of the page on top, keeping the route's name, arguments and result
    // callback (the same route built again, in another layout); the old page is deleted.
    void replaceTopPage(QWidget* page);
    bool canPop() const { return m_routes.size() > 1; }

    QWidget* currentPage() const;
    std::optional<QString> currentRouteName() const;
    int depth() const { return int(m_routes.size()); }
    // The names the routes carry, bottom first ("" for routes without one).
    QStringList routeNames() const;
    QStackedWidget* stack() const { return m_stack; }

signals:
    // A route was made by the route generator (before it is shown).
    void routeGenerated(const RouteSettings& settings);
    // The page on top changed.
    void currentChanged(QWidget* page);

private:
    PageRoute generate(const QString& name, const QVariant& arguments);
    void show(const PageRoute& route);
    void discard(PageRoute& route);
    // Asks the page on top whether it may be left; false also when it is no longer on top after
    // the answer.
    QCoro::Task<bool> mayLeaveTop();

    QStackedWidget* m_stack;
    RouteGenerator m_generator;
    std::vector<PageRoute> m_routes;
};
