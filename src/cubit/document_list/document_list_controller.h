#pragma once

#include "models/document_list_filters.h"
#include "cubit/document_list/document_list_kind.h"
#include "cubit/document_list/bills_totals_store.h"
#include "repositories/document_list_totals.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "models/company_model.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class FirmCubit;
class PurchaseCubit;
class SaleCubit;
class WarehouseCubit;
class WorkspaceTabsCubit;

// One row of a document list: a sale row or a purchase row, with the fields every list reads.
struct DocumentListRow {
    std::variant<SaleOrderListItem, PurchaseOrderListItem> item;

    const SaleOrderListItem* sale() const { return std::get_if<SaleOrderListItem>(&item); }
    const PurchaseOrderListItem* purchase() const { return std::get_if<PurchaseOrderListItem>(&item); }
    QString documentId() const;
    std::optional<QString> orderNo() const;
    QString partyId() const; // customer or supplier id, empty when none
    QString partyName() const;
    std::optional<QString> businessName() const;
    QString prefixName() const;
    QDateTime orderDate() const;
    std::optional<QDateTime> dueDate() const;
    double totalAmountWithTax() const;
    double totalAmount() const; // before tax
    double documentBalance() const;
    DocumentStatus status() const;
    DocumentType type() const;
    bool hasConflict() const;
    const std::optional<TransactionModel>& transaction() const;
    // "# " + prefix + number, "# N/A" without a number.
    QString formattedNumber() const;
};

// What the content area shows: the last state the list's document holder published.
struct DocumentListView {
    enum class Phase { initial, loading, failure, loaded };
    Phase phase = Phase::initial;
    QString error;
    std::vector<DocumentListRow> rows;
    qint64 totalCount = 0;
    int page = 0;
    int pageSize = 15;
    int pageCount() const { return pageSize > 0 ? int((totalCount + pageSize - 1) / pageSize) : 0; }
};

// The figures of the rows a phone list has loaded so far (not of the whole filtered set).
struct LoadedRowsSummary {
    qint64 count = 0;
    double totalWithTax = 0;
    double totalAmount = 0;
    double balance = 0; // the documents' own balances
};

// The state of one desktop document list: its own sale or purchase holder, the filter values the
// bar shows, the rights, the firms and warehouses offered and the summary totals of the bills
// lists. Every load uses all the filter values the bar shows, also the reloads after an editor or
// a deletion. Loads are started, not awaited by callers; `changed` tells the screen to redraw.
class DocumentListController : public QObject {
    Q_OBJECT
public:
    using PermissionCheck = std::function<bool(const QStringList& anyOf)>;

    // What a list is built with: the makers of its own holders (a sale or a purchase holder by the
    // kind; the firms and warehouses offered, either maker may be empty), the shared totals store
    // of the bills lists and the workspace tabs that tell of a bill saved in another tab (may be null).
    struct Parts {
        std::function<std::unique_ptr<SaleCubit>()> sales;
        std::function<std::unique_ptr<PurchaseCubit>()> purchases;
        std::function<std::unique_ptr<FirmCubit>()> firms;
        std::function<std::unique_ptr<WarehouseCubit>()> warehouses;
        std::shared_ptr<BillsTotalsStore> totals;
        std::shared_ptr<WorkspaceTabsCubit> tabs;
    };

    // `permissions` defaults to the signed-in user's rights.
    DocumentListController(DocumentKind kind, Parts parts, PermissionCheck permissions = {}, QObject* parent = nullptr);
    ~DocumentListController() override;

    static constexpr int pageSize = 15;
    static constexpr int appendingPageSize = 20;

    // Phone lists: pages of 20 rows, each further page appended to the rows shown (loadMore);
    // every change of a filter, a refresh or a reload after an action starts again at the first
    // page. Set before start().
    void setAppending(bool on);
    bool appending() const { return m_appending; }
    int currentPageSize() const { return m_appending ? appendingPageSize : pageSize; }
    // Asks for the next page when one remains and none is being loaded; false when nothing was
    // asked for.
    bool loadMore();
    bool isLoadingMore() const { return m_loadingMore; }
    // The last loaded page is not the last page.
    bool hasMorePages() const;
    LoadedRowsSummary loadedSummary() const;

    // The first loads, in the order of the list's set-up.
    void start();

    DocumentKind kind() const { return m_profile.kind; }
    const DocumentListProfile& profile() const { return m_profile; }
    const DocumentListFilters& filters() const { return m_filters; }
    DocumentListView view() const;
    // The flags the strip and menus are drawn with.
    const DocumentListPermissions& permissions() const { return m_permissions; }
    // The rights asked again now, for an action about to run.
    DocumentListPermissions currentPermissions() const;
    const std::vector<CompanyModel>& firms() const { return m_firms; }
    // "All Warehouses" (id "all") first, then the warehouses; empty until they are loaded.
    const std::vector<WarehouseModel>& warehouses() const { return m_warehouses; }
    // The totals of the current filters; none while they are being worked out (beside the window:
    // the rows do not wait for them) or when they failed.
    const std::optional<BillsTotals>& summary() const { return m_summary; }

    SaleCubit* saleCubit() const { return m_sale.get(); }
    PurchaseCubit* purchaseCubit() const { return m_purchase.get(); }

    // Filter changes: each stores the value, returns to the first page and reloads.
    void setSearchText(const QString& text);
    void setPage(int page);
    void setFromDay(std::optional<QDate> day);
    void setToDay(std::optional<QDate> day);
    void setFirm(std::optional<QString> firmId);           // keeps the status filter
    void setWarehouse(std::optional<QString> warehouseId); // "all" or none: every warehouse
    void setStatus(std::optional<qint64> status);          // keeps the firm filter
    // The phone filter sheets: status, firm, warehouse and both days at once, one reload from the
    // first page (the search text stays).
    void applySheetFilters(std::optional<qint64> status, std::optional<QString> firmId, std::optional<QString> warehouseId,
                           std::optional<QDate> fromDay, std::optional<QDate> toDay);
    // "Reset Filters": sale orders keep their search text, every other list empties it too.
    void resetFilters();

    // Loads the current page with every filter the bar shows (and the summary of a bills list).
    void loadData();
    // After an editor page closed with a save, or a payment was saved.
    void reloadAfterChange() { loadData(); }
    // Deletes the document and reloads with the bar's filters; the deleted document's number,
    // or none when nothing was deleted (the holder then shows its failure).
    QCoro::Task<std::optional<std::optional<QString>>> deleteDocument(QString id);
    // Quotations: stores the new status; throws what the holder throws.
    QCoro::Task<void> updateQuotationStatus(QString id, DocumentStatus status);

signals:
    void changed();
    void summaryChanged();

private:
    void loadSummary();
    void onTotalsInvalidated();
    void loadFirms();
    void loadWarehouses();
    void onBillsChanged();
    void refreshPermissions();
    void reloadFromFirstPage();

    DocumentListProfile m_profile;
    PermissionCheck m_check;
    DocumentListFilters m_filters;
    DocumentListPermissions m_permissions;
    std::unique_ptr<SaleCubit> m_sale;
    std::unique_ptr<PurchaseCubit> m_purchase;
    std::unique_ptr<FirmCubit> m_firmCubit;
    std::unique_ptr<WarehouseCubit> m_warehouseCubit;
    std::shared_ptr<WorkspaceTabsCubit> m_tabs;
    int m_lastBillsTick = 0;
    std::vector<CompanyModel> m_firms;
    std::vector<WarehouseModel> m_warehouses;
    std::optional<BillsTotals> m_summary;
    // What the shown or awaited totals are of: a page turn of the same filters asks for nothing.
    std::optional<BillsTotalsStore::Key> m_summaryKey;
    std::shared_ptr<BillsTotalsStore> m_totals;
    quint64 m_summaryGeneration = 0;
    bool m_appending = false;
    bool m_loadingMore = false;
};
