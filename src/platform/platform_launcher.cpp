#include "platform/platform_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

PlatformLauncher*& installed()
{
    static PlatformLauncher* launcher = nullptr;
    return launcher;
}

} // namespace

bool PlatformLauncher::canOpen(const QUrl& url) const
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))
        return true;
    // Other schemes need a registered handler; ask the desktop's MIME database.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!p.waitForFinished(2000))
        return false;
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

bool PlatformLauncher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool PlatformLauncher::shareFile(const QString& filePath, const QString& text)
{
    (void)text;
    const QFileInfo info(filePath);
    if (!info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

bool PlatformLauncher::hasShareSheet() const
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

bool PlatformLauncher::showInFolder(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return false;
    // The desktop's file manager, asked to select the file; its folder when none answers.
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (!dbusSend.isEmpty()) {
        const int code = QProcess::execute(dbusSend, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                      QStringLiteral("--dest=org.freedesktop.FileManager1"),
                                                      QStringLiteral("/org/freedesktop/FileManager1"),
                                                      QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                                                      QStringLiteral("array:string:") + QUrl::fromLocalFile(info.absoluteFilePath()).toString(),
                                                      QStringLiteral("string:")});
        if (code == 0)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

bool PlatformLauncher::shareText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

bool PlatformLauncher::shareToWhatsApp(const QString& filePath, const QString& message, bool business)
{
    (void)filePath;
    (void)message;
    (void)business;
    return false;
}

PlatformLauncher& PlatformLauncher::instance()
{
    static PlatformLauncher fallback;
    return installed() ? *installed() : fallback;
}

void PlatformLauncher::install(PlatformLauncher* launcher)
{
    installed() = launcher;
}
