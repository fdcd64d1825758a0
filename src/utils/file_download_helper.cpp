#include "utils/file_download_helper.h"

#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kTag = QStringLiteral("FileDownloadHelper");

// The extension with its dot, lower-cased ("" when none).
QString dottedExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    file_writing::makeFolder(QFileInfo(path).absolutePath());
    file_writing::writeWhole(path, bytes);
}

} // namespace

QString FileDownloadHelper::resolveSavePath(const QString& chosenPath, const QString& suggestedName,
                                            const QStringList& allowedExtensions)
{
    const QString s = dottedExtension(suggestedName);
    const QString c = dottedExtension(chosenPath);
    if (s.isEmpty() || c == s)
        return chosenPath;
    if (!allowedExtensions.isEmpty() && !c.isEmpty()) {
        for (const QString& ext : allowedExtensions) {
            if (c.mid(1).compare(ext, Qt::CaseInsensitive) == 0)
                return chosenPath;
        }
    }
    return chosenPath + s;
}

QCoro::Task<std::optional<QString>> FileDownloadHelper::showSaveFileDialog(QStringList allowedExtensions, QString suggestedName)
{
    try {
        const FileTypeGroup group = allowedExtensions.isEmpty()
            ? FileTypeGroup{QStringLiteral("All Files"), {}}
            : FileTypeGroup{QStringLiteral("Allowed Files"), allowedExtensions};
        // Arguments of a co_await are kept in named locals: g++ 12 mishandles temporaries there.
        const QString initialFolder = getDefaultDownloadsDirectory().value_or(QString());
        const auto chosen = co_await FileDialogs::instance().saveFile(suggestedName, group, initialFolder);
        if (!chosen || chosen->isEmpty()) {
            loggerDavuveZaz().info(kTag + QStringLiteral("-User cancelled file save dialog"));
            co_return std::nullopt;
        }
        const QString path = resolveSavePath(*chosen, suggestedName, allowedExtensions);
        loggerDavuveZaz().info(kTag + QStringLiteral("-User selected save location: ") + path);
        co_return path;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("-Error showing save file dialog: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> FileDownloadHelper::downloadFileWithUserSelection(QStringList allowedExtensions, QByteArray bytes,
                                                                    QString suggestedName)
{
    try {
        loggerDavuveZaz().info(kTag + QStringLiteral("-Starting file download: ") + suggestedName);
        const auto path = co_await showSaveFileDialog(allowedExtensions, suggestedName);
        if (!path) {
            loggerDavuveZaz().info(kTag + QStringLiteral("-Download cancelled by user"));
            co_return false;
        }
        writeFile(*path, bytes);
        loggerDavuveZaz().info(kTag + QStringLiteral("-File downloaded successfully: ") + *path);
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("-Error downloading file: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
}

QCoro::Task<bool> FileDownloadHelper::copyFileWithUserSelection(QString sourcePath, QString suggestedName)
{
    try {
        if (!QFileInfo::exists(sourcePath)) {
            loggerDavuveZaz().error(kTag + QStringLiteral("-Source file does not exist: ") + sourcePath);
            co_return false;
        }
        loggerDavuveZaz().info(kTag + QStringLiteral("-Starting file copy: ") + suggestedName);
        const QStringList noExtensions;
        const auto path = co_await showSaveFileDialog(noExtensions, suggestedName);
        if (!path) {
            loggerDavuveZaz().info(kTag + QStringLiteral("-Copy cancelled by user"));
            co_return false;
        }
        QFile source(sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + sourcePath + ": " + source.errorString()).toStdString());
        if (QFileInfo(*path).absoluteFilePath() != QFileInfo(sourcePath).absoluteFilePath())
            writeFile(*path, source.readAll());
        loggerDavuveZaz().info(kTag + QStringLiteral("-File copied successfully: ") + *path);
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("-Error copying file: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
}

QCoro::Task<QString> FileDownloadHelper::downloadFilesToUserDirectory(std::vector<std::pair<QString, QByteArray>> files)
{
    try {
        const QString initialFolder = getDefaultDownloadsDirectory().value_or(QString());
        const auto folder = co_await FileDialogs::instance().pickFolder(initialFolder);
        if (!folder || folder->isEmpty())
            co_return QString();
        const QString root = QDir(*folder).absolutePath();
        for (const auto& [name, bytes] : files) {
            // Names come from export code, but one holding ".." must still not write outside the folder.
            const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
            if (!target.startsWith(root + QLatin1Char('/')))
                throw std::runtime_error(("file name leaves the chosen folder: " + name).toStdString());
            writeFile(target, bytes);
        }
        co_return *folder;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("-Error saving files to directory: ") + QString::fromUtf8(e.what()));
        co_return QString();
    }
}

QCoro::Task<std::optional<QString>> FileDownloadHelper::pickDownloadFolder()
{
    const QString initialFolder = getDefaultDownloadsDirectory().value_or(QString());
    const auto folder = co_await FileDialogs::instance().pickFolder(initialFolder);
    if (!folder || folder->isEmpty()) {
        loggerDavuveZaz().info(kTag + QStringLiteral("-User cancelled folder selection"));
        co_return std::nullopt;
    }
    co_return QDir(*folder).absolutePath();
}

StagedDownload::StagedDownload(const QString& folder, const QStringList& names, const QStringList& otherStems)
    : m_folder(QDir(folder).absolutePath())
{
    const QFileInfo info(m_folder);
    if (!info.isDir())
        throw std::runtime_error(("the folder does not exist: " + m_folder).toStdString());
    if (!info.isWritable())
        throw std::runtime_error(("the folder cannot be written: " + m_folder).toStdString());
    const QString stamp = file_writing::partStamp();
    for (const QString& name : names) {
        const QString target = QDir::cleanPath(m_folder + QLatin1Char('/') + name);
        if (!target.startsWith(m_folder + QLatin1Char('/')) || name.contains(QLatin1Char('/')))
            throw std::runtime_error(("file name leaves the chosen folder: " + name).toStdString());
        m_finals << target;
    }
    file_writing::removeLeftoverParts(m_folder, names + otherStems);
    for (const QString& name : names) {
        m_temps << QDir(m_folder).filePath(file_writing::partName(name, stamp));
        file_writing::markLivePart(m_temps.back());
    }
}

QString StagedDownload::scratchPath(const QString& tag)
{
    const QString path = QDir(m_folder).filePath(file_writing::partName(tag, file_writing::partStamp()));
    m_scratch << path;
    file_writing::markLivePart(path);
    return path;
}

StagedDownload::~StagedDownload()
{
    for (const QString& path : m_scratch) {
        QFile::remove(path);
        file_writing::unmarkLivePart(path);
    }
    for (const QString& path : m_temps) {
        if (!m_committed)
            QFile::remove(path);
        file_writing::unmarkLivePart(path);
    }
}

void StagedDownload::commit()
{
    for (qsizetype i = 0; i < m_temps.size(); ++i) {
        if (!QFileInfo::exists(m_temps[i]))
            throw std::runtime_error(("a file was not written: " + m_temps[i]).toStdString());
        // Each file reaches the disk before any takes its name: a crash after the renames never
        // leaves a named file empty.
        const int fd = ::open(QFile::encodeName(m_temps[i]).constData(), O_RDONLY | O_CLOEXEC);
        const int synced = fd < 0 ? -1 : ::fsync(fd);
        const int cause = errno;
        if (fd >= 0)
            ::close(fd);
        if (synced != 0 && cause != EINVAL && cause != EROFS)
            throw file_writing::CannotWrite(m_finals[i], cause);
    }
    for (qsizetype i = 0; i < m_temps.size(); ++i) {
        // rename(2) replaces an older file of the name in one step.
        if (std::rename(QFile::encodeName(m_temps[i]).constData(), QFile::encodeName(m_finals[i]).constData()) != 0) {
            const int cause = errno;
            for (qsizetype j = 0; j < i; ++j)
                QFile::remove(m_finals[j]);
            throw file_writing::CannotWrite(m_finals[i], cause);
        }
    }
    m_committed = true;
}

QString StagedDownload::shownPathOf(const QString& path) const
{
    if (const qsizetype i = m_temps.indexOf(path); i >= 0)
        return m_finals.at(i);
    return m_scratch.contains(path) ? m_folder : path;
}

std::optional<QString> FileDownloadHelper::getDefaultDownloadsDirectory()
{
    try {
        const QString downloads = AppPaths::downloadsDir();
        if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
            return downloads;
        const QString documents = AppPaths::documentsDir();
        if (documents.isEmpty())
            return std::nullopt;
        return documents;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("-Error getting default downloads directory: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
