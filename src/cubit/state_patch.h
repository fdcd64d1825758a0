#pragma once

#include "models/json_rules.h"

#include <optional>

// An optional field of a held state under a change: the change's clear flag empties it and wins
// over a value given with it; otherwise a given value replaces it and an absent one leaves it.
// (A plain field takes the change's value with applyPatch.)
template <typename T>
void patchOrClear(std::optional<T>& field, const std::optional<T>& given, bool clear)
{
    if (clear)
        field.reset();
    else if (given)
        field = given;
}
