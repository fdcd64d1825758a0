#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Sharing a saved purchase document from the phone editor: its invoice PDF is made in the
// temporary folder and the ways this platform has to pass it on are offered in a bottom sheet
// (on the desktop "Save a copy…", "Open" and "Show in folder"). Every outcome is told in a toast;
// a failure never undoes the save.
class PurchaseEditorShare {
public:
    static QCoro::Task<void> shareSaved(QWidget* context, QString purchaseId);
};
