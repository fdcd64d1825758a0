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
class DueDateCalendar;
class MobileRevenueOverviewCards;
class MobileTabbedDashboardTables;
class QLabel;
class QStackedWidget;

// The phone start screen: the revenue cards, the charts stacked, the three tabbed lists with
// their row actions, the compact due-date calendar and the three counters. Its figures come from
// its own DashboardStatisticsCubit, whose watch publishes after every commit on parties, items,
// sales, purchases and ledger rows; each publication (and each refresh after a row action)
// loads the charts, tables and due bills once. Going back from it asks "Exit App" and quits the
// program the normal way (its window closes).
class MobileDashboard : public QWidget, public PermissionMixin {
    Q_OBJECT
public:
    explicit MobileDashboard(QWidget* parent = nullptr);
    ~MobileDashboard() override;

    DashboardStatisticsCubit* cubit() const { return m_cubit.get(); }
    MobileTabbedDashboardTables* tables() const { return m_tables; }
    MobileRevenueOverviewCards* revenue() const { return m_revenue; }
    DashboardCharts* charts() const { return m_charts; }
    DueDateCalendar* calendar() const { return m_calendar; }
    // How often the charts, tables and due bills were loaded.
    int contentLoads() const { return m_contentLoads; }
    void refreshDashboard();

    // The row actions.
    QCoro::Task<void> openBill(bool sale, QString id, bool duplicate);
    QCoro::Task<void> printBill(bool sale, QString id);
    QCoro::Task<void> downloadBill(bool sale, QString id);
    enum class ItemAction { detail, edit, adjustStock };
    QCoro::Task<void> itemAction(ItemAction action, QString itemId);
    // The "Exit App" question; a yes closes the window, which ends the program.
    QCoro::Task<void> askToExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void reloadContent();
    QCoro::Task<void> ensurePermissionsInitialized();

    std::unique_ptr<DashboardStatisticsCubit> m_cubit;
    std::shared_ptr<DashboardStatisticsRepository> m_repository;
    int m_contentLoads = 0;
    bool m_asking = false;
    QLabel* m_heading;
    QStackedWidget* m_body;
    QWidget* m_emptyPage;
    QWidget* m_loadingPage;
    QLabel* m_errorPage;
    QWidget* m_content;
    MobileRevenueOverviewCards* m_revenue;
    DashboardCharts* m_charts;
    QStackedWidget* m_tablesStack;
    MobileTabbedDashboardTables* m_tables;
    QLabel* m_tablesError;
    DueDateCalendar* m_calendar;
    DashboardFigureCard* m_counters[3];
};
