#pragma once

// PosTerminalSessionModel, declared in records/pos_terminal_session_model.json.
#include "models/records/pos_terminal_session_model.h"
