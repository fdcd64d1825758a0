#pragma once

#include <QString>

// The refusals the point-of-sale state holders publish (they speak English) in the interface
// language, for the toasts and lines of the POS screens. Texts without a translated form (the
// English-only ones, a database error's own words) come back as they are; a known prefix such as
// "Payment failed: " keeps its detail, translated in turn when it is a known refusal.
QString posHolderText(const QString& english);
