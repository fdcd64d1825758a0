#include "utils/share_helper.h"

#include "platform/file_dialogs.h"
#include "platform/platform_launcher.h"
#include "utils/logger/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    // Without the phone's hand-offs the desktop passes the file on by itself, so the sheet is
    // never empty.
    const bool desktop = !launcher.hasWhatsAppChannel();
    entries.push_back({Target::SaveCopy, QStringLiteral("Save a copy…"), desktop});
    entries.push_back({Target::Open, QStringLiteral("Open"), desktop});
    entries.push_back({Target::ShowInFolder, QStringLiteral("Show in folder"), desktop});
    return entries;
}

void ShareHelper::shareTo(Target target, const QString& filePath, const QString& message)
{
    switch (target) {
    case Target::WhatsApp: shareFileDirectToWhatsAppBusiness(filePath, message, false); break;
    case Target::WhatsAppBusiness: shareFileDirectToWhatsAppBusiness(filePath, message, true); break;
    case Target::Sms: shareViaSms(message); break;
    case Target::More: shareFile(filePath, message); break;
    case Target::SaveCopy: saveCopy(filePath); break;
    case Target::Open: openFile(filePath); break;
    case Target::ShowInFolder: showInFolder(filePath); break;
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

QCoro::Task<ShareHelper::SaveCopyOutcome> ShareHelper::saveCopy(QString filePath)
{
    SaveCopyOutcome out;
    const QFileInfo source(filePath);
    if (!source.exists()) {
        out.status = SaveCopyOutcome::Status::failed;
        out.error = QStringLiteral("the file does not exist");
        co_return out;
    }
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QCoro::Task<std::optional<QString>> asking =
        FileDialogs::instance().saveFile(source.fileName(), FileTypeGroup{source.suffix().toUpper(), {source.suffix()}}, downloads);
    const std::optional<QString> target = co_await std::move(asking);
    if (!target || target->trimmed().isEmpty()) {
        out.status = SaveCopyOutcome::Status::cancelled;
        co_return out;
    }
    const QString path = QFileInfo(*target).absoluteFilePath();
    if (path == source.absoluteFilePath()) {
        out.status = SaveCopyOutcome::Status::saved;
        out.path = path;
        co_return out;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFile::exists(path) && !QFile::remove(path)) {
        out.status = SaveCopyOutcome::Status::failed;
        out.error = QStringLiteral("the file there could not be replaced");
        co_return out;
    }
    QFile in(source.absoluteFilePath());
    if (!in.copy(path)) {
        out.status = SaveCopyOutcome::Status::failed;
        out.error = in.errorString();
        co_return out;
    }
    out.status = SaveCopyOutcome::Status::saved;
    out.path = path;
    co_return out;
}

bool ShareHelper::openFile(const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return false;
    try {
        return PlatformLauncher::instance().open(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ShareHelper] Could not open file: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool ShareHelper::showInFolder(const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return false;
    return PlatformLauncher::instance().shareFile(filePath, QString());
}
