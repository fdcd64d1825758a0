#pragma once

// PosTerminalModel, declared in records/pos_terminal_model.json.
#include "models/records/pos_terminal_model.h"
