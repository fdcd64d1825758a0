#pragma once

#include "platform/file_dialogs.h"

// The desktop's save, open and folder dialogs (QFileDialog), installed by the program at start.
class QtFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> openFile(FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString initialFolder) override;

    // The name filter of a file-type group ("Allowed Files (*.pdf *.xlsx)", "All Files (*)").
    static QString nameFilter(const FileTypeGroup& group);
};
