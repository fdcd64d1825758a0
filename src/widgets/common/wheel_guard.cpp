#include "widgets/common/wheel_guard.h"

#include "platform/layout_mode.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTabBar>
#include <QWheelEvent>

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto* box = static_cast<QWidget*>(watched);
    const bool phone = LayoutMode::instance().isPhone();
    const bool valueBox = qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box);
    if (!valueBox && !(phone && qobject_cast<QTabBar*>(box)))
        return false;
    if (!phone && box->hasFocus())
        return false;
    // The scroll area the box stands in takes the turn (a box outside one ignores it).
    auto* wheel = static_cast<QWheelEvent*>(event);
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(box))
            continue;
        QWidget* viewport = area->viewport();
        const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent moved(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(viewport, &moved);
        break;
    }
    return true;
}
