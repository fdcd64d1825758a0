/*
 * Reads purchases for the list and for lookups of a single document. A paged load publishes a
 * PurchaseListLoaded state and then remembers its filter, page and page size, which
 * rereadShownPage uses to run the same query again. Loading page 0 also starts a watch on recent
 * purchases: its callback parks the rows in m_pendingRecent and starts m_debounce, and mergeRecent
 * folds recent rows into the list on show. The lookups report a failed read through fail() and
 * return nullopt, so a caller can't tell it from the result alone.
 */
#include "cubit/purchase/purchase_cubit.h"

#include "db/repositories/purchase_item_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "service_locator.h"
#include "services/documents/document_ledger.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <QHash>

QCoro::Task<void> PurchaseCubit::loadPaginatedPurchases(int page, int pageSize, std::optional<QString> searchText, qint64 type,
                                                        bool appendToExisting, std::optional<QString> companyFilter,
                                                        std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                                        std::optional<QString> warehouseFilter, std::optional<qint64> status)
{
    // A later page must not emit the loading state: it would replace the PurchaseListLoaded whose
    // rows are appended to below.
    if (page == 0)
        emitState(PurchaseListLoading{});
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(PurchaseFailure{QStringLiteral("No company ID in session")});
            co_return;
        }
        PurchaseListFilter filter;
        filter.companyId = *companyId;
        filter.companyFilter = companyFilter;
        filter.warehouseFilter = warehouseFilter;
        filter.fromDate = fromDate;
        filter.toDate = toDate;
        filter.searchText = searchText;
        filter.status = status;
        filter.type = type;
        auto fetched = m_store->getPaginatedWithDetails(filter, page, pageSize);
        // The count takes the filter but no page, so totalCount covers the whole result while rows
        // holds only the loaded part.
        const qint64 count = m_store->getTotalCount(filter);
        std::vector<PurchaseOrderListItem> rows;
        const auto* shown = std::get_if<PurchaseListLoaded>(&state());
        // Appending needs a list on show; otherwise a later page is published with just its own
        // rows. With 20 rows shown and 20 fetched, the new state holds 40.
        if (page > 0 && appendToExisting && shown) {
            rows = shown->rows;
            rows.insert(rows.end(), fetched.begin(), fetched.end());
        } else {
            rows = std::move(fetched);
        }
        loggerDavuveZaz().info(QStringLiteral("[Purchase] Loaded paginated purchases: page=%1, total=%2, totalCount=%3")
                                   .arg(page).arg(rows.size()).arg(count));
        emitState(PurchaseListLoaded{std::move(rows), count, page, pageSize, searchText, status, type});
        m_shownFilter = filter;
        m_shownPage = page;
        m_shownPageSize = pageSize;
        // Page 0 replaces the watch so that it follows the newest filter; later pages leave the
        // running one as it is.
        if (page == 0)
            subscribeAutoRefresh(filter, pageSize);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to load paginated purchases: "), e);
    }
}

void PurchaseCubit::subscribeAutoRefresh(const PurchaseListFilter& filter, int pageSize)
{
    // Cancelled before the closed check, so a closed cubit is left without a watch on the earlier
    // filter.
    m_subscription.cancel();
    if (isClosed())
        return;
    m_subscription = m_store->watchRecentPurchases(
        filter, pageSize,
        [this](const std::vector<PurchaseOrderListItem>& rows) {
            if (isClosed())
                return;
            // A newer delivery overwrites one still waiting here; deliveries are not queued up.
            m_pendingRecent = rows;
            m_debounce.start();
        },
        [](const QString& error) { loggerDavuveZaz().error(QStringLiteral("[Purchase] Auto-refresh stream error: ") + error); });
}

void PurchaseCubit::mergeRecent(const std::vector<PurchaseOrderListItem>& recent)
{
    const auto* shown = std::get_if<PurchaseListLoaded>(&state());
    if (!shown)
        return;
    PurchaseListLoaded next = *shown;
    QHash<QString, std::size_t> index;
    for (std::size_t i = 0; i < next.rows.size(); ++i)
        if (next.rows[i].purchase.id)
            index.insert(*next.rows[i].purchase.id, i);
    // Known ids are replaced in place and keep their position, unknown ones go in front in their
    // incoming order. Shown [A, B] merged with recent [C, B2], where B2 has the id of B, gives [C,
    // A, B2], and totalCount rises by 1.
    std::vector<PurchaseOrderListItem> added;
    for (const auto& row : recent) {
        if (!row.purchase.id)
            continue;
        if (const auto it = index.find(*row.purchase.id); it != index.end())
            next.rows[*it] = row;
        else
            added.push_back(row);
    }
    // Counted before the old rows are joined on; afterwards added.size() would include them too.
    next.totalCount += static_cast<qint64>(added.size());
    added.insert(added.end(), next.rows.begin(), next.rows.end());
    next.rows = std::move(added);
    emitState(std::move(next));
}

void PurchaseCubit::rereadShownPage()
{
    const auto* shown = std::get_if<PurchaseListLoaded>(&state());
    // There is nothing to reread until a page load has stored its filter and its list is still the
    // current state.
    if (!shown || !m_shownFilter)
        return;
    try {
        PurchaseListLoaded next = *shown;
        next.rows = m_store->getPaginatedWithDetails(*m_shownFilter, m_shownPage, m_shownPageSize);
        next.totalCount = m_store->getTotalCount(*m_shownFilter);
        emitState(std::move(next));
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to load paginated purchases: "), e);
    }
}

std::optional<PurchaseModel> PurchaseCubit::getPurchaseById(const QString& id)
{
    try {
        return m_store->getById(id);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to get purchase order by ID: "), e);
        return std::nullopt;
    }
}

std::optional<std::vector<PurchaseItemModel>> PurchaseCubit::getPurchaseItems(const QString& purchaseId)
{
    try {
        return getIt().get<PurchaseItemRepository>()->getByPurchaseId(purchaseId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to get purchase order items by purchase ID: "), e);
        return std::nullopt;
    }
}

std::optional<std::vector<TransactionPaymentModel>> PurchaseCubit::getPurchasePayments(const QString& purchaseId)
{
    try {
        return getIt().get<TransactionPaymentRepository>()->getByPurchaseId(purchaseId, true);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to get purchase order payments by purchase ID: "), e);
        return std::nullopt;
    }
}

std::optional<OrderedJson> PurchaseCubit::getLinkedPurchasePaymentTran(const QString& purchaseId)
{
    try {
        // An unknown purchase, a purchase without a transaction and a transaction without an id
        // all end in nullopt, without a failure being reported.
        if (!m_store->getById(purchaseId))
            return std::nullopt;
        const auto txn = getIt().get<TransactionRepository>()->getByPurchaseId(purchaseId);
        if (!txn || !txn->id)
            return std::nullopt;
        return DocumentLedger::linkMaps(*txn->id);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to get linked purchase payment transaction outer: "), e);
        return std::nullopt;
    }
}

