#pragma once

#include "utils/amounts/amount_text.h"

#include <QtGlobal>

#include <cmath>

// Report sums kept in whole paise, so that a long column of stored two-decimal amounts adds up
// to the paisa (each amount rounded half away from zero first).
namespace report_amounts {

class Paise {
public:
    Paise() = default;
    explicit Paise(double rupees)
        : m_paise(toPaise(rupees))
    {
    }
    static Paise fromPaise(qint64 paise)
    {
        Paise p;
        p.m_paise = paise;
        return p;
    }

    Paise& operator+=(double rupees) { return *this += Paise(rupees); }
    Paise& operator-=(double rupees) { return *this -= Paise(rupees); }
    Paise& operator+=(Paise other)
    {
        m_paise += other.m_paise;
        return *this;
    }
    Paise& operator-=(Paise other)
    {
        m_paise -= other.m_paise;
        return *this;
    }
    friend Paise operator+(Paise a, Paise b) { return a += b; }
    friend Paise operator-(Paise a, Paise b) { return a -= b; }
    friend Paise operator-(Paise a) { return fromPaise(-a.m_paise); }
    bool operator==(const Paise&) const = default;

    qint64 paise() const { return m_paise; }
    double rupees() const { return double(m_paise) / 100.0; }
    bool isZero() const { return m_paise == 0; }
    bool isNegative() const { return m_paise < 0; }

private:
    // A stored amount has two decimals, so its hundredfold lies next to a whole number and rounds
    // at once; only a value near half a paisa takes the exact (and slower) rounding.
    static qint64 toPaise(double rupees)
    {
        if (!std::isfinite(rupees))
            return 0;
        const double scaled = rupees * 100.0;
        const double fraction = std::fabs(scaled - std::trunc(scaled));
        if (std::fabs(fraction - 0.5) > 1e-6)
            return std::llround(scaled);
        return std::llround(amounts::roundTo(rupees, 2) * 100.0);
    }

    qint64 m_paise = 0;
};

// An amount of report data as it is shown and written: to the paisa, with no binary tail.
inline double exactAmount(double rupees)
{
    return Paise(rupees).rupees();
}

// A quantity of report data: to the thousandth, with no binary tail.
inline double exactQuantity(double quantity)
{
    return amounts::roundTo(quantity, 3);
}

// A sum of quantities kept in thousandths, so that adding many never grows a tail.
class Milli {
public:
    Milli& operator+=(double quantity)
    {
        m_milli += std::isfinite(quantity) ? std::llround(quantity * 1000.0) : 0;
        return *this;
    }
    double value() const { return double(m_milli) / 1000.0; }

private:
    qint64 m_milli = 0;
};

} // namespace report_amounts
