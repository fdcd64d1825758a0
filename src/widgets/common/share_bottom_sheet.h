#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

#include <QCoro/QCoroTask>

#include "utils/share_helper.h"

// The ways to share a generated file, as a bottom sheet: the entries of ShareHelper::shareTargets
// that this platform offers (WhatsApp, SMS and the system share sheet on phones; "Save a copy…",
// "Open" and "Show in folder" on desktops), so it is never empty. A tap closes the sheet first,
// then runs the entry.
class ShareBottomSheet : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { dismissed, shared, saved, cancelled, failed };
    // The place "Save a copy…" writes to: a save dialog by default; "" when the user cancels.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

    ShareBottomSheet(const QString& message, const QString& file, bool skipSms, QWidget* parent = nullptr);

    QStringList entryLabels() const { return m_labels; }

    // Opens the sheet over the window of `context` for `file` and runs the entry picked; tells
    // the user how a copy, an open or a folder went (toasts). Completes with the outcome.
    static QCoro::Task<Outcome> share(QWidget* context, QString file, QString message, bool skipSms = false);
    // Runs one entry for `file` as share() does after the sheet has closed.
    static Outcome run(ShareHelper::Target target, QWidget* context, const QString& file, const QString& message);
    // Where "Save a copy…" starts: the documents folder, or the home folder when it is missing.
    static QString saveCopyFolder();
    // Tests: replaces the save dialog; an empty chooser goes back to it.
    static void setSaveChooserForTesting(SaveChooser chooser);

    // Whether this platform has a WhatsApp hand-off and a system share sheet.
    static bool platformHasWhatsAppChannel();
    static bool platformHasShareSheet();

private:
    void addEntry(ShareHelper::Target target, const QString& label, const QPixmap& icon, const QColor& color);

    QStringList m_labels;
    class QVBoxLayout* m_list;
};

// The content frame of a bottom sheet: white, top corners rounded 16, optional bold title, padded child.
class AppModalBottomSheet : public QWidget {
    Q_OBJECT
public:
    AppModalBottomSheet(QWidget* child, const QString& title = {}, int padding = 16, QWidget* parent = nullptr);

    // Opens `sheet` as a modal bottom sheet over the window of `context` (dimmed barrier; a tap
    // on it, Escape or Back close it with no result). Await the returned layer's result().
    static class ModalOverlay* open(QWidget* context, AppModalBottomSheet* sheet);

protected:
    void paintEvent(QPaintEvent* event) override;
};
