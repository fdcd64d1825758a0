#include "platform/window_activation.h"

#include <QGuiApplication>
#include <QWindow>

bool showAndActivateWindow(const QString& title)
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->title() != title)
            continue;
        w->show();
        w->setFlags(w->flags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
        w->raise();
        w->requestActivate();
        return true;
    }
    return false;
}
