#pragma once

#include "mixins/permission_mixin.h"
#include "screens/dashboard/dashboard_face.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class DashboardTablesSection;
class QLabel;
class QPushButton;
class RevenueOverviewCards;

// The desktop start screen: the revenue overview, the sales and purchase charts, the recent bills
// and low stock with their row actions, the due-date calendar and the three counters, with the
// quick-create button and the pending-conflict and unsent-log counts in its heading. The figures
// and lists come from its own DashboardCore (shared with the phone dashboard); every publication
// and every refresh reloads the charts, tables and due bills.
class DesktopDashboard : public QWidget, public PermissionMixin {
    Q_OBJECT
public:
    explicit DesktopDashboard(QWidget* parent = nullptr);
    ~DesktopDashboard() override;

    DashboardStatisticsCubit* cubit() const;
    int refreshCounter() const { return m_refreshCounter; }
    // Adds 1 to the refresh counter: the charts, tables and due bills load again.
    void refreshDashboard();

    // The row actions (also reached through the tables' menus and the calendar).
    void navigateToSaleScreen(const QString& saleId);
    void navigateToPurchaseScreen(const QString& purchaseId);
    void handleDuplicateInvoice(const QString& saleId);
    void handleDuplicatePurchase(const QString& purchaseId);
    QCoro::Task<void> showPreview(bool sale, QString id);
    QCoro::Task<void> printBill(bool sale, QString id);
    QCoro::Task<void> downloadBill(bool sale, QString id);
    using ItemAction = DashboardRowActionHooks::ItemAction;
    QCoro::Task<void> itemAction(ItemAction action, QString itemId);

private:
    void retranslateUi();
    void render();
    void showContent();
    void renderSyncCounts();

    std::unique_ptr<DashboardCore> m_core;
    DashboardFace<RevenueOverviewCards, DashboardTablesSection> m_face;
    int m_refreshCounter = 0;

    QLabel* m_heading;
    QPushButton* m_conflictsBadge;
    QPushButton* m_logsBadge;
};

// The "/dashboard" page. This program is built for the desktop, so it always shows
// DesktopDashboard.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);
    DesktopDashboard* desktop() const { return m_desktop; }

private:
    DesktopDashboard* m_desktop;
};
