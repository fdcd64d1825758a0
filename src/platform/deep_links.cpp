#include "platform/deep_links.h"

DeepLinks& DeepLinks::instance()
{
    static DeepLinks links;
    return links;
}

void DeepLinks::deliverArguments(const QStringList& arguments)
{
    for (const QString& a : arguments) {
        const QUrl url(a, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
            deliver(url);
    }
}

void DeepLinks::deliver(const QUrl& link)
{
    emit linkReceived(link);
}
