/*
 * Gives the shell tests a fake UI host and a fake platform launcher, plus two small file helpers.
 * Each fake installs itself when constructed and clears the slot when destroyed; calls that reach
 * it end up in its public lists, which a test then reads. Public flags choose some of the answers.
 */
#pragma once

#include "platform/platform_launcher.h"
#include "platform/ui_host.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// A UI host that records its toasts.
class RecordingUiHost : public UiHost {
public:
    explicit RecordingUiHost(bool screen = true) : screen(screen) { UiHost::install(this); }
    // The slot is set to null, not back to an earlier host, so the lifetimes of two hosts should
    // not overlap.
    ~RecordingUiHost() override { UiHost::install(nullptr); }

    bool hasCurrentScreen() const override { return screen; }
    void showSuccess(const QString& m) override { successes << m; }
    void showError(const QString& m, bool) override { errors << m; }
    void showInfo(const QString& m) override { infos << m; }

    bool screen;
    QStringList successes, errors, infos;
};

// A launcher that opens nothing and records what it was asked.
class RecordingLauncher : public PlatformLauncher {
public:
    RecordingLauncher() { PlatformLauncher::install(this); }
    ~RecordingLauncher() override { PlatformLauncher::install(nullptr); }

    bool canOpen(const QUrl& url) const override { return openableSchemes.contains(url.scheme()); }
    bool open(const QUrl& url) override { opened.push_back(url); return true; }
    // shareText appends to sharedTexts too, so the two lists match by index only while no plain
    // text is shared: after shareText("a") and shareFile("f", "b"), f is at 0 but b is at 1.
    bool shareFile(const QString& path, const QString& text) override { sharedFiles << path; sharedTexts << text; return true; }
    bool shareText(const QString& text) override { sharedTexts << text; return true; }
    bool showInFolder(const QString& path) override { shownInFolder << path; return folderOpens; }
    bool hasWhatsAppChannel() const override { return whatsApp; }
    bool shareToWhatsApp(const QString& path, const QString& message, bool business) override
    {
        // The three-argument arg fills all places in one pass, so a %1 inside the message stays as
        // typed. Sharing a.pdf with "hi" to business records a.pdf|hi|business.
        whatsAppCalls << QStringLiteral("%1|%2|%3").arg(path, message, business ? QStringLiteral("business") : QStringLiteral("plain"));
        return whatsAppAccepts;
    }

    QStringList openableSchemes{QStringLiteral("https")};
    std::vector<QUrl> opened;
    QStringList sharedFiles, sharedTexts, whatsAppCalls, shownInFolder;
    bool whatsApp = false;
    bool folderOpens = true;
    bool whatsAppAccepts = true;
};

inline QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives empty text, so a check that some words are absent also
    // passes when there is no file.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline void writeText(const QString& path, const QByteArray& bytes)
{
    // QFile does not create parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
