#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Choosing an image file through the installed open-file dialog, with an optional size limit.
// Nothing here throws: failures are logged with the tag "[ImageSelection]" and answered as none.
class ImageSelectionService {
public:
    // The open dialog with one file-type group (`label`, `extensions`); none when cancelled.
    static QCoro::Task<std::optional<QString>> selectImage(QStringList extensions, QString label);
    // The file's length in bytes; none when it does not exist.
    static std::optional<qint64> getImageFileSize(const QString& path);
    // selectImage, refusing a file larger than `maxBytes` (with the "File too large" toast when a
    // screen is current); a file of exactly the limit is accepted.
    static QCoro::Task<std::optional<QString>> selectImageWithSizeLimit(QStringList extensions, QString label, qint64 maxBytes);
    // "1023 B", "1.0 KB", "5.0 MB", "1.0 GB".
    static QString formatFileSize(qint64 bytes);
};
