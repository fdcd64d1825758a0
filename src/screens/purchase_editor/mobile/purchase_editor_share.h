#pragma once

#include "utils/share_helper.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

// Sharing a saved purchase document from the phone editor: its invoice PDF is made in the
// temporary folder and the ways this platform has to pass it on are offered in a bottom sheet
// (on the desktop "Save a copy…", "Open" and "Show in folder"). Every outcome is told in a toast;
// a failure never undoes the save.
class PurchaseEditorShare {
public:
    // The sheet's entries: the available share targets, without the folder-opening "More" where
    // "Show in folder" is offered.
    static std::vector<ShareHelper::TargetEntry> entries();
    // The entry's label in the interface language.
    static QString labelOf(ShareHelper::Target target);

    static QCoro::Task<void> shareSaved(QWidget* context, QString purchaseId);
    // Runs one entry for `file` and tells the outcome.
    static QCoro::Task<void> run(ShareHelper::Target target, QString file, QString message);
};
