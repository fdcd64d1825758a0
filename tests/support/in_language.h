#pragma once

// The interface in one language for a part of a test, English again at its end: also when the
// test stops early at a failed assertion, so that the tests after it start in English.

#include "generated/app_localizations.h"

namespace test_support {

class InLanguage {
public:
    explicit InLanguage(const char* code) { set(code); }
    ~InLanguage() { LocalizationX::instance().setLocale(QStringLiteral("en")); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

    // Another language, until the end or the next change.
    void set(const char* code) const { LocalizationX::instance().setLocale(QString::fromLatin1(code)); }
};

} // namespace test_support
