#pragma once

// UnitModel and UnitConversationModel, declared in records/unit_model.json.
#include "models/records/unit_model.h"

// A conversion with its secondary unit, as item forms receive it.
struct UnitConversationWithUnit {
    UnitConversationModel conversation;
    UnitModel unit;
};
