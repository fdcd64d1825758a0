#include "widgets/common/qt_file_dialogs.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>

namespace {

// Runs the dialog window-modally and waits for it without a nested event loop.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog* dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (dialog->testOption(QFileDialog::DontUseNativeDialog))
        QtFileDialogs::speakInterfaceLanguage(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard)
        co_return std::nullopt;
    const bool accepted = result == QDialog::Accepted;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (!accepted || files.isEmpty() || files.first().isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

// The folder itself when it exists, else its nearest parent that does (a fresh home may have no
// "Documents"), else the home folder.
QString existingFolder(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString path = QDir::cleanPath(folder);
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).path();
        if (up == path || up.isEmpty())
            return QDir::homePath();
        path = up;
    }
    return path;
}

QFileDialog* makeDialog(const QString& title, const QString& wantedFolder)
{
    const QString folder = existingFolder(wantedFolder);
    const bool phone = LayoutMode::instance().isPhone();
    QWidget* window = QApplication::activeWindow();
    // A phone has the one window: the dialog covers it even while it is not the active one.
    if (!window && phone)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::Window) {
                window = w;
                break;
            }
    auto* dialog = new QFileDialog(window, title, folder);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    if (phone)
        QtFileDialogs::fitToWindow(dialog, window);
    return dialog;
}

} // namespace

void QtFileDialogs::fitToWindow(QFileDialog* dialog, QWidget* window)
{
    if (!dialog)
        return;
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setSizeGripEnabled(false);
    // The places list, the back and forward steps and the list/detail switches take width a
    // phone does not have; the folder box, the way up, a new folder, the file list, the name
    // and the type stay.
    for (const char* name : {"sidebar", "backButton", "forwardButton", "listModeButton", "detailModeButton"})
        if (auto* w = dialog->findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    for (auto* combo : dialog->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
    }
    if (QLayout* grid = dialog->layout())
        grid->setContentsMargins(8, 8, 8, 8);
    dialog->setMinimumSize(0, 0);
    if (window && window->window() != dialog) {
        QWidget* w = window->window();
        dialog->setGeometry(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
}

void QtFileDialogs::speakInterfaceLanguage(QFileDialog* dialog)
{
    dialog->setLabelText(QFileDialog::LookIn, loc("fileDialogLookIn"));
    dialog->setLabelText(QFileDialog::FileName, loc("fileDialogFileName"));
    dialog->setLabelText(QFileDialog::FileType, loc("fileDialogFileType"));
    const char* accept = dialog->fileMode() == QFileDialog::Directory ? "fileDialogChoose"
                         : dialog->acceptMode() == QFileDialog::AcceptSave ? "fileDialogSave"
                                                                            : "fileDialogOpen";
    dialog->setLabelText(QFileDialog::Accept, loc(accept));
    dialog->setLabelText(QFileDialog::Reject, loc("cancel"));
}

QString QtFileDialogs::nameFilter(const FileTypeGroup& group)
{
    if (group.extensions.isEmpty())
        return (group.label.isEmpty() ? QStringLiteral("All Files") : group.label) + QStringLiteral(" (*)");
    QStringList patterns;
    for (const QString& ext : group.extensions)
        patterns << QStringLiteral("*.") + ext;
    return group.label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(QString suggestedName, FileTypeGroup group, QString initialFolder)
{
    QFileDialog* dialog = makeDialog(QString(), initialFolder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter(group));
    if (!initialFolder.isEmpty())
        dialog->setDirectory(existingFolder(initialFolder));
    dialog->selectFile(suggestedName);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::openFile(FileTypeGroup group, QString initialFolder)
{
    QFileDialog* dialog = makeDialog(QString(), initialFolder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter(group));
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::pickFolder(QString initialFolder)
{
    QFileDialog* dialog = makeDialog(QString(), initialFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    co_return co_await runDialog(dialog);
}
