#include "api/api_config.h"

#include "platform/env_file.h"

#include <QStringList>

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
        return withoutTrailingSlash(fromEnvironment);
    if (auto fromFile = EnvFile::value(QStringLiteral("API_BASE_URL")); fromFile && !fromFile->trimmed().isEmpty())
        return withoutTrailingSlash(fromFile->trimmed());
    const bool dev = isDevelopmentBuild();
    const QString flavourKey = dev ? QStringLiteral("API_BASE_URL_DEV") : QStringLiteral("API_BASE_URL_RELEASE");
    if (auto fromFile = EnvFile::value(flavourKey); fromFile && !fromFile->trimmed().isEmpty())
        return withoutTrailingSlash(fromFile->trimmed());
    return QString::fromLatin1(dev ? kDevelopmentRoot : kReleaseRoot);
}
