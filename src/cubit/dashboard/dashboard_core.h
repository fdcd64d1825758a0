#pragma once

#include "mixins/permission_mixin.h"
#include "models/dashboard_models.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class DashboardStatisticsCubit;
class DashboardStatisticsRepository;

// What a dashboard shows under its revenue cards, loaded in one go: the chart series, the three
// recent lists with the row rights of the moment, and the upcoming due bills.
struct DashboardContent {
    // Any failure of the chart queries leaves all three series empty, without a message.
    std::vector<MonthlySalesData> sales, purchases;
    std::vector<AccountRevenueData> accounts;
    // False when the lists failed to load (the face shows its error line instead).
    bool tablesLoaded = false;
    std::vector<RecentInvoice> invoices;
    std::vector<LowStockItem> lowStock;
    std::vector<RecentPurchase> recentPurchases;
    DashboardRowRights rights;
    // Empty when the due bills failed to load.
    std::vector<DueBill> dueBills;
};

// The one core under the desktop and the phone dashboard: it owns the statistics holder, loads
// the rights once, and loads the content once for every publication of figures and for every
// refresh, so both faces show the same figures and only draw them differently.
class DashboardCore : public QObject, public PermissionMixin {
    Q_OBJECT
public:
    // The statistics holder the core owns and the store its content is read from.
    struct Parts {
        std::unique_ptr<DashboardStatisticsCubit> statistics;
        std::shared_ptr<DashboardStatisticsRepository> figures;
    };

    // `logTag` begins the log lines of failed loads ("[DesktopDashboard]").
    DashboardCore(QString logTag, Parts parts, QObject* parent = nullptr);
    ~DashboardCore() override;

    DashboardStatisticsCubit* cubit() const { return m_cubit.get(); }
    const DashboardContent& content() const { return m_content; }
    // How often the content was loaded.
    int contentLoads() const { return m_contentLoads; }

    // Loads the rights when none are loaded yet (the content loads again when they arrive
    // later) and starts the statistics watch, whose first value is published before this
    // returns. Connect to the signals first.
    void start();
    // Loads the content again while figures are shown (after a row action changed data).
    void refresh();

    // The page text of a statistics failure, in the user's language.
    static QString errorText(const QString& message);
    // The rights the row menus follow, as they stand now.
    static DashboardRowRights currentRights();

signals:
    // After each publication of the statistics holder; with figures, content() is loaded first.
    void stateChanged();
    // After a load outside a publication (a refresh, or rights that arrived late).
    void contentChanged();

private:
    void onPublished();
    void load();
    QCoro::Task<void> ensurePermissionsInitialized();

    const QString m_logTag;
    const std::unique_ptr<DashboardStatisticsCubit> m_cubit;
    const std::shared_ptr<DashboardStatisticsRepository> m_repository;
    DashboardContent m_content;
    int m_contentLoads = 0;
};
