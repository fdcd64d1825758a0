#include "utils/share_helper.h"

#include "generated/app_localizations.h"
#include "platform/platform_launcher.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"

#include <QFile>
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
    entries.push_back({Target::More, QStringLiteral("More"), launcher.hasShareSheet()});
    if (!launcher.hasShareSheet()) {
        entries.push_back({Target::SaveCopy, loc("shareSaveCopy"), true});
        entries.push_back({Target::Open, loc("shareOpen"), true});
        entries.push_back({Target::ShowInFolder, loc("shareShowInFolder"), true});
    }
    return entries;
}

bool ShareHelper::shareTo(Target target, const QString& filePath, const QString& message)
{
    switch (target) {
    case Target::WhatsApp: return shareFileDirectToWhatsAppBusiness(filePath, message, false);
    case Target::WhatsAppBusiness: return shareFileDirectToWhatsAppBusiness(filePath, message, true);
    case Target::Sms: return shareViaSms(message);
    case Target::More: return shareFile(filePath, message);
    case Target::SaveCopy: return false;
    case Target::Open: return openFile(filePath);
    case Target::ShowInFolder: return showInFolder(filePath);
    }
    return false;
}

ShareHelper::SaveOutcome ShareHelper::saveCopy(const QString& filePath, const QString& targetPath)
{
    const QFileInfo source(filePath);
    if (!source.isFile() || targetPath.isEmpty()) {
        loggerDavuveZaz().error(QStringLiteral("[ShareHelper] Nothing to copy: ") + filePath);
        return SaveOutcome::failed;
    }
    if (QFileInfo(targetPath).absoluteFilePath() == source.absoluteFilePath())
        return SaveOutcome::failed;
    // Written beside the target and put in its place at the end: a failed copy leaves an
    // existing file there as it was.
    try {
        file_writing::copyWhole(filePath, targetPath);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ShareHelper] Copy to ") + targetPath + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
        return SaveOutcome::failed;
    }
    return SaveOutcome::saved;
}

bool ShareHelper::openFile(const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return false;
    return PlatformLauncher::instance().open(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

bool ShareHelper::showInFolder(const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return false;
    return PlatformLauncher::instance().showInFolder(QFileInfo(filePath).absoluteFilePath());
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
