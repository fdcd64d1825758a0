#include "utils/share_helper.h"

#include "platform/platform_launcher.h"
#include "utils/logger/logger.h"

#include <QFileInfo>

namespace {

// Form-data encoding: every character but the unreserved ones percent-encoded, a blank as "+".
QString formEncode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArray())).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

} // namespace

std::vector<ShareHelper::TargetEntry> ShareHelper::shareTargets(bool skipSms)
{
    PlatformLauncher& launcher = PlatformLauncher::instance();
    std::vector<TargetEntry> entries;
    entries.push_back({Target::WhatsApp, QStringLiteral("WhatsApp"), launcher.hasWhatsAppChannel()});
    entries.push_back({Target::WhatsAppBusiness, QStringLiteral("WhatsApp Business"), launcher.hasWhatsAppChannel()});
    if (!skipSms)
        entries.push_back({Target::Sms, QStringLiteral("SMS"), launcher.canOpen(QUrl(QStringLiteral("sms:")))});
    entries.push_back({Target::More, QStringLiteral("More"), true});
    return entries;
}

void ShareHelper::shareTo(Target target, const QString& filePath, const QString& message)
{
    switch (target) {
    case Target::WhatsApp: shareFileDirectToWhatsAppBusiness(filePath, message, false); break;
    case Target::WhatsAppBusiness: shareFileDirectToWhatsAppBusiness(filePath, message, true); break;
    case Target::Sms: shareViaSms(message); break;
    case Target::More: shareFile(filePath, message); break;
    }
}

bool ShareHelper::shareFile(const QString& filePath, const QString& message)
{
    if (!QFileInfo::exists(filePath))
        return false;
    return PlatformLauncher::instance().shareFile(filePath, QStringLiteral("Share via Orvane Pro: ") + message);
}

QUrl ShareHelper::smsUri(const QString& body)
{
    return QUrl(QStringLiteral("sms:?body=") + formEncode(body), QUrl::StrictMode);
}

bool ShareHelper::shareViaSms(const QString& body)
{
    return launchUri(smsUri(body));
}

bool ShareHelper::shareFileDirectToWhatsAppBusiness(const QString& filePath, const QString& message, bool business)
{
    if (!QFileInfo::exists(filePath))
        return false;
    PlatformLauncher& launcher = PlatformLauncher::instance();
    if (launcher.hasWhatsAppChannel() && launcher.shareToWhatsApp(filePath, message, business))
        return true;
    return shareFile(filePath, message);
}

bool ShareHelper::launchUri(const QUrl& uri)
{
    PlatformLauncher& launcher = PlatformLauncher::instance();
    try {
        if (launcher.canOpen(uri) && launcher.open(uri))
            return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ShareHelper] Could not open ") + uri.scheme() + QStringLiteral(" link: ")
                                + QString::fromUtf8(e.what()));
    }
    return launcher.shareText(uri.toString(QUrl::FullyEncoded));
}
