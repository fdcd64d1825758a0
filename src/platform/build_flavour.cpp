#include "platform/build_flavour.h"

#include <QStringList>

namespace {

bool& devFlag()
{
    static bool dev = false;
    return dev;
}

} // namespace

bool isDevApp()
{
    return devFlag();
}

void setIsDevApp(bool dev)
{
    devFlag() = dev;
}

QString BuildFlavour::packageName()
{
    return QStringLiteral(ORVANE_PACKAGE_NAME);
}

bool BuildFlavour::isDevPackageName(const QString& packageName)
{
    const QString last = packageName.split(QLatin1Char('.')).last();
    return last == QLatin1String("dev") || last == QLatin1String("DevDavuveZaz");
}

QString BuildFlavour::windowTitle()
{
    return isDevApp() ? QStringLiteral("Dev Orvane Pro") : QStringLiteral("Orvane Pro");
}

QString BuildFlavour::folderName()
{
    return isDevApp() ? QStringLiteral("DavuveZazDev") : QStringLiteral("DavuveZaz");
}
