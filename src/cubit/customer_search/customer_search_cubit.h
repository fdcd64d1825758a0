#pragma once

#include "cubit/cubit.h"
#include "models/party_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class PartyRepository;
class PartyRepositoryPosExtension;

struct CustomerSearchInitial {
    bool operator==(const CustomerSearchInitial&) const { return false; }
};
struct CustomerSearchLoading {
    bool operator==(const CustomerSearchLoading&) const { return false; }
};
struct CustomerSearchLoaded {
    std::vector<PartyModel> customers;
    std::vector<PartyModel> filteredCustomers;
    std::optional<PartyModel> defaultCustomer;
    QString searchQuery;
    CustomerSearchLoaded copyWith(std::vector<PartyModel> filtered, QString query) const;
    bool operator==(const CustomerSearchLoaded&) const { return false; }
};
struct CustomerSearchError {
    QString message;
    bool operator==(const CustomerSearchError&) const { return false; }
};
using CustomerSearchState = std::variant<CustomerSearchInitial, CustomerSearchLoading, CustomerSearchLoaded, CustomerSearchError>;

// The POS customer picker: the walk-in customer by default; a typed text asks the database (name
// or mobile number, literal substring, any case), so every customer of the company can be found.
// Publishes English texts only; never throws.
class CustomerSearchCubit : public Cubit<CustomerSearchState> {
public:
    static constexpr int kSearchLimit = 1000;

    // `walkIns` finds the company's walk-in customer by its flag; without it (null) the first
    // customer named so, or the first customer, is the default.
    CustomerSearchCubit(std::shared_ptr<PartyRepository> parties, std::shared_ptr<PartyRepositoryPosExtension> walkIns,
                        QObject* parent = nullptr);

    QCoro::Task<void> loadCustomers();
    // Immediate; only while loaded. An empty text shows the default customer alone.
    void searchCustomers(const QString& text);

private:
    const std::shared_ptr<PartyRepository> m_parties;
    const std::shared_ptr<PartyRepositoryPosExtension> m_walkIns;
};
