#pragma once

#include <QString>
#include <QUrl>

#include <vector>

// Sharing a generated file or a text with other applications. On the desktop the share sheet is
// replaced by opening the file's folder (or copying a text); targets that cannot work here are
// reported as unavailable so that the share sheet can leave them out.
class ShareHelper {
public:
    enum class Target { WhatsApp, WhatsAppBusiness, Sms, More, SaveCopy, Open, ShowInFolder };
    struct TargetEntry {
        Target target;
        QString label;     // "WhatsApp", "WhatsApp Business", "SMS", "More"; the file actions localised
        bool available;    // false: the platform cannot do it; the sheet hides it
    };

    // The entries of the share sheet in order; "SMS" only when `skipSms` is false. Desktop
    // platforms (no share sheet, no WhatsApp hand-off) add the file's own actions, "Save a copy…",
    // "Open" and "Show in folder", so the sheet is never empty.
    static std::vector<TargetEntry> shareTargets(bool skipSms = false);
    // Runs one entry of the sheet for `filePath` and `message`; false when it could not be done.
    // SaveCopy needs a place to save to: saveCopy() with the place the user chose.
    static bool shareTo(Target target, const QString& filePath, const QString& message);

    enum class SaveOutcome { saved, failed };
    // Writes a copy of `filePath` at `targetPath` (replacing a file there only once the copy is
    // complete); failed when the file is missing, is the target itself, or cannot be written.
    static SaveOutcome saveCopy(const QString& filePath, const QString& targetPath);
    // Opens the file in its application; shows it in the file manager.
    static bool openFile(const QString& filePath);
    static bool showInFolder(const QString& filePath);

    // Hands an existing file to the share sheet with the text "Share via Orvane Pro: " + message;
    // does nothing when the file does not exist. False when nothing was shared.
    static bool shareFile(const QString& filePath, const QString& message);
    // Opens "sms:?body=<form-encoded body>".
    static bool shareViaSms(const QString& body);
    // The SMS link for `body` (form encoding: a blank as "+").
    static QUrl smsUri(const QString& body);
    // Sends the file to WhatsApp (Business when `business`); falls back to shareFile when the
    // platform has no WhatsApp channel or it refused. Does nothing when the file does not exist.
    static bool shareFileDirectToWhatsAppBusiness(const QString& filePath, const QString& message, bool business = true);
    // Opens the URI in its application; when none can open it, hands it to the share sheet.
    static bool launchUri(const QUrl& uri);
};
