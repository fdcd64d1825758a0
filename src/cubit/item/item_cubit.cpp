/*
 * Keeps a paged item list in memory, merges live database deliveries into it after a short pause,
 * and answers one-off lookups for order lines and batches. loadInitialItems stores the search,
 * category, sort order and company that filter() turns into the query, starts the watch and hands
 * over to loadMoreItems, which appends one page. Paging and live merging both change m_rows and
 * publish the whole list, so the next page's offset follows the rows held. Without m_companyId,
 * set by the first load, paging does nothing.
 */
#include "cubit/item/item_cubit.h"
#include "cubit/holder_support.h"
#include "utils/search_text.h"

#include "repositories/batch_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <stdexcept>

using holder_support::errorText;

ItemCubit::ItemCubit(Stores stores)
    : Cubit<ItemState>(ItemInitial{})
    , m_stores(std::move(stores))
{
    // Each delivery restarts the single-shot timer, so a burst is merged once: deliveries at 0 and
    // 200 ms give one merge at about 500 ms.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(300);
    // Rows written or changed while the list is shown: changed ones in place, new ones at the end.
    QObject::connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (isClosed() || !m_pending)
            return;
        const auto rows = std::move(*m_pending);
        // Emptied before the merge, so a delivery is applied at most once.
        m_pending.reset();
        bool added = false;
        for (const auto& row : rows) {
            // Matching is by item id. A held row that is missing from the delivery stays, since
            // the merge replaces or appends but does not remove.
            auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const ItemWithRelational& r) { return r.item.id == row.item.id; });
            if (it != m_rows.end()) {
                *it = row;
            } else {
                m_rows.push_back(row);
                added = true;
            }
        }
        // New rows change the count the pager shows ("Showing 1-10 of N"): counted again.
        if (added && m_companyId) {
            try {
                m_total = m_stores.items->getTotalItemsCount(filter());
            } catch (const std::exception& e) {
                // A failed count keeps the previous total, and the merged rows are still
                // published.
                loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit count error:") + errorText(e));
            }
        }
        // The total may not fall below the rows on show: 12 rows with a counted 11 publish 12.
        m_total = std::max(m_total, int(m_rows.size()));
        emitState(PaginatedItemsLoaded{m_rows, m_hasMore, m_total});
    });
}

void ItemCubit::close()
{
    // The watch callback and the timer both work on this object, so they are stopped before the
    // base class closes.
    m_subscription.cancel();
    m_debounce.stop();
    CubitBase::close();
}

void ItemCubit::reset()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit reset"));
    m_subscription.cancel();
    m_pageLoading = false;
    m_search.clear();
    m_category.reset();
    m_rows.clear();
    // Paging still stays off after a reset, because loadMoreItems also needs m_companyId, which is
    // cleared below. The sort order is kept.
    m_hasMore = true;
    m_total = 0;
    m_companyId.reset();
    emitState(ItemInitial{});
}

ItemListFilter ItemCubit::filter() const
{
    ItemListFilter f;
    // The callers here have checked m_companyId first, so the empty fallback is not what they
    // query with.
    f.companyId = m_companyId.value_or(QString());
    f.categoryId = m_category;
    f.search = m_search;
    f.sortBy = m_sortBy;
    f.ascending = m_ascending;
    return f;
}

QCoro::Task<void> ItemCubit::loadInitialItems(QString search, std::optional<QString> categoryId, ItemSortColumn sortBy, bool ascending)
{
    // Held until the coroutine ends, including the first page; a reload asked for meanwhile is
    // dropped, not queued.
    BusyScope first(m_firstPage);
    if (!first)
        co_return;
    m_search = SearchText::fromInput(search).trimmed();
    m_category = categoryId && !categoryId->isEmpty() ? categoryId : std::nullopt;
    m_sortBy = sortBy;
    m_ascending = ascending;
    m_companyId = SessionManager::getCompanyId();
    if (!m_companyId || m_companyId->isEmpty()) {
        m_companyId.reset();
        emitState(PaginatedItemsError{QStringLiteral("No company ID in session"), {}, 0});
        co_return;
    }
    m_rows.clear();
    m_hasMore = true;
    try {
        // Counted after the filter fields above are set, because filter() reads them.
        m_total = m_stores.items->getTotalItemsCount(filter());
    } catch (const std::exception&) {
        m_total = 0;
    }
    emitState(PaginatedItemsLoading{{}, m_total});
    // The old watch follows the previous filter, so it ends before the new one starts.
    m_subscription.cancel();
    try {
        m_subscription = m_stores.items->watchRecentItems(filter(), [this](const std::vector<ItemWithRelational>& rows) {
            if (isClosed())
                return;
            // A newer delivery replaces a waiting one whole; the two are not joined.
            m_pending = rows;
            m_debounce.start();
        });
    } catch (const std::exception& e) {
        // Without a watch the list still loads, just without live refresh.
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit live refresh error:") + errorText(e));
    }
    // loadMoreItems returns at once while this flag is set, which would leave the list in its
    // loading state.
    m_pageLoading = false;
    co_await loadMoreItems();
}

QCoro::Task<void> ItemCubit::setSearchQuery(QString text)
{
    co_await loadInitialItems(text, std::nullopt, m_sortBy, m_ascending);
}

QCoro::Task<void> ItemCubit::applyFilters(bool ascending, QString categoryId, ItemSortColumn sortBy)
{
    // The category is named before the await: g++ 12 destroys a conditional's temporary in an
    // awaited call twice.
    std::optional<QString> category;
    if (!categoryId.isEmpty())
        category = categoryId;
    QCoro::Task<void> load = loadInitialItems(m_search, std::move(category), sortBy, ascending);
    co_await std::move(load);
}

QCoro::Task<void> ItemCubit::setCategoryFilter(QString categoryId)
{
    std::optional<QString> category;
    if (!categoryId.isEmpty())
        category = categoryId;
    QCoro::Task<void> load = loadInitialItems(QString(), std::move(category), m_sortBy, m_ascending);
    co_await std::move(load);
}

QCoro::Task<void> ItemCubit::loadItemsUpToIndex(int index)
{
    while (int(m_rows.size()) < index && m_hasMore && !m_pageLoading && m_companyId) {
        const size_t before = m_rows.size();
        co_await loadMoreItems();
        // A failed page leaves both the rows and m_hasMore unchanged, so without this check the
        // loop would not end.
        if (m_rows.size() == before)
            break;
    }
}

QCoro::Task<void> ItemCubit::loadMoreItems()
{
    if (m_pageLoading || !m_hasMore || !m_companyId)
        co_return;
    m_pageLoading = true;
    try {
        const auto page = m_stores.items->fetchItemsWithCategoryPaginated(filter(), kPageSize, int(m_rows.size()));
        // The live merge may already have appended a row that this page also contains; skipping
        // known ids keeps each item listed once.
        for (const auto& row : page)
            if (std::none_of(m_rows.begin(), m_rows.end(), [&](const ItemWithRelational& r) { return r.item.id == row.item.id; }))
                m_rows.push_back(row);
        // A short page or a reached total ends paging. With 20 items the second page is full, but
        // 20 < 20 is false, so no empty third page is fetched.
        m_hasMore = int(page.size()) == kPageSize && int(m_rows.size()) < m_total;
        m_pageLoading = false;
        emitState(PaginatedItemsLoaded{m_rows, m_hasMore, m_total});
    } catch (const std::exception& e) {
        // Cleared before publishing, so a listener can ask again; the offset is unchanged and the
        // same page is retried.
        m_pageLoading = false;
        emitState(PaginatedItemsError{errorText(e), m_rows, m_total});
    }
}

QCoro::Task<std::vector<ItemWithAvailableQuantity>> ItemCubit::fetchItemsForOrderItemTable(int limit, std::optional<QString> warehouseId,
                                                                                           std::vector<QString> itemIds, int offset,
                                                                                           std::optional<QString> searchQuery)
{
    // The list's company comes first; the session's serves callers that use this before any list
    // was loaded.
    const auto company = m_companyId ? m_companyId : SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit fetchItemsForOrderItemTable error: No company ID in session"));
        co_return {};
    }
    try {
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit fetchItemsForOrderItemTable"));
        co_return m_stores.items->fetchItemsWithAvailableQtyByWarehouse(*company, limit, offset, searchQuery,
                                                                                warehouseId.value_or(QString()), itemIds);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit fetchItemsForOrderItemTable error:") + errorText(e));
        co_return {};
    }
}

db::WatchSubscription ItemCubit::fetchItemsByCategory(const QString& categoryId, std::function<void(qint64)> onCount)
{
    // The subscription goes to the caller and is not kept here, so close() and reset() do not end
    // it.
    return m_stores.items->itemCountBasedOnCategory(categoryId, std::move(onCount));
}

QCoro::Task<std::vector<BatchModel>> ItemCubit::getBatchesForItem(QString itemId, std::optional<QString> warehouseId)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] Fetching batches for item: %1, warehouse: %2").arg(itemId, warehouseId.value_or(QString())));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        loggerDavuveZaz().error(QStringLiteral("[Item] Company ID not found"));
        co_return {};
    }
    try {
        std::vector<BatchModel> out;
        for (auto& b : m_stores.batches->getByItemId(itemId)) {
            // A batch without a warehouse passes for any warehouse asked for.
            if (warehouseId && !warehouseId->isEmpty() && b.warehouseId && *b.warehouseId != *warehouseId)
                continue;
            if (b.companyId != *company)
                continue;
            out.push_back(std::move(b));
        }
        // Taken once, so a missing creation time compares as the same moment throughout the sort.
        const QDateTime now = QDateTime::currentDateTime();
        // Larger quantity first, then dated before undated, earlier expiry, newer creation.
        // Quantities 5 (undated), 8 and 5 (expiring in June) come out as 8, 5 (June), 5 (undated).
        std::stable_sort(out.begin(), out.end(), [&](const BatchModel& a, const BatchModel& b) {
            if (a.quantity != b.quantity)
                return a.quantity > b.quantity;
            if (a.expiryDate.has_value() != b.expiryDate.has_value())
                return a.expiryDate.has_value();
            if (a.expiryDate)
                return *a.expiryDate < *b.expiryDate;
            return a.createdAt.value_or(now) > b.createdAt.value_or(now);
        });
        loggerDavuveZaz().info(QStringLiteral("[Item] Found %1 batches for item: %2").arg(out.size()).arg(itemId));
        co_return out;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] Error fetching batches for item %1: %2").arg(itemId, errorText(e)));
        co_return {};
    }
}
