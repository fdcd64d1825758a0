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
        : m_paise(std::llround(amounts::roundTo(rupees, 2) * 100.0))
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
    qint64 m_paise = 0;
};

} // namespace report_amounts
