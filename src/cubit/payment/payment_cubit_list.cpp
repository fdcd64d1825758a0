// The payment list: its pages, totals and live refresh.
#include "cubit/payment/payment_cubit.h"

#include <memory>

#include "cubit/holder_support.h"

#include "sync/record_sync_payloads.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "services/activity_logger.h"
#include "services/money/payment_status.h"
#include "services/money/money_handoffs.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

using holder_support::errorText;

std::vector<QString> idsOf(const std::vector<TransactionModel>& rows)
{
    std::vector<QString> ids;
    ids.reserve(rows.size());
    for (const auto& r : rows)
        if (r.id)
            ids.push_back(*r.id);
    return ids;
}

} // namespace

std::vector<QString> PaymentCubit::paymentTypeIds(int filter)
{
    std::vector<QString> ids;
    auto add = [&](PaymentDirection direction) {
        if (const auto type = m_types->getTransactionType(code(direction), QStringLiteral("payment")); type && type->id)
            ids.push_back(*type->id);
    };
    const qint64 chosen = filter;
    if (chosen == PaymentDirection::paymentIn || chosen == PaymentDirection::paymentOut) {
        add(codeOf<PaymentDirection>(chosen));
    } else {
        add(PaymentDirection::paymentIn);
        add(PaymentDirection::paymentOut);
    }
    return ids;
}

PaymentListLoaded PaymentCubit::listState(double total, qint64 count)
{
    const auto ids = idsOf(m_loaded);
    PaymentListLoaded s;
    s.payments = m_loaded;
    s.totalAmount = total;
    s.totalCount = count;
    s.hasMore = m_hasMore;
    if (!ids.empty()) {
        s.paymentModes = m_lines->getPaymentTypesByTransactionIds(ids);
        s.pendingCheques = m_lines->getPendingChequeTransactionIds(ids);
        s.bouncedCheques = m_lines->getBouncedChequeTransactionIds(ids);
    }
    return s;
}

QCoro::Task<void> PaymentCubit::loadPayments(int paymentTypeFilter, std::optional<QDateTime> endDate, int page,
                                             std::optional<QString> searchText, std::optional<QDateTime> startDate, bool append)
{
    m_page = page;
    m_typeFilter = paymentTypeFilter;
    m_search = searchText;
    m_startDate = startDate;
    m_endDate = endDate;
    if (m_loaded.empty())
        emitState(PaymentLoading{}, true);
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty()) {
            emitState(PaymentError{QStringLiteral("No company ID found")}, true);
            co_return;
        }
        auto typeIds = paymentTypeIds(paymentTypeFilter);
        if (typeIds.empty()) {
            emitState(PaymentError{QStringLiteral("No payment transaction types found")}, true);
            co_return;
        }
        m_typeIds = typeIds;
        m_companyId = company;
        const PaymentListFilter filter{company, searchText, startDate, endDate, typeIds};
        auto rows = m_transactions->getPaymentsPaginated(filter, page + 1);
        if (append)
            m_loaded.insert(m_loaded.end(), rows.begin(), rows.end());
        else
            m_loaded = std::move(rows);
        const PaymentListFigures figures = figuresOf(filter, page > 0 || append);
        m_hasMore = qint64(page) * kPageSize + kPageSize < figures.count;
        emitState(listState(figures.total, figures.count), true);
        if (page == 0)
            startLiveRefresh();
    } catch (const std::exception& e) {
        loggerDavuveZaz().debug(QStringLiteral("Error Payment:") + errorText(e));
        emitState(PaymentError{QStringLiteral("Failed to load payments: ") + errorText(e)}, true);
    }
    co_return;
}

PaymentListFigures PaymentCubit::figuresOf(const PaymentListFilter& filter, bool mayKeep)
{
    if (mayKeep && m_figures && m_figures->first == filter)
        return m_figures->second;
    const PaymentListFigures figures = m_transactions->getPaymentsFigures(filter);
    m_figures.emplace(filter, figures);
    return figures;
}

void PaymentCubit::startLiveRefresh()
{
    m_subscription.cancel();
    if (m_typeIds.empty())
        return;
    const PaymentListFilter filter{m_companyId, m_search, m_startDate, m_endDate, m_typeIds};
    try {
        // The watch's first delivery comes as it starts, of what was just read: no change.
        auto starting = std::make_shared<bool>(true);
        m_subscription = m_transactions->watchRecentPayments(filter, [this, starting](const std::vector<TransactionModel>& rows) {
            if (isClosed())
                return;
            m_pendingRecent = rows;
            if (!*starting)
                m_figures.reset();
            m_debounce.start();
        });
        *starting = false;
    } catch (const std::exception& e) {
        loggerDavuveZaz().debug(QStringLiteral("[Payment] Auto-refresh stream error: ") + errorText(e));
    }
}

void PaymentCubit::mergePending()
{
    auto pending = std::move(*m_pendingRecent);
    m_pendingRecent.reset();
    if (isClosed() || !std::holds_alternative<PaymentListLoaded>(state()))
        return;
    try {
        std::unordered_map<QString, size_t> index;
        for (size_t i = 0; i < m_loaded.size(); ++i)
            if (m_loaded[i].id)
                index.emplace(*m_loaded[i].id, i);
        std::vector<TransactionModel> fresh;
        for (auto& row : pending) {
            const auto it = row.id ? index.find(*row.id) : index.end();
            if (it != index.end())
                m_loaded[it->second] = row;
            else
                fresh.push_back(row);
        }
        m_loaded.insert(m_loaded.begin(), fresh.begin(), fresh.end());
        const PaymentListFilter filter{m_companyId, m_search, m_startDate, m_endDate, m_typeIds};
        // Read again after a change; the watch's first delivery changed nothing.
        const PaymentListFigures figures = figuresOf(filter, true);
        emitState(listState(figures.total, figures.count), true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().debug(QStringLiteral("[Payment] Auto-refresh stream error: ") + errorText(e));
    }
}
