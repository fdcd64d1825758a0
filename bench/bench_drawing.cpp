#include "bench_drawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace benchdraw {

namespace {

// Counts the paint events of the widgets of one window.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window)
            ++paints;
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void drawOnce(QWidget& window)
{
    PaintCount count(&window);
    QCoreApplication::processEvents();
    if (count.paints == 0)
        window.grab();
}

} // namespace benchdraw
