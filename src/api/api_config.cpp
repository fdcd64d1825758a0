#include "api/api_config.h"

#include "platform/env_file.h"
#include "platform/logger/logger.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#ifndef ORVANE_PACKAGE_NAME
#define ORVANE_PACKAGE_NAME "com.orvane.pro"
#endif

namespace {

// The flavours' roots of the hosted API, used when no setting names one.
const char* const kReleaseRoot = "https://api.orvanepro.in/api";
const char* const kDevelopmentRoot = "https://dev-api.orvanepro.in/api";

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// A configured root is used as given; plain HTTP to another computer is reported, because the
// session token would cross the network readable.
QString checked(const QString& root)
{
    const QUrl url(root);
    const QString host = url.host();
    const bool loopback = host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    if (url.scheme() == QLatin1String("http") && !loopback)
        loggerDavuveZaz().warning(QStringLiteral("[ApiClient] The server root %1 is not HTTPS; requests are not encrypted").arg(root));
    return root;
}

} // namespace

bool ApiConfig::isDevelopmentBuild()
{
    const QStringList parts = QStringLiteral(ORVANE_PACKAGE_NAME).split(QLatin1Char('.'));
    return !parts.isEmpty() && parts.last().compare(QStringLiteral("dev"), Qt::CaseInsensitive) == 0;
}

QString ApiConfig::resolveBaseUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("ORVANE_API_BASE_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return checked(withoutTrailingSlash(fromEnvironment));
    if (auto fromFile = EnvFile::value(QStringLiteral("API_BASE_URL")); fromFile && !fromFile->trimmed().isEmpty())
        return checked(withoutTrailingSlash(fromFile->trimmed()));
    const bool dev = isDevelopmentBuild();
    const QString flavourKey = dev ? QStringLiteral("API_BASE_URL_DEV") : QStringLiteral("API_BASE_URL_RELEASE");
    if (auto fromFile = EnvFile::value(flavourKey); fromFile && !fromFile->trimmed().isEmpty())
        return checked(withoutTrailingSlash(fromFile->trimmed()));
    return QString::fromLatin1(dev ? kDevelopmentRoot : kReleaseRoot);
}
