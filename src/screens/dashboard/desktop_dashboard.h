#pragma once

#include "cubit/dashboard/dashboard_statistics_state.h"
#include "mixins/permission_mixin.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class DashboardCharts;
class DashboardFigureCard;
class DashboardStatisticsCubit;
class DashboardStatisticsRepository;
class DashboardTablesSection;
class DueDateCalendar;
class QLabel;
class QPushButton;
class QStackedWidget;
class RevenueOverviewCards;

// The desktop start screen: the revenue overview, the sales and purchase charts, the recent bills
// and low stock with their row actions, the due-date calendar and the three counters, with the
// quick-create button and the pending-conflict and unsent-log counts in its heading. The figures
// come from its own DashboardStatisticsCubit; every publication and every refresh reloads the
// charts, tables and due bills.
class DesktopDashboard : public QWidget, public PermissionMixin {
    Q_OBJECT
public:
    explicit DesktopDashboard(QWidget* parent = nullptr);
    ~DesktopDashboard() override;

    DashboardStatisticsCubit* cubit() const { return m_cubit.get(); }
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
    enum class ItemAction { detail, edit, adjustStock };
    QCoro::Task<void> itemAction(ItemAction action, QString itemId);

private:
    void retranslateUi();
    void render();
    void reloadContent();
    void renderSyncCounts();
    QCoro::Task<void> ensurePermissionsInitialized();

    std::unique_ptr<DashboardStatisticsCubit> m_cubit;
    std::shared_ptr<DashboardStatisticsRepository> m_repository;
    int m_refreshCounter = 0;

    QLabel* m_heading;
    QPushButton* m_conflictsBadge;
    QPushButton* m_logsBadge;
    QStackedWidget* m_body;
    QWidget* m_emptyPage;
    QWidget* m_loadingPage;
    QLabel* m_errorPage;
    QWidget* m_content;
    RevenueOverviewCards* m_revenue;
    DashboardCharts* m_charts;
    QStackedWidget* m_tablesStack;
    DashboardTablesSection* m_tables;
    QLabel* m_tablesError;
    DueDateCalendar* m_calendar;
    DashboardFigureCard* m_counters[3];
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
