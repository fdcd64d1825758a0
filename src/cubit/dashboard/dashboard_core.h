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
struct ItemWithAvailableQuantity;
struct PurchaseModel;
struct SaleModel;
struct UnitConversationWithUnit;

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
    // `logTag` begins the log lines of failed loads ("[DesktopDashboard]").
    explicit DashboardCore(QString logTag, QObject* parent = nullptr);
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
    // Whether the sale or purchase bill still exists (another device may have deleted it).
    static bool billExists(bool sale, const QString& id);
    // The item with its stock, looked up by id, so any live item of the company opens however
    // old. Throws std::runtime_error("Item not found").
    static ItemWithAvailableQuantity findItem(const QString& itemId);
    // The sale or purchase bill with that id; none when it is gone. Throws when it cannot be read.
    static std::optional<SaleModel> findSale(const QString& id);
    static std::optional<PurchaseModel> findPurchase(const QString& id);
    // The unit conversion an item is counted in, with its units; none when it is gone.
    static std::optional<UnitConversationWithUnit> findUnitConversion(const QString& id);

signals:
    // After each publication of the statistics holder; with figures, content() is loaded first.
    void stateChanged();
    // After a load outside a publication (a refresh, or rights that arrived late).
    void contentChanged();

private:
    void onPublished();
    void load();
    QCoro::Task<void> ensurePermissionsInitialized();

    QString m_logTag;
    std::unique_ptr<DashboardStatisticsCubit> m_cubit;
    std::shared_ptr<DashboardStatisticsRepository> m_repository;
    DashboardContent m_content;
    int m_contentLoads = 0;
};
