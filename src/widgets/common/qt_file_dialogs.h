#pragma once

#include "platform/file_dialogs.h"

class QFileDialog;
class QWidget;

// The desktop's save, open and folder dialogs (QFileDialog), installed by the program at start.
class QtFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> openFile(FileTypeGroup group, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString initialFolder) override;

    // The name filter of a file-type group ("Allowed Files (*.pdf *.xlsx)", "All Files (*)").
    static QString nameFilter(const FileTypeGroup& group);
    // The phone layout's form of a file dialog: Qt's own dialog (a system dialog cannot be
    // sized) without the places list and the view buttons, covering `window` like a page, so
    // that it is no wider than the phone. Call before showing the dialog.
    static void fitToWindow(QFileDialog* dialog, QWidget* window);
    // Labels and buttons of Qt's own dialog in the interface language (its mode set first).
    static void speakInterfaceLanguage(QFileDialog* dialog);
};
