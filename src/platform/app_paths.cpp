#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

AppPaths::Overrides& overrides()
{
    static AppPaths::Overrides value;
    return value;
}

QString pick(const QString& overridden, const char* envName, const QString& fallback)
{
    if (!overridden.isEmpty())
        return overridden;
    const QString fromEnv = qEnvironmentVariable(envName);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return fallback;
}

} // namespace

QString AppPaths::applicationSupportDir()
{
    return pick(overrides().applicationSupport, "ORVANE_APP_SUPPORT_DIR",
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString AppPaths::temporaryDir()
{
    return pick(overrides().temporary, "ORVANE_TEMP_DIR", QDir::tempPath());
}

QString AppPaths::downloadsDir()
{
    return pick(overrides().downloads, "ORVANE_DOWNLOADS_DIR",
                QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString AppPaths::documentsDir()
{
    return pick(overrides().documents, "ORVANE_DOCUMENTS_DIR",
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString AppPaths::executableDir()
{
    return QCoreApplication::applicationDirPath();
}

QString AppPaths::assetsDir()
{
    return pick(overrides().assets, "ORVANE_ASSETS_DIR", executableDir() + QStringLiteral("/assets"));
}

QString AppPaths::assetPath(const QString& assetName)
{
    QString name = assetName;
    if (name.startsWith(QStringLiteral("assets/")))
        name = name.mid(7);
    return assetsDir() + QLatin1Char('/') + name;
}

void AppPaths::setOverrides(const Overrides& value)
{
    overrides() = value;
}

void AppPaths::clearOverrides()
{
    overrides() = Overrides{};
}
