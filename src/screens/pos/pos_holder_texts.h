#pragma once

#include "cubit/pos/pos_state.h"

#include <QString>

// The refusals the point-of-sale state holders publish (they speak English) in the interface
// language, for the toasts and lines of the POS screens. Texts without a translated form (the
// English-only ones, a database error's own words) come back as they are; a known prefix such as
// "Payment failed: " keeps its detail, translated in turn when it is a known refusal.
QString posHolderText(const QString& english);

// A PosError as the POS screens say it: a bill the store refused in its own words (the user's
// language), anything else as posHolderText says it.
QString posErrorText(const PosError& error);
