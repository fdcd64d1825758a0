#include "utils/utills.h"

#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "platform/private_folder.h"
#include "platform/ui_host.h"
#include "utils/file_download_helper.h"
#include "platform/logger/logger.h"
#include "utils/utils_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <memory>

namespace {

void printConsole(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QString usualTempFolder()
{
    return AppPaths::temporaryDir() + QLatin1Char('/') + BuildFlavour::folderName();
}

// The per-user fall-back beside the usual folder, used when the usual name is taken by a link or
// by another user's folder.
QString fallbackTempFolder()
{
    return usualTempFolder() + QStringLiteral("-%1").arg(::geteuid());
}

// Every running copy of the program keeps its files in a folder of its own inside the shared one,
// named after its process, so one copy's start never removes a file another copy is using.
QString ownRunFolderName()
{
    return QStringLiteral("run-%1").arg(QCoreApplication::applicationPid());
}

// Whether `name` is the run folder of another copy of the program that is still running.
bool isOtherRunningCopy(const QString& name)
{
    if (!name.startsWith(QStringLiteral("run-")) || name == ownRunFolderName())
        return false;
    bool ok = false;
    const qint64 pid = name.mid(4).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Empties the shared folder except the run folders of copies still running. Links are removed,
// never followed.
bool emptyExceptRunningCopies(const QString& folder, QString* error)
{
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            if (isOtherRunningCopy(entry.fileName()))
                continue;
            const QString path = entry.absoluteFilePath();
            if (PrivateFolder::inspect(path) != PrivateFolder::State::Private || !PrivateFolder::empty(path, error)
                || !QDir(folder).rmdir(entry.fileName())) {
                if (error && error->isEmpty())
                    *error = QStringLiteral("cannot remove ") + path;
                ok = false;
            }
        } else if (!QFile::remove(entry.absoluteFilePath())) {
            if (error)
                *error = QStringLiteral("cannot remove ") + entry.absoluteFilePath();
            ok = false;
        }
    }
    return ok;
}

// The run folder of this copy inside `shared`; `shared` itself when it cannot be made.
QString ownRunFolder(const QString& shared)
{
    const QString own = shared + QLatin1Char('/') + ownRunFolderName();
    return PrivateFolder::ensure(own) ? own : shared;
}

void showDownloadedToast()
{
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showSuccess(utilsText(UtilsText::FileDownloaded));
}

} // namespace

QCoro::Task<bool> Utils::isDevApps()
{
    const QString name = BuildFlavour::packageName();
    printConsole(QStringLiteral("App package name: ") + name);
    co_return BuildFlavour::isDevPackageName(name);
}

QCoro::Task<bool> Utils::clearTempFolder()
{
    QString error;
    bool ok = true;
    const QString usual = usualTempFolder();
    switch (PrivateFolder::inspect(usual)) {
    case PrivateFolder::State::Missing:
        break;
    case PrivateFolder::State::Private:
        ok = emptyExceptRunningCopies(usual, &error);
        break;
    case PrivateFolder::State::Unsafe:
        loggerDavuveZaz().error(QStringLiteral("[TempFolder] ") + usual
                                + QStringLiteral(" is not a private folder of this user; it is left alone"));
        if (PrivateFolder::inspect(fallbackTempFolder()) == PrivateFolder::State::Private)
            ok = emptyExceptRunningCopies(fallbackTempFolder(), &error);
        break;
    }
    if (!ok)
        printConsole(QStringLiteral("Error clearing temp folder: ") + error);
    co_return ok;
}

QString Utils::fileTempPath()
{
    const QString usual = usualTempFolder();
    QDir().mkpath(AppPaths::temporaryDir());
    if (PrivateFolder::ensure(usual))
        return ownRunFolder(usual);
    const QString fallback = fallbackTempFolder();
    if (PrivateFolder::ensure(fallback)) {
        static QString reported;
        if (reported != fallback) {
            reported = fallback;
            loggerDavuveZaz().error(QStringLiteral("[TempFolder] ") + usual
                                    + QStringLiteral(" is not a private folder of this user; using ") + fallback);
        }
        return ownRunFolder(fallback);
    }
    // Both names are taken: a fresh private folder with a random name for the rest of the process.
    static std::unique_ptr<QTemporaryDir> unique;
    if (!unique || !unique->isValid())
        unique = std::make_unique<QTemporaryDir>(usual + QStringLiteral("-XXXXXX"));
    loggerDavuveZaz().error(QStringLiteral("[TempFolder] ") + usual + QStringLiteral(" and ") + fallback
                            + QStringLiteral(" are not private folders of this user; using ") + unique->path());
    return unique->path();
}

QString Utils::appSupportPath()
{
    const QString support = AppPaths::applicationSupportDir();
    if (!support.isEmpty()) {
        const QString images = isDevApp() ? support + QStringLiteral("/DavuveZazDev/Images") : support + QStringLiteral("/Images");
        if (QDir().mkpath(images))
            return images;
        printConsole(QStringLiteral("App support directory not available, falling back to temp directory: cannot create ") + images);
    } else {
        printConsole(QStringLiteral("App support directory not available, falling back to temp directory: no application-support folder"));
    }
    const QString images = fileTempPath() + QStringLiteral("/Images");
    QDir().mkpath(images);
    return images;
}

std::optional<QString> Utils::fileDownloadPath()
{
    const QString downloads = AppPaths::downloadsDir();
    if (downloads.isEmpty())
        return std::nullopt;
    return downloads;
}

QCoro::Task<bool> Utils::userSpecificDownload(QStringList allowedExtensions, QByteArray bytes, QString fileName)
{
    const bool saved = co_await FileDownloadHelper::downloadFileWithUserSelection(allowedExtensions, bytes, fileName);
    if (saved)
        showDownloadedToast();
    co_return saved;
}

QCoro::Task<QString> Utils::saveFileForAllPlatform(QStringList allowedExtensions, QByteArray bytes, QString fileName)
{
    co_await userSpecificDownload(allowedExtensions, bytes, fileName);
    co_return QString();
}

QCoro::Task<bool> Utils::userSpecificDownloadFromPath(QString sourcePath)
{
    try {
        if (!QFileInfo::exists(sourcePath))
            co_return false;
        const QString suggestedName = QFileInfo(sourcePath).fileName();
        const bool copied = co_await FileDownloadHelper::copyFileWithUserSelection(sourcePath, suggestedName);
        if (copied)
            showDownloadedToast();
        co_return copied;
    } catch (...) {
        co_return false;
    }
}
