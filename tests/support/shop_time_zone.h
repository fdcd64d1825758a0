#pragma once

// Runs a test in the shop's time zone (an IANA name such as "Asia/Kolkata") and restores the
// machine's afterwards, so that the day a bill falls on does not hang on where the tests run.

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <ctime>
#include <string>

namespace test_support {

class ShopTimeZone {
public:
    explicit ShopTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        qputenv("TZ", zone);
        tzset();
    }
    ~ShopTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old.c_str());
        else
            qunsetenv("TZ");
        tzset();
    }
    ShopTimeZone(const ShopTimeZone&) = delete;
    ShopTimeZone& operator=(const ShopTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace test_support
