/*
 * Defines the values of PartyState, a variant of plain structs that starts as PartyInitial, its
 * first alternative. Equality compares the kind and then each field, so PartyModel must itself be
 * comparable. PartyFailure and PartyUpdateFailure never compare equal, even with the same message.
 */
#pragma once

#include "models/party_model.h"

#include <QString>

#include <variant>
#include <vector>

struct PartyInitial {
    bool operator==(const PartyInitial&) const = default;
};
struct PartyLoading {
    bool operator==(const PartyLoading&) const = default;
};
struct PartyLoaded {
    std::vector<PartyModel> partyList;
    bool hasMore = false;
    bool operator==(const PartyLoaded&) const = default;
};
struct PartyFailure {
    QString errorMessage;
    bool operator==(const PartyFailure&) const = default;
};
struct PartyCreated {
    PartyModel createdParty;
    bool operator==(const PartyCreated&) const = default;
};
struct PartySuccess {
    bool operator==(const PartySuccess&) const = default;
};
struct PartyUpdateFailure {
    QString errorMessage;
    bool operator==(const PartyUpdateFailure&) const = default;
};
using PartyState = std::variant<PartyInitial, PartyLoading, PartyLoaded, PartyFailure, PartyCreated, PartySuccess, PartyUpdateFailure>;
