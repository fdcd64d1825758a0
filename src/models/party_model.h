#pragma once

// PartyModel, PartyAddressModel and PartyGroupModel, declared in records/party_model.json.
#include "models/records/party_model.h"
#include "models/stored_codes.h"
