#include "cubit/sale/sale_cubit.h"

#include "db/repositories/sale_item_repository.h"
#include "db/repositories/sale_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "service_locator.h"
#include "services/documents/document_ledger.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <QHash>

QCoro::Task<void> SaleCubit::loadPaginatedSales(int page, int pageSize, std::optional<QString> searchText, std::optional<qint64> status,
                                                qint64 type, bool appendToExisting, std::optional<QString> companyFilter,
                                                std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                                std::optional<QString> warehouseFilter)
{
    if (page == 0)
        emitState(SaleListLoading{});
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(SaleFailure{QStringLiteral("No company ID in session")});
            co_return;
        }
        SaleListFilter filter;
        filter.companyId = *companyId;
        filter.companyFilter = companyFilter;
        filter.warehouseFilter = warehouseFilter;
        filter.fromDate = fromDate;
        filter.toDate = toDate;
        filter.searchText = searchText;
        filter.status = status;
        filter.type = type;
        auto fetched = m_store->getPaginatedWithDetails(filter, page, pageSize);
        const qint64 count = m_store->getTotalCount(filter);
        std::vector<SaleOrderListItem> rows;
        const auto* shown = std::get_if<SaleListLoaded>(&state());
        if (page > 0 && appendToExisting && shown) {
            rows = shown->rows;
            rows.insert(rows.end(), fetched.begin(), fetched.end());
        } else {
            rows = std::move(fetched);
        }
        loggerDavuveZaz().debug(QStringLiteral("Total count: %1, page: %2, all: %3").arg(count).arg(page).arg(rows.size()));
        emitState(SaleListLoaded{std::move(rows), count, page, pageSize, searchText, status, type});
        m_shownFilter = filter;
        m_shownPage = page;
        m_shownPageSize = pageSize;
        if (page == 0)
            subscribeAutoRefresh(filter, pageSize);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error loading paginated sales: "), e);
    }
}

void SaleCubit::subscribeAutoRefresh(const SaleListFilter& filter, int pageSize)
{
    m_subscription.cancel();
    if (isClosed())
        return;
    m_subscription = m_store->watchRecentSales(
        filter, pageSize,
        [this](const std::vector<SaleOrderListItem>& rows) {
            if (isClosed())
                return;
            m_pendingRecent = rows;
            m_debounce.start();
        },
        [](const QString& error) { loggerDavuveZaz().error(QStringLiteral("[Sale] Auto-refresh stream error: ") + error); });
}

void SaleCubit::mergeRecent(const std::vector<SaleOrderListItem>& recent)
{
    const auto* shown = std::get_if<SaleListLoaded>(&state());
    if (!shown)
        return;
    SaleListLoaded next = *shown;
    QHash<QString, std::size_t> index;
    for (std::size_t i = 0; i < next.rows.size(); ++i)
        if (next.rows[i].sale.id)
            index.insert(*next.rows[i].sale.id, i);
    std::vector<SaleOrderListItem> added;
    for (const auto& row : recent) {
        if (!row.sale.id)
            continue;
        if (const auto it = index.find(*row.sale.id); it != index.end())
            next.rows[*it] = row;
        else
            added.push_back(row);
    }
    next.totalCount += static_cast<qint64>(added.size());
    added.insert(added.end(), next.rows.begin(), next.rows.end());
    next.rows = std::move(added);
    emitState(std::move(next));
}

void SaleCubit::rereadShownPage()
{
    const auto* shown = std::get_if<SaleListLoaded>(&state());
    if (!shown || !m_shownFilter)
        return;
    try {
        SaleListLoaded next = *shown;
        next.rows = m_store->getPaginatedWithDetails(*m_shownFilter, m_shownPage, m_shownPageSize);
        next.totalCount = m_store->getTotalCount(*m_shownFilter);
        emitState(std::move(next));
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error loading paginated sales: "), e);
    }
}

QCoro::Task<void> SaleCubit::refreshSales(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate)
{
    const auto* shown = std::get_if<SaleListLoaded>(&state());
    if (!shown)
        co_return;
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(SaleFailure{QStringLiteral("No company ID in session")});
            co_return;
        }
        SaleListLoaded next = *shown;
        SaleListFilter filter;
        filter.companyId = *companyId;
        filter.fromDate = fromDate;
        filter.toDate = toDate;
        filter.searchText = next.searchText;
        filter.status = next.status;
        filter.type = next.type;
        next.totalCount = m_store->getTotalCount(filter);
        if (!next.rows.empty())
            next.rows = m_store->getPaginatedWithDetails(filter, 0, static_cast<int>(next.rows.size()));
        emitState(std::move(next));
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error refreshing sales: "), e);
    }
}

QCoro::Task<void> SaleCubit::reloadList()
{
    const auto* shown = std::get_if<SaleListLoaded>(&state());
    if (!shown)
        co_return;
    const SaleListLoaded s = *shown;
    co_await loadPaginatedSales(0, s.pageSize, s.searchText, s.status, s.type);
}

std::optional<SaleModel> SaleCubit::getSaleById(const QString& id)
{
    try {
        return m_store->getById(id);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error getting sale by ID: "), e);
        return std::nullopt;
    }
}

std::optional<std::vector<SaleItemModel>> SaleCubit::getSaleItems(const QString& saleId)
{
    try {
        return getIt().get<SaleItemRepository>()->getBySaleId(saleId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error getting sale items by sale ID: "), e);
        return std::nullopt;
    }
}

std::optional<std::vector<TransactionPaymentModel>> SaleCubit::getSalePayments(const QString& saleId)
{
    try {
        return getIt().get<TransactionPaymentRepository>()->getBySaleId(saleId, true);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error getting sale payments by sale ID: "), e);
        return std::nullopt;
    }
}

std::optional<OrderedJson> SaleCubit::getLinkedSalePaymentTran(const QString& saleId)
{
    try {
        if (!m_store->getById(saleId))
            return std::nullopt;
        const auto txn = getIt().get<TransactionRepository>()->getBySaleId(saleId);
        if (!txn || !txn->id)
            return std::nullopt;
        return DocumentLedger::linkMaps(*txn->id);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error getting linked sale payments outer: "), e);
        return std::nullopt;
    }
}

