#pragma once

// The definitions of DocumentCubit's paged lists and reads; included by the one file of each side
// that instantiates it.

#include "cubit/document/document_cubit.h"
#include "repositories/item_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "services/documents/document_ledger.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QHash>
#include <QSet>

#include <algorithm>

template <typename Side>
DocumentCubit<Side>::DocumentCubit(typename Side::States::State initial, DocumentHolderStores stores, QObject* parent)
    : Cubit<typename Side::States::State>(std::move(initial), parent)
    , m_stores(std::move(stores))
    , m_store(m_stores.documents.*Side::store)
    , m_items(m_stores.documents.items, QString::fromLatin1(Side::logTag))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(300);
    QObject::connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (this->isClosed() || !m_changed)
            return;
        m_changed = false;
        if (m_replaceShownPage) {
            rereadShownPage();
            return;
        }
        if (!m_readRecent)
            return;
        try {
            // As many of the newest rows as the list holds, at least a page: a bill deleted
            // elsewhere leaves the list even from a page appended below the first.
            const auto* shown = std::get_if<ListLoaded>(&this->state());
            const int held = shown ? static_cast<int>(shown->rows.size()) : 0;
            const int asked = std::max(m_recentLimit, held);
            mergeRecent(m_readRecent(asked), asked);
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QString::fromLatin1(Side::logTag) + QStringLiteral(" Auto-refresh stream error: ") + QString::fromUtf8(e.what()));
        }
    });
}

template <typename Side>
void DocumentCubit<Side>::close()
{
    m_subscription.cancel();
    m_readRecent = {};
    m_debounce.stop();
    m_changed = false;
    if (Side::clearsItemsOnClose)
        m_items.clear();
    CubitBase::close();
}

template <typename Side>
QCoro::Task<void> DocumentCubit<Side>::loadList(int page, int pageSize, std::optional<QString> searchText, std::optional<qint64> status,
                                                DocumentType type, bool appendToExisting, std::optional<QString> companyFilter,
                                                std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                                std::optional<QString> warehouseFilter)
{
    if (page == 0)
        emitState(typename Side::States::ListLoading{});
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(typename Side::States::Failure{QStringLiteral("No company ID in session")});
            co_return;
        }
        ListFilter filter;
        filter.companyId = *companyId;
        filter.companyFilter = companyFilter;
        filter.warehouseFilter = warehouseFilter;
        filter.fromDate = fromDate;
        filter.toDate = toDate;
        filter.searchText = searchText;
        filter.status = status;
        filter.type = type;
        auto fetched = m_store->getPaginatedWithDetails(filter, page, pageSize);
        const auto* shown = std::get_if<ListLoaded>(&this->state());
        const bool counted = page > 0 && shown && m_countFresh && m_shownFilter && *m_shownFilter == filter;
        const qint64 count = counted ? shown->totalCount : m_store->getTotalCount(filter);
        std::vector<ListItem> rows;
        if (page > 0 && appendToExisting && shown) {
            rows = shown->rows;
            rows.insert(rows.end(), fetched.begin(), fetched.end());
        } else {
            rows = std::move(fetched);
        }
        Side::logPage(page, rows.size(), count);
        emitState(ListLoaded{std::move(rows), count, page, pageSize, searchText, status, type});
        m_shownFilter = filter;
        m_countFresh = true;
        m_shownPage = page;
        m_shownPageSize = pageSize;
        if (page == 0)
            subscribeAutoRefresh(filter, pageSize);
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::listFailed), e);
    }
}

template <typename Side>
QCoro::Task<void> DocumentCubit<Side>::reloadList()
{
    const auto* shown = std::get_if<ListLoaded>(&this->state());
    if (!shown)
        co_return;
    const ListLoaded s = *shown;
    co_await loadList(0, s.pageSize, s.searchText, s.status, s.type, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

template <typename Side>
void DocumentCubit<Side>::subscribeAutoRefresh(const ListFilter& filter, int pageSize)
{
    m_subscription.cancel();
    m_readRecent = {};
    m_recentLimit = pageSize;
    if (this->isClosed())
        return;
    // The rows are read when the pause after the last change ends: the change's own turn (a
    // save, a deletion) does not run the list's query, and a burst of changes reads it once.
    auto watched = ((*m_store).*Side::watchRecent)(filter, [this] {
        if (this->isClosed())
            return;
        m_changed = true;
        m_countFresh = false;
        m_debounce.start();
    });
    m_subscription = std::move(watched.subscription);
    m_readRecent = std::move(watched.read);
}

template <typename Side>
void DocumentCubit<Side>::mergeRecent(const std::vector<ListItem>& recent, int asked)
{
    const auto* shown = std::get_if<ListLoaded>(&this->state());
    if (!shown)
        return;
    ListLoaded next = *shown;
    QHash<QString, std::size_t> index;
    for (std::size_t i = 0; i < next.rows.size(); ++i)
        if (const auto& id = Side::rowId(next.rows[i]))
            index.insert(*id, i);
    std::vector<ListItem> added;
    QSet<QString> fresh;
    for (const auto& row : recent) {
        const auto& id = Side::rowId(row);
        if (!id)
            continue;
        fresh.insert(*id);
        if (const auto it = index.find(*id); it != index.end())
            next.rows[*it] = row;
        else
            added.push_back(row);
    }
    // A shown row the newest rows should hold and do not is gone (deleted elsewhere, or no longer
    // matching): any such row when fewer rows came than were asked for, else one whose key is
    // newer than the oldest of theirs (keys never fall, so a live one would be among them). A row
    // that merely slid below them stays, and so does one of the oldest's key (the keys are whole
    // seconds: it may have slid below among rows of the same second) until the list is read again.
    const bool whole = recent.size() < static_cast<std::size_t>(asked);
    const QDateTime* oldest = recent.empty() ? nullptr : &Side::listKey(recent.back());
    const auto gone = std::remove_if(next.rows.begin(), next.rows.end(), [&](const ListItem& row) {
        const auto& id = Side::rowId(row);
        if (!id || fresh.contains(*id))
            return false;
        return whole || (oldest && Side::listKey(row) > *oldest);
    });
    const auto dropped = static_cast<qint64>(std::distance(gone, next.rows.end()));
    next.rows.erase(gone, next.rows.end());
    next.totalCount = std::max<qint64>(0, next.totalCount - dropped) + static_cast<qint64>(added.size());
    added.insert(added.end(), next.rows.begin(), next.rows.end());
    next.rows = std::move(added);
    emitState(std::move(next));
}

template <typename Side>
void DocumentCubit<Side>::rereadShownPage()
{
    const auto* shown = std::get_if<ListLoaded>(&this->state());
    if (!shown || !m_shownFilter)
        return;
    try {
        ListLoaded next = *shown;
        next.rows = m_store->getPaginatedWithDetails(*m_shownFilter, m_shownPage, m_shownPageSize);
        next.totalCount = m_store->getTotalCount(*m_shownFilter);
        m_countFresh = true;
        emitState(std::move(next));
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::listFailed), e);
    }
}

template <typename Side>
std::optional<typename Side::Model> DocumentCubit<Side>::documentById(const QString& id)
{
    try {
        return m_store->getById(id);
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::readFailed), e);
        return std::nullopt;
    }
}

template <typename Side>
std::optional<std::vector<typename Side::Line>> DocumentCubit<Side>::documentLines(const QString& id)
{
    try {
        return (lineStore().*Side::storedLines)(id);
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::linesFailed), e);
        return std::nullopt;
    }
}

template <typename Side>
std::optional<std::vector<TransactionPaymentModel>> DocumentCubit<Side>::documentPayments(const QString& id)
{
    try {
        return ((*m_stores.documents.payments).*Side::paymentsOf)(id, true, false);
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::paymentsFailed), e);
        return std::nullopt;
    }
}

template <typename Side>
std::optional<OrderedJson> DocumentCubit<Side>::documentLinks(const QString& id)
{
    try {
        if (!m_store->getById(id))
            return std::nullopt;
        const auto txn = ((*m_stores.documents.transactions).*Side::ledgerOf)(id);
        if (!txn || !txn->id)
            return std::nullopt;
        return DocumentLedger::linkMaps(m_stores.documents, *txn->id);
    } catch (const std::exception& e) {
        fail(QString::fromLatin1(Side::Log::linksFailed), e);
        return std::nullopt;
    }
}
