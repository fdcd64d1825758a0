#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// The ways to share a generated file. WhatsApp, WhatsApp Business and the system share sheet
// ("More") appear only where the platform offers them (on Linux it offers none of them); SMS
// appears unless `skipSms`. A tap closes the sheet first, then starts the entry's action.
class ShareBottomSheet : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& file, const QString& message, bool business)> shareToWhatsApp;
        std::function<void(const QString& message)> shareViaSms;
        std::function<void(const QString& file, const QString& message)> shareFile;
    };

    ShareBottomSheet(const QString& message, const QString& file, bool skipSms, Actions actions,
                     QWidget* parent = nullptr);

    QStringList entryLabels() const { return m_labels; }

    // Whether this platform has a WhatsApp hand-off and a system share sheet.
    static bool platformHasWhatsAppChannel();
    static bool platformHasShareSheet();

private:
    void addEntry(const QString& label, const QPixmap& icon, const QColor& color, std::function<void()> action);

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
