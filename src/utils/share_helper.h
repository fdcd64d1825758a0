#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <vector>

// Sharing a generated file or a text with other applications. On the desktop the share sheet is
// replaced by opening the file's folder (or copying a text); targets that cannot work here are
// reported as unavailable so that the share sheet can leave them out.
class ShareHelper {
public:
    // SaveCopy, Open and ShowInFolder are the desktop's ways to pass a file on where there is no
    // share sheet: a copy where the user chooses, the file in its viewer, its folder.
    enum class Target { WhatsApp, WhatsAppBusiness, Sms, More, SaveCopy, Open, ShowInFolder };
    struct TargetEntry {
        Target target;
        QString label;     // "WhatsApp", "WhatsApp Business", "SMS", "More", "Save a copy…", "Open", "Show in folder"
        bool available;    // false: the platform cannot do it; the sheet hides it
    };

    // The entries of the share sheet in order; "SMS" only when `skipSms` is false.
    static std::vector<TargetEntry> shareTargets(bool skipSms = false);
    // Runs one entry of the sheet for `filePath` and `message` (SaveCopy: see saveCopy).
    static void shareTo(Target target, const QString& filePath, const QString& message);

    // What became of "Save a copy…".
    struct SaveCopyOutcome {
        enum class Status { saved, cancelled, failed };
        Status status = Status::cancelled;
        QString path;  // the copy (saved)
        QString error; // why it failed (failed)
    };
    // Asks where to put a copy of the file (starting in Downloads under the file's name) and
    // copies it there, replacing a file of that name. Never throws.
    static QCoro::Task<SaveCopyOutcome> saveCopy(QString filePath);
    // Opens the file in the application the desktop has for it; false when none could.
    static bool openFile(const QString& filePath);
    // Opens the file's folder in the file manager; false when it could not.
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
