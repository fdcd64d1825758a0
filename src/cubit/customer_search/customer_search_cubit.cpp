/*
 * Loads a company's customers, then publishes the list to show for each typed text. A load moves
 * the state from Loading to Loaded or Error. A search works only from Loaded and replaces just the
 * filtered list and the query, so the full list and the default customer stay as the load left
 * them.
 */
#include "cubit/customer_search/customer_search_cubit.h"

#include "repositories/party_repository.h"
#include "repositories/party_repository_pos_extension.h"
#include "models/stored_codes.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

namespace {

// The flag and the name count equally, so list order decides: an unflagged "Walking Tours" ahead
// of a flagged "Counter" is the one returned.
std::optional<PartyModel> defaultOf(const std::vector<PartyModel>& customers)
{
    for (const auto& c : customers)
        if (c.walkingCustomer.value_or(false) || c.name.toLower().contains(QStringLiteral("walking")))
            return c;
    // Checked before front(), which is undefined on an empty vector.
    if (customers.empty())
        return std::nullopt;
    return customers.front();
}

std::vector<PartyModel> aloneOrEmpty(const std::optional<PartyModel>& c)
{
    if (!c)
        return {};
    return {*c};
}

} // namespace

CustomerSearchLoaded CustomerSearchLoaded::copyWith(std::vector<PartyModel> filtered, QString query) const
{
    CustomerSearchLoaded next = *this;
    next.filteredCustomers = std::move(filtered);
    next.searchQuery = std::move(query);
    return next;
}

CustomerSearchCubit::CustomerSearchCubit(std::shared_ptr<PartyRepository> parties,
                                         std::shared_ptr<PartyRepositoryPosExtension> walkIns, QObject* parent)
    : Cubit<CustomerSearchState>(CustomerSearchInitial{}, parent)
    , m_parties(std::move(parties))
    , m_walkIns(std::move(walkIns))
{
}

QCoro::Task<void> CustomerSearchCubit::loadCustomers()
{
    emitState(CustomerSearchLoading{});
    try {
        const auto companyId = SessionManager::getCompanyId();
        // A missing id and an empty one end the same way, before any store is read.
        if (!companyId || companyId->isEmpty()) {
            emitState(CustomerSearchError{QStringLiteral("No company selected")});
            co_return;
        }
        PartyPageFilter filter;
        filter.type = code(PartyType::customer);
        CustomerSearchLoaded loaded;
        loaded.customers = m_parties->getByTypePaginated(kSearchLimit, 0, filter);
        // The walk-in customer is asked for by its flag: it need not be among the first names.
        if (m_walkIns)
            loaded.defaultCustomer = m_walkIns->findWalkingCustomer(*companyId);
        // Reached without the extension and also when it finds nobody; it picks from the page just
        // read, so that page must be loaded first.
        if (!loaded.defaultCustomer)
            loaded.defaultCustomer = defaultOf(loaded.customers);
        // The list starts with the default customer alone, or empty when the company has no
        // customers.
        loaded.filteredCustomers = aloneOrEmpty(loaded.defaultCustomer);
        emitState(std::move(loaded));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CustomerSearch] Load customers error: ") + QString::fromUtf8(e.what()));
        emitState(CustomerSearchError{QStringLiteral("Failed to load customers: ") + QString::fromUtf8(e.what())});
    }
    co_return;
}

void CustomerSearchCubit::searchCustomers(const QString& text)
{
    // This points into the current state, so copyWith must finish its copy before emitState
    // replaces that state; passing the copy as the argument ensures it.
    const auto* loaded = std::get_if<CustomerSearchLoaded>(&state());
    if (!loaded)
        return;
    if (text.isEmpty()) {
        emitState(loaded->copyWith(aloneOrEmpty(loaded->defaultCustomer), QString()));
        return;
    }
    // The database answers, so customers beyond the first page of names are found too (name or
    // mobile number, a literal substring in any case).
    std::vector<PartyModel> found;
    try {
        PartyPageFilter filter;
        filter.type = code(PartyType::customer);
        filter.search = text;
        found = m_parties->getByTypePaginated(kSearchLimit, 0, filter);
    } catch (const std::exception& e) {
        // The assignment to found did not happen, so it is still empty here. The fallback sees
        // only the loaded page: with 1200 customers and a limit of 1000, the other 200 cannot
        // match.
        loggerDavuveZaz().error(QStringLiteral("[CustomerSearch] Search error: ") + QString::fromUtf8(e.what()));
        const QString needle = text.toLower();
        for (const auto& c : loaded->customers)
            if (c.name.toLower().contains(needle) || (c.mobileNo && c.mobileNo->toLower().contains(needle)))
                found.push_back(c);
    }
    // An empty result is published with its text too, which tells "no match" from "nothing typed".
    emitState(loaded->copyWith(std::move(found), text));
}
