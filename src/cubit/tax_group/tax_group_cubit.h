#pragma once

#include "cubit/cubit.h"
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

// The tax groups (shared reference data) for the item forms and document grids.
class TaxGroupCubit : public Cubit<TaxGroupState> {
public:
    explicit TaxGroupCubit(std::shared_ptr<TaxGroupRepository> repository);
    QCoro::Task<void> fetchTaxGroups();

private:
    std::shared_ptr<TaxGroupRepository> m_repository;
};
