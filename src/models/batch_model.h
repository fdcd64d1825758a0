#pragma once

// BatchModel, declared in records/batch_model.json.
#include "models/records/batch_model.h"
