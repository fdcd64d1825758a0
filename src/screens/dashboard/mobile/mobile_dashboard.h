#pragma once

#include "mixins/permission_mixin.h"
#include "screens/dashboard/dashboard_face.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class MobileRevenueOverviewCards;
class MobileTabbedDashboardTables;
class QLabel;

// The phone start screen: the revenue cards, the charts stacked, the three tabbed lists with
// their row actions, the compact due-date calendar and the three counters. Its figures and lists
// come from its own DashboardCore (shared with the desktop dashboard), whose watch publishes
// after every commit on parties, items, sales, purchases and ledger rows; each publication (and
// each refresh after a row action) loads the charts, tables and due bills once. Going back from it asks "Exit App" and quits the
// program the normal way (its window closes).
class MobileDashboard : public QWidget, public PermissionMixin {
    Q_OBJECT
public:
    explicit MobileDashboard(QWidget* parent = nullptr);
    ~MobileDashboard() override;

    DashboardStatisticsCubit* cubit() const;
    MobileTabbedDashboardTables* tables() const { return m_face.tables; }
    MobileRevenueOverviewCards* revenue() const { return m_face.revenue; }
    DashboardCharts* charts() const { return m_face.charts; }
    DueDateCalendar* calendar() const { return m_face.calendar; }
    // How often the charts, tables and due bills were loaded.
    int contentLoads() const;
    void refreshDashboard();

    // The row actions.
    QCoro::Task<void> openBill(bool sale, QString id, bool duplicate);
    QCoro::Task<void> printBill(bool sale, QString id);
    QCoro::Task<void> downloadBill(bool sale, QString id);
    using ItemAction = DashboardRowActionHooks::ItemAction;
    QCoro::Task<void> itemAction(ItemAction action, QString itemId);
    // The "Exit App" question; a yes closes the window, which ends the program.
    QCoro::Task<void> askToExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void showContent();

    std::unique_ptr<DashboardCore> m_core;
    DashboardFace<MobileRevenueOverviewCards, MobileTabbedDashboardTables> m_face;
    bool m_asking = false;
    QLabel* m_heading;
};
