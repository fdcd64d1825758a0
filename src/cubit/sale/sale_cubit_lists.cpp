#include "cubit/sale/sale_cubit.h"

#include "repositories/sale_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

void SaleSide::logPage(int page, std::size_t rows, qint64 count)
{
    loggerDavuveZaz().debug(QStringLiteral("Total count: %1, page: %2, all: %3").arg(count).arg(page).arg(rows));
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

std::optional<SaleModel> SaleCubit::storedSale(const QString& id) const
{
    return m_store->getById(id);
}

std::vector<SaleModel> SaleCubit::salesOfPartyBetween(const QString& companyId, const QString& partyId, const QDateTime& from,
                                                      const QDateTime& to) const
{
    return m_store->getSalesByPartyAndDateRange(companyId, partyId, from, to);
}
