#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// Saving generated files where the user chooses, through the installed file dialogs. Nothing
// here throws: failures are logged with the tag "FileDownloadHelper" and answered as none/false.
class FileDownloadHelper {
public:
    // The save dialog ("Allowed Files" with the extensions, or "All Files"), starting in the
    // default downloads folder. The suggested name's extension is added to a chosen name that
    // lacks an allowed one. None when cancelled or on error.
    static QCoro::Task<std::optional<QString>> showSaveFileDialog(QStringList allowedExtensions, QString suggestedName);
    // Writes `bytes` (replacing an existing file) where the user chooses.
    static QCoro::Task<bool> downloadFileWithUserSelection(QStringList allowedExtensions, QByteArray bytes, QString suggestedName);
    // Copies an existing file where the user chooses.
    static QCoro::Task<bool> copyFileWithUserSelection(QString sourcePath, QString suggestedName);
    // Writes every (name, bytes) entry into a folder the user picks; the folder, or the empty text
    // when cancelled or on error (files written before an error stay). Names that would leave
    // the folder are refused.
    static QCoro::Task<QString> downloadFilesToUserDirectory(std::vector<std::pair<QString, QByteArray>> files);
    // The user's Downloads folder when it exists, else the documents folder; none on error.
    static std::optional<QString> getDefaultDownloadsDirectory();
    // The path the save dialog's answer becomes (the extension rule of showSaveFileDialog).
    static QString resolveSavePath(const QString& chosenPath, const QString& suggestedName, const QStringList& allowedExtensions);
};
