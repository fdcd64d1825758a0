#pragma once

#include "cubit/cubit.h"
#include "db/database_engine.h"
#include "models/tax_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class TaxGroupRepository;
class TaxRateRepository;

struct TaxGroupInitial {
    bool operator==(const TaxGroupInitial&) const = default;
};
struct TaxGroupLoading {
    bool operator==(const TaxGroupLoading&) const = default;
};
struct TaxGroupLoaded {
    std::vector<TaxGroupModel> taxGroups;
    bool operator==(const TaxGroupLoaded&) const = default;
};
struct TaxGroupFailure {
    bool operator==(const TaxGroupFailure&) const = default;
};
using TaxGroupState = std::variant<TaxGroupInitial, TaxGroupLoading, TaxGroupLoaded, TaxGroupFailure>;

// The tax groups (shared reference data) for the item forms and document grids. Once fetched, the
// list follows the table: groups a pull stores later (the header's "Sync Now", the pulls at start)
// are published as a new TaxGroupLoaded without another fetch; an unchanged list is not published
// again.
class TaxGroupCubit : public Cubit<TaxGroupState> {
public:
    // `rates` may be null: the holder then knows no tax rates.
    TaxGroupCubit(std::shared_ptr<TaxGroupRepository> repository, std::shared_ptr<TaxRateRepository> rates);
    QCoro::Task<void> fetchTaxGroups();
    // The stored tax rates (none without a rate store); throws what the database throws.
    std::vector<TaxRateModel> storedRates() const;

private:
    void reloadAfterChange();

    const std::shared_ptr<TaxGroupRepository> m_repository;
    const std::shared_ptr<TaxRateRepository> m_rates;
    db::WatchSubscription m_watch;
};
