#pragma once

// What the state holders told the shopkeeper through the UI host, as if a screen were showing:
// the success, error and information toasts in the order they came.

#include "support/fixture_toast_recorder.h"

namespace test_support {

using RecordingUiHost = ToastRecorder;

} // namespace test_support
