#include "cubit/document_list/document_list_controller.h"
#include "utils/search_text.h"

#include "cubit/firm/firm_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "mixins/permission_mixin.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include "generated/app_localizations.h"

// --- DocumentListRow ---------------------------------------------------------------------------

QString DocumentListRow::documentId() const
{
    return sale() ? sale()->sale.id.value_or(QString()) : purchase()->purchase.id.value_or(QString());
}
std::optional<QString> DocumentListRow::orderNo() const
{
    return sale() ? sale()->sale.orderNo : purchase()->purchase.orderNo;
}
QString DocumentListRow::partyId() const
{
    return sale() ? sale()->sale.customerId : purchase()->purchase.vendorId;
}
QString DocumentListRow::partyName() const
{
    return sale() ? sale()->partyName : purchase()->partyName;
}
std::optional<QString> DocumentListRow::businessName() const
{
    return sale() ? sale()->businessName : purchase()->businessName;
}
QString DocumentListRow::prefixName() const
{
    return sale() ? sale()->prefixName : purchase()->prefixName;
}
QDateTime DocumentListRow::orderDate() const
{
    return sale() ? sale()->sale.orderDate : purchase()->purchase.orderDate;
}
std::optional<QDateTime> DocumentListRow::dueDate() const
{
    return sale() ? sale()->sale.dueDate : purchase()->purchase.dueDate;
}
double DocumentListRow::totalAmountWithTax() const
{
    return sale() ? sale()->sale.totalAmountWithTax : purchase()->purchase.totalAmountWithTax;
}
double DocumentListRow::totalAmount() const
{
    return sale() ? sale()->sale.totalAmount : purchase()->purchase.totalAmount;
}
double DocumentListRow::documentBalance() const
{
    return sale() ? sale()->sale.balanceAmount : purchase()->purchase.balanceAmount;
}
DocumentStatus DocumentListRow::status() const
{
    return sale() ? sale()->sale.status : purchase()->purchase.status;
}
DocumentType DocumentListRow::type() const
{
    return sale() ? sale()->sale.type : purchase()->purchase.type;
}
bool DocumentListRow::hasConflict() const
{
    return sale() ? sale()->sale.hasConflict : purchase()->purchase.hasConflict;
}
const std::optional<TransactionModel>& DocumentListRow::transaction() const
{
    return sale() ? sale()->transaction : purchase()->transaction;
}
QString DocumentListRow::formattedNumber() const
{
    return sale() ? sale()->formattedSoNumber() : purchase()->formattedPoNumber();
}

// --- DocumentListController --------------------------------------------------------------------

namespace {

DocumentListController::PermissionCheck userRights()
{
    return [](const QStringList& anyOf) {
        StatelessPermissionMixin mixin;
        if (anyOf.size() == 1)
            return mixin.hasPermissionFor(AppModule{anyOf.front(), anyOf.front(), {}, {}, {}});
        std::vector<AppModule> modules;
        for (const QString& key : anyOf)
            modules.push_back(AppModule{key, key, {}, {}, {}});
        return mixin.hasPermissionForAny(modules);
    };
}

template <typename T>
std::unique_ptr<T> made(const std::function<std::unique_ptr<T>()>& maker)
{
    return maker ? maker() : nullptr;
}

// What the list shows of its holder's state `s`; `writeIsLoading`: a write in progress shows as
// loading too.
template <typename Row>
void readHolderState(const typename DocumentStates<Row>::State& s, bool writeIsLoading, DocumentListView& v)
{
    using States = DocumentStates<Row>;
    if (std::holds_alternative<typename States::ListLoading>(s) || (writeIsLoading && std::holds_alternative<typename States::Loading>(s))) {
        v.phase = DocumentListView::Phase::loading;
    } else if (const auto* f = std::get_if<typename States::Failure>(&s)) {
        v.phase = DocumentListView::Phase::failure;
        v.error = f->error;
    } else if (const auto* l = std::get_if<typename States::ListLoaded>(&s)) {
        v.phase = DocumentListView::Phase::loaded;
        v.totalCount = l->totalCount;
        v.page = l->currentPage;
        v.pageSize = l->pageSize;
        v.rows.reserve(l->rows.size());
        for (const auto& r : l->rows)
            v.rows.push_back(DocumentListRow{r});
    }
}

// A firm filter of none or "": every firm.
std::optional<QString> firmFilter(std::optional<QString> firmId)
{
    if (firmId && firmId->isEmpty())
        firmId.reset();
    return firmId;
}

// A warehouse filter of none, "" or "all": every warehouse.
std::optional<QString> warehouseFilter(std::optional<QString> warehouseId)
{
    if (warehouseId && (warehouseId->isEmpty() || *warehouseId == QStringLiteral("all")))
        warehouseId.reset();
    return warehouseId;
}

WarehouseModel allWarehousesEntry()
{
    WarehouseModel w;
    w.id = QStringLiteral("all");
    w.name = loc("allWarehouses");
    w.type = 0;
    w.isSynced = true;
    w.version = 1;
    w.createdAt = w.updatedAt = QDateTime::currentDateTime();
    return w;
}

} // namespace

DocumentListController::DocumentListController(DocumentKind kind, Parts parts, PermissionCheck permissions, QObject* parent)
    : QObject(parent)
    , m_profile(DocumentListProfile::of(kind))
    , m_check(permissions ? std::move(permissions) : userRights())
{
    const auto follow = [this](auto& holder) {
        holder.setReplaceShownPageOnChange(true);
        connect(&holder, &CubitBase::changed, this, [this] {
            m_loadingMore = false;
            emit changed();
        });
    };
    if (m_profile.kind.isPurchase()) {
        m_purchase = parts.purchases();
        follow(*m_purchase);
    } else {
        m_sale = parts.sales();
        follow(*m_sale);
    }
    m_firmCubit = made(parts.firms);
    if (m_profile.hasWarehouse)
        m_warehouseCubit = made(parts.warehouses);
    if (m_profile.hasSummary) {
        m_totals = std::move(parts.totals);
        connect(m_totals.get(), &BillsTotalsStore::invalidated, this, &DocumentListController::onTotalsInvalidated);
    }
    if (m_profile.hasSummary && parts.tabs) {
        m_tabs = std::move(parts.tabs);
        m_lastBillsTick = m_tabs->state().billsChangedTick;
        connect(m_tabs.get(), &CubitBase::changed, this, &DocumentListController::onBillsChanged);
    }
}

DocumentListController::~DocumentListController()
{
    if (m_sale)
        m_sale->close();
    if (m_purchase)
        m_purchase->close();
    if (m_firmCubit)
        m_firmCubit->close();
    if (m_warehouseCubit)
        m_warehouseCubit->close();
}

void DocumentListController::start()
{
    if (m_profile.orderStyle)
        refreshPermissions(); // once for the screen's life
    if (m_profile.kind == DocumentKind::quotation) {
        loadFirms();
        loadWarehouses();
        loadData();
    } else if (m_profile.orderStyle) {
        loadFirms();
        loadData();
    } else {
        loadData();
        loadWarehouses();
        loadFirms();
    }
}

DocumentListPermissions DocumentListController::currentPermissions() const
{
    return DocumentListPermissions::compute(m_profile.kind, m_check);
}

void DocumentListController::refreshPermissions()
{
    m_permissions = currentPermissions();
}

DocumentListView DocumentListController::view() const
{
    DocumentListView v;
    v.pageSize = currentPageSize();
    // The quotations list also shows a write of its holder (a status change) as loading.
    if (m_sale)
        readHolderState<SaleOrderListItem>(m_sale->state(), m_profile.kind == DocumentKind::quotation, v);
    else
        readHolderState<PurchaseOrderListItem>(m_purchase->state(), false, v);
    return v;
}

void DocumentListController::loadData()
{
    if (!m_profile.orderStyle)
        refreshPermissions();
    if (m_appending) {
        m_filters.page = 0; // a reload starts again at the first page
        m_loadingMore = false;
    }
    const DocumentListFilters& f = m_filters;
    const int size = currentPageSize();
    // Phone lists filter by status and warehouse where their sheet offers it (quotations); the
    // sale orders' sheet has neither, so the stored values stay none there.
    const auto status = m_profile.hasStatus || m_appending ? f.status : std::nullopt;
    const auto warehouse = m_profile.hasWarehouse || m_appending ? f.warehouse : std::nullopt;
    if (m_sale) {
        m_sale->loadPaginatedSales(f.page, size, f.searchText, status, m_profile.kind.type(), false, f.firm, f.fromBound(), f.toBound(),
                                   warehouse);
    } else {
        m_purchase->loadPaginatedPurchases(f.page, size, f.searchText, m_profile.kind.type(), false, f.firm, f.fromBound(), f.toBound(),
                                           warehouse, status);
    }
    // Phone lists sum the rows they have loaded instead of the cards' totals.
    if (m_profile.hasSummary && !m_appending)
        loadSummary();
}

void DocumentListController::setAppending(bool on)
{
    m_appending = on;
    if (m_sale)
        m_sale->setReplaceShownPageOnChange(!on);
    if (m_purchase)
        m_purchase->setReplaceShownPageOnChange(!on);
}

bool DocumentListController::hasMorePages() const
{
    const DocumentListView v = view();
    if (v.phase != DocumentListView::Phase::loaded)
        return false;
    return v.page < v.pageCount() - 1;
}

bool DocumentListController::loadMore()
{
    if (!m_appending || m_loadingMore || !hasMorePages())
        return false;
    const DocumentListView v = view();
    m_loadingMore = true;
    m_filters.page = v.page + 1;
    const DocumentListFilters& f = m_filters;
    const auto status = f.status;
    const auto warehouse = f.warehouse;
    // The same filters as the first page, appended to the rows shown.
    if (m_sale)
        m_sale->loadPaginatedSales(f.page, appendingPageSize, f.searchText, status, m_profile.kind.type(), true, f.firm, f.fromBound(),
                                   f.toBound(), warehouse);
    else
        m_purchase->loadPaginatedPurchases(f.page, appendingPageSize, f.searchText, m_profile.kind.type(), true, f.firm, f.fromBound(),
                                           f.toBound(), warehouse, status);
    return true;
}

LoadedRowsSummary DocumentListController::loadedSummary() const
{
    LoadedRowsSummary s;
    const DocumentListView v = view();
    for (const DocumentListRow& r : v.rows) {
        ++s.count;
        s.totalWithTax += r.totalAmountWithTax();
        s.totalAmount += r.totalAmount();
        s.balance += r.documentBalance();
    }
    return s;
}

void DocumentListController::applySheetFilters(std::optional<qint64> status, std::optional<QString> firmId,
                                               std::optional<QString> warehouseId, std::optional<QDate> fromDay,
                                               std::optional<QDate> toDay)
{
    m_filters.status = status;
    m_filters.firm = firmFilter(std::move(firmId));
    m_filters.warehouse = warehouseFilter(std::move(warehouseId));
    m_filters.fromDay = fromDay;
    m_filters.toDay = toDay;
    reloadFromFirstPage();
}

void DocumentListController::loadSummary()
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        return;
    BillsTotalsStore::Key key(*companyId, m_profile.kind.isPurchase(), m_filters);
    // The same filters (a page turn, a reload of the rows): the totals shown or on their way stay.
    if (m_summaryKey && *m_summaryKey == key)
        return;
    m_summaryKey = key;
    // The cards show placeholders until the totals of exactly these filters are there; an answer
    // for filters that changed meanwhile is dropped.
    const quint64 generation = ++m_summaryGeneration;
    if (std::optional<BillsTotals> kept = m_totals->kept(key)) {
        m_summary = kept;
        emit summaryChanged();
        return;
    }
    if (m_summary) {
        m_summary.reset();
        emit summaryChanged();
    }
    [](QPointer<DocumentListController> self, std::shared_ptr<BillsTotalsStore> store, BillsTotalsStore::Key key,
       quint64 generation) -> QCoro::Task<void> {
        auto asking = store->totals(std::move(key));
        std::optional<BillsTotals> totals = co_await std::move(asking);
        if (!self || generation != self->m_summaryGeneration)
            co_return;
        if (!totals) {
            loggerDavuveZaz().error(self->m_profile.kind.isPurchase() ? QStringLiteral("Error loading summary data")
                                                             : QStringLiteral("(Desktop)Error loading summary data"));
            // Asked again with the next load.
            self->m_summaryKey.reset();
        }
        self->m_summary = totals;
        emit self->summaryChanged();
    }(QPointer<DocumentListController>(this), m_totals, std::move(key), generation);
}

void DocumentListController::onTotalsInvalidated()
{
    // A write changed what the shown totals were read from: they are worked out again.
    if (!m_summaryKey)
        return;
    m_summaryKey.reset();
    if (m_profile.hasSummary && !m_appending)
        loadSummary();
}

void DocumentListController::loadFirms()
{
    if (!m_firmCubit)
        return;
    QPointer<DocumentListController> self(this);
    [](QPointer<DocumentListController> self, FirmCubit* cubit) -> QCoro::Task<void> {
        const QString everyFirm;
        auto searching = cubit->searchFirms(everyFirm);
        co_await std::move(searching);
        if (!self)
            co_return;
        if (const auto* loaded = std::get_if<FirmLoaded>(&cubit->state())) {
            self->m_firms = loaded->firms;
            emit self->changed();
        }
    }(self, m_firmCubit.get());
}

void DocumentListController::loadWarehouses()
{
    if (!m_warehouseCubit)
        return;
    QPointer<DocumentListController> self(this);
    [](QPointer<DocumentListController> self, WarehouseCubit* cubit) -> QCoro::Task<void> {
        co_await cubit->getWarehouses();
        if (!self)
            co_return;
        if (const auto* loaded = std::get_if<WarehouseLoaded>(&cubit->state())) {
            self->m_warehouses.clear();
            self->m_warehouses.push_back(allWarehousesEntry());
            self->m_warehouses.insert(self->m_warehouses.end(), loaded->warehouses.begin(), loaded->warehouses.end());
            emit self->changed();
        }
    }(self, m_warehouseCubit.get());
}

void DocumentListController::onBillsChanged()
{
    if (!m_tabs)
        return;
    const int tick = m_tabs->state().billsChangedTick;
    if (tick == m_lastBillsTick)
        return;
    m_lastBillsTick = tick;
    loadData();
}

void DocumentListController::setSearchText(const QString& raw)
{
    const QString text = SearchText::fromInput(raw);
    m_filters.searchText = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    reloadFromFirstPage();
}

void DocumentListController::reloadFromFirstPage()
{
    m_filters.page = 0;
    loadData();
}

void DocumentListController::setPage(int page)
{
    m_filters.page = std::max(0, page);
    loadData();
}

void DocumentListController::setFromDay(std::optional<QDate> day)
{
    m_filters.fromDay = day;
    reloadFromFirstPage();
}

void DocumentListController::setToDay(std::optional<QDate> day)
{
    m_filters.toDay = day;
    reloadFromFirstPage();
}

void DocumentListController::setFirm(std::optional<QString> firmId)
{
    m_filters.firm = firmFilter(std::move(firmId));
    reloadFromFirstPage();
}

void DocumentListController::setWarehouse(std::optional<QString> warehouseId)
{
    m_filters.warehouse = warehouseFilter(std::move(warehouseId));
    reloadFromFirstPage();
}

void DocumentListController::setStatus(std::optional<qint64> status)
{
    m_filters.status = status;
    reloadFromFirstPage();
}

void DocumentListController::resetFilters()
{
    const auto search = m_filters.searchText;
    m_filters = DocumentListFilters{};
    if (m_profile.kind == DocumentKind::saleOrder)
        m_filters.searchText = search;
    loadData();
}

QCoro::Task<std::optional<std::optional<QString>>> DocumentListController::deleteDocument(QString id)
{
    QPointer<DocumentListController> self(this);
    std::optional<std::optional<QString>> out;
    if (m_sale) {
        const auto deleted = co_await m_sale->deleteSaleOrder(id);
        if (deleted)
            out = deleted->orderNo;
    } else {
        const auto deleted = co_await m_purchase->deletePurchaseOrder(id);
        if (deleted)
            out = deleted->orderNo;
    }
    // The holder reloads its first page without the firm, warehouse and day filters; show the
    // page the bar describes again.
    if (self && out)
        self->loadData();
    co_return out;
}

QCoro::Task<void> DocumentListController::updateQuotationStatus(QString id, DocumentStatus status)
{
    if (m_sale)
        co_await m_sale->updateQuotationStatus(id, status);
}
