#include "widgets/common/window_language.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace window_language {

void switchTo(const QWidget* context, const QString& languageCode)
{
    const QWidget* window = context ? context->window() : nullptr;
    QObject* owner = window ? window->property(kOwnerProperty).value<QObject*>() : nullptr;
    if (owner)
        QMetaObject::invokeMethod(owner, "setLocaleInternal", Qt::DirectConnection, Q_ARG(QString, languageCode));
}

} // namespace window_language
