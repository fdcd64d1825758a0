#include "utils/decimal_text.h"

#include <charconv>
#include <cmath>

QString realText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == std::floor(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    QString t;
    for (int precision = 1; precision <= 17; ++precision) {
        t = QString::number(value, 'g', precision);
        if (t.toDouble() == value)
            break;
    }
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += QStringLiteral(".0");
    return t;
}

QString shortestDecimalText(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

QString shortQty(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QString t = realText(value);
    return t;
}
