#include "widgets/layouts/mobile/pushed_page.h"

#include "routes/navigator.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QWidget>

namespace {

// The value of one pushed page, told once whether it is popped or discarded.
class PageResult : public QObject {
    Q_OBJECT
public:
    void finish(const QVariant& value)
    {
        if (m_done)
            return;
        m_done = true;
        emit finished(value);
    }
signals:
    void finished(const QVariant& value);

private:
    bool m_done = false;
};

} // namespace

QCoro::Task<QVariant> pushPageForResult(Navigator* nav, QWidget* page)
{
    auto* result = new PageResult;
    QPointer<PageResult> guard(result);
    QObject::connect(page, &QObject::destroyed, result, [result] { result->finish(QVariant()); });
    PageRoute route;
    route.page = page;
    route.onPopped = [guard](const QVariant& value) {
        if (guard)
            guard->finish(value);
    };
    nav->push(route);
    const QVariant value = co_await qCoro(result, &PageResult::finished);
    result->deleteLater();
    co_return value;
}

#include "pushed_page.moc"
