#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Sharing a saved purchase document from the phone editor: its invoice PDF is made in the
// temporary folder and the ways this platform has to pass it on are offered in a bottom sheet
// (on the desktop "Save a copy…", "Open" and "Show in folder"). Every outcome is told in a toast;
// a failure never undoes the save.
class PurchaseEditorShare {
public:
    static QCoro::Task<void> shareSaved(QWidget* context, QString purchaseId);

    // The invoice PDF of the saved purchase document `purchaseId` (the printer's and the share
    // sheet's alike): its file and the document's number; nothing when no file was kept. Throws
    // when the document is not found or the PDF cannot be made.
    struct SavedPdf {
        QString path;
        QString orderNo;
    };
    static QCoro::Task<std::optional<SavedPdf>> makeSavedPdf(QString purchaseId);
};
