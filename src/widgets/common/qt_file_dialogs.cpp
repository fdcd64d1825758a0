#include "widgets/common/qt_file_dialogs.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {

// Runs the dialog window-modally and waits for it without a nested event loop.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog* dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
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

QFileDialog* makeDialog(const QString& title, const QString& folder)
{
    auto* dialog = new QFileDialog(QApplication::activeWindow(), title, folder);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    return dialog;
}

} // namespace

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
        dialog->setDirectory(initialFolder);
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
