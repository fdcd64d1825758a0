#pragma once

#include <QString>
#include <QUrl>

// Opening links and files in other applications, and the desktop stand-ins for the phone's share
// sheet. The default implementation uses the desktop's URL handlers; tests install their own.
class PlatformLauncher {
public:
    virtual ~PlatformLauncher() = default;

    // True when some application is registered for the URL's scheme.
    virtual bool canOpen(const QUrl& url) const;
    // Opens the URL in its application; false when that could not be started.
    virtual bool open(const QUrl& url);
    // The desktop share sheet for a file: opens the file's folder in the file manager so the user
    // can attach or send it from there. False when the folder could not be opened.
    virtual bool shareFile(const QString& filePath, const QString& text);
    // The desktop share sheet for a text: places it on the clipboard.
    virtual bool shareText(const QString& text);
    // Whether the platform has a system share sheet for files (phones; not Linux, where the
    // share sheet offers the file's own actions instead).
    virtual bool hasShareSheet() const;
    // Shows the file in the file manager (its folder); false when that could not be started.
    virtual bool showInFolder(const QString& filePath);
    // Whether the direct WhatsApp channel exists on this platform (it does not on Linux).
    virtual bool hasWhatsAppChannel() const { return false; }
    // Sends a file straight to WhatsApp; false when the channel is missing or refused it.
    virtual bool shareToWhatsApp(const QString& filePath, const QString& message, bool business);

    static PlatformLauncher& instance();
    // Installs `launcher` as the process-wide one (not owned); nullptr restores the default.
    static void install(PlatformLauncher* launcher);
};
