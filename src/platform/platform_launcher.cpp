#include "platform/platform_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

PlatformLauncher*& installed()
{
    static PlatformLauncher* launcher = nullptr;
    return launcher;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
// On these desktops QDesktopServices hands a local file to xdg-open and answers true as soon as
// that has started, also when no application takes the file's type (xdg-open then ends with an
// error nobody sees). The desktop's MIME database tells beforehand whether one does. When the
// database cannot be asked, the hand-off is left to QDesktopServices.
bool desktopTakesFile(const QString& localPath)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    const QMimeType type = QFileInfo(localPath).isDir() ? QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"))
                                                        : QMimeDatabase().mimeTypeForFile(localPath);
    if (!type.isValid())
        return true;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    if (!p.waitForStarted(2000) || !p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(500);
        return true;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}
#else
bool desktopTakesFile(const QString&)
{
    return true;
}
#endif

// A local file or folder through QDesktopServices, false when nothing can take it.
bool openLocal(const QUrl& url)
{
    if (url.isLocalFile() && !desktopTakesFile(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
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
    return openLocal(url);
}

bool PlatformLauncher::shareFile(const QString& filePath, const QString& text)
{
    (void)text;
    const QFileInfo info(filePath);
    if (!info.exists())
        return false;
    return openLocal(QUrl::fromLocalFile(info.absolutePath()));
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
    return openLocal(QUrl::fromLocalFile(info.absolutePath()));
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
