#pragma once

#include <QString>

#include <optional>

class QWidget;

// Tells the open bill lists that a bill was stored, so they read their totals again (the phone
// editors, which open outside the workspace tabs, call it after each save); nothing when no
// workspace runs.
void notifyBillListsOfSave();

// The way into the workspace from any screen: registers the bill in the shared tab register and
// brings the workspace route of its kind up, pushing it only when the page that holds `context`
// is not that route already. The phone layout has no tabs: a sale or purchase bill opens as the
// phone editor's page (when that editor is installed) pushed over the page of `context`.
class WorkspaceLauncher {
public:
    static void openSaleBill(QWidget* context, std::optional<QString> saleId = std::nullopt, bool isDuplicateMode = false);
    static void openPurchaseBill(QWidget* context, std::optional<QString> purchaseId = std::nullopt, bool isDuplicateMode = false);
    // A POS tab only on a session of this device the server has accepted; otherwise the terminal
    // selection comes up, where a waiting session offers Retry and Discard. False when refused.
    static bool openPos(QWidget* context, const QString& terminalId);

    static inline const QString saleRoute = QStringLiteral("/sale-bills-workspace");
    static inline const QString purchaseRoute = QStringLiteral("/purchase-bills-workspace");
    static inline const QString posRoute = QStringLiteral("/pos-workspace");

private:
    static bool pushPhoneEditor(QWidget* context, bool purchase, const std::optional<QString>& documentId, bool isDuplicateMode);
    static void ensureRoute(QWidget* context, const QString& routeName);
};
