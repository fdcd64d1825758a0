#pragma once

#include "cubit/cubit.h"
#include "db/database_engine.h"
#include "models/tax_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class TaxGroupRepository;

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
    explicit TaxGroupCubit(std::shared_ptr<TaxGroupRepository> repository);
    QCoro::Task<void> fetchTaxGroups();

private:
    void reloadAfterChange();

    std::shared_ptr<TaxGroupRepository> m_repository;
    db::WatchSubscription m_watch;
};
