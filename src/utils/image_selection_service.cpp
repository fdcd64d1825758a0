#include "utils/image_selection_service.h"

#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/ui_host.h"
#include "utils/file_download_helper.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "utils/utils_texts.h"

#include <QFileInfo>

QCoro::Task<std::optional<QString>> ImageSelectionService::selectImage(QStringList extensions, QString label)
{
    try {
        // Arguments of a co_await are kept in named locals: g++ 12 mishandles temporaries there.
        const FileTypeGroup group{label, extensions};
        const QString initialFolder = FileDownloadHelper::getDefaultDownloadsDirectory().value_or(QString());
        const auto chosen = co_await FileDialogs::instance().openFile(group, initialFolder);
        if (!chosen || chosen->isEmpty()) {
            loggerDavuveZaz().info(QStringLiteral("[ImageSelection] Image selection cancelled"));
            co_return std::nullopt;
        }
        loggerDavuveZaz().info(QStringLiteral("[ImageSelection] Image selected: ") + *chosen);
        co_return chosen;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ImageSelection] Error selecting image: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

std::optional<qint64> ImageSelectionService::getImageFileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

QCoro::Task<std::optional<QString>> ImageSelectionService::selectImageWithSizeLimit(QStringList extensions, QString label, qint64 maxBytes)
{
    const auto path = co_await selectImage(extensions, label);
    if (!path)
        co_return std::nullopt;
    const auto size = getImageFileSize(*path);
    if (!size) {
        loggerDavuveZaz().error(QStringLiteral("[ImageSelection] Could not determine file size"));
        co_return std::nullopt;
    }
    if (*size <= maxBytes)
        co_return path;
    loggerDavuveZaz().warning(QStringLiteral("[ImageSelection] File too large: ") + formatFileSize(*size) + QStringLiteral(" > ")
                              + formatFileSize(maxBytes));
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showError(utilsText(UtilsText::FileTooLarge) + formatFileSize(maxBytes), true);
    co_return std::nullopt;
}

QString ImageSelectionService::formatFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return Utils::toFixed(bytes / 1024.0, 1) + QStringLiteral(" KB");
    if (bytes > 1073741823)
        return Utils::toFixed(bytes / 1073741824.0, 1) + QStringLiteral(" GB");
    return Utils::toFixed(bytes / 1048576.0, 1) + QStringLiteral(" MB");
}
