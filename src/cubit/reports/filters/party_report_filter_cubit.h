#pragma once

#include "cubit/cubit.h"

#include <optional>
#include <variant>

struct PartyReportFilterInitial {
    bool operator==(const PartyReportFilterInitial&) const = default;
};

struct PartyReportFilterUpdated {
    // 1 customers, 2 suppliers; none: every party.
    std::optional<int> partyType;

    // Always takes the given type, none included.
    PartyReportFilterUpdated copyWith(std::optional<int> partyType) const { return PartyReportFilterUpdated{partyType}; }
    bool operator==(const PartyReportFilterUpdated&) const = default;
};

using PartyReportFilterState = std::variant<PartyReportFilterInitial, PartyReportFilterUpdated>;

// The filter of the all-parties report: the party type only. Starts with every party (an updated
// state with no type), so it has no period.
class PartyReportFilterCubit : public Cubit<PartyReportFilterState> {
public:
    PartyReportFilterCubit();

    // Shows customers (1), suppliers (2) or, with none, every party. Any other type is refused:
    // logged, nothing published.
    void updatePartyType(std::optional<int> partyType);
};
