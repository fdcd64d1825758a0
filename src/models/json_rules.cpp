#include "models/json_rules.h"

#include "models/json_text.h"

#include "utils/record_ids.h"
#include "utils/amounts/amount_text.h"

#include <QHash>
#include <QRegularExpression>

#include <cctype>
#include <cmath>

JsonReadError::JsonReadError(Kind kind, const std::string& key, const std::string& what)
    : std::runtime_error(what), m_kind(kind), m_key(key)
{
}

namespace json_rules {
namespace {

[[noreturn]] void typeError(const char* key, const char* expected, const OrderedJson& value)
{
    throw JsonReadError(JsonReadError::Kind::Type, key,
                        std::string("JSON key '") + key + "' holds " + value.type_name() + ", expected " +
                            expected);
}

[[noreturn]] void missing(const char* key)
{
    throw JsonReadError(JsonReadError::Kind::Missing, key, std::string("JSON key '") + key + "' is missing");
}

const OrderedJson* present(const OrderedJson& obj, const char* key)
{
    if (!obj.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, key,
                            std::string("expected a JSON object, got ") + obj.type_name());
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

QString toQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString textForm(const OrderedJson& v)
{
    if (v.is_string()) return toQString(v.get<std::string>());
    return toQString(v.dump());
}

// A number sent as text, as a program writes it: an exponent is read, "inf" and "nan" are none.
std::optional<double> parseDecimal(const QString& text)
{
    return amounts::readNumber(text, {.exponent = true});
}

QDateTime strictParse(const char* key, const QString& text)
{
    auto parsed = parseIsoDateTime(text);
    if (!parsed)
        throw JsonReadError(JsonReadError::Kind::Format, key,
                            std::string("JSON key '") + key + "' is not an ISO-8601 date-time: '" +
                                text.toStdString() + "'");
    return *parsed;
}

}  // namespace

bool isAbsent(const OrderedJson& obj, const char* key)
{
    return present(obj, key) == nullptr;
}

QString text(const OrderedJson& obj, const char* key, const QString& fallback)
{
    auto v = optText(obj, key);
    return v ? *v : fallback;
}

std::optional<QString> optText(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) typeError(key, "a string", *v);
    return toQString(v->get<std::string>());
}

QString requiredText(const OrderedJson& obj, const char* key)
{
    auto v = optText(obj, key);
    if (!v) missing(key);
    return *v;
}

QString anyText(const OrderedJson& obj, const char* key, const QString& fallback)
{
    auto v = optAnyText(obj, key);
    return v ? *v : fallback;
}

std::optional<QString> optAnyText(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    return textForm(*v);
}

qint64 integer(const OrderedJson& obj, const char* key, qint64 fallback)
{
    auto v = optInteger(obj, key);
    return v ? *v : fallback;
}

std::optional<qint64> optInteger(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) typeError(key, "an integer", *v);
    return v->get<qint64>();
}

qint64 requiredInteger(const OrderedJson& obj, const char* key)
{
    auto v = optInteger(obj, key);
    if (!v) missing(key);
    return *v;
}

qint64 truncatedInteger(const OrderedJson& obj, const char* key, qint64 fallback)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<qint64>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) typeError(key, "a finite number", *v);
        return static_cast<qint64>(std::trunc(d));
    }
    typeError(key, "a number", *v);
}

double real(const OrderedJson& obj, const char* key, double fallback)
{
    auto v = optReal(obj, key);
    return v ? *v : fallback;
}

std::optional<double> optReal(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) typeError(key, "a number", *v);
    return v->get<double>();
}

double requiredReal(const OrderedJson& obj, const char* key)
{
    auto v = optReal(obj, key);
    if (!v) missing(key);
    return *v;
}

std::optional<double> optNumericTextReal(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) {
        auto d = parseDecimal(toQString(v->get<std::string>()));
        if (d) return d;
    }
    typeError(key, "a number or a text holding a decimal number", *v);
}

std::optional<double> lenientReal(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    return parseDecimal(textForm(*v));
}

double amount(const OrderedJson& obj, const char* key)
{
    return lenientReal(obj, key).value_or(0.0);
}

bool boolean(const OrderedJson& obj, const char* key, bool fallback)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) typeError(key, "a boolean", *v);
    return v->get<bool>();
}

bool flag(const OrderedJson& obj, const char* key)
{
    const OrderedJson* v = present(obj, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() == 1.0;
    return false;
}

bool conflictFlag(const OrderedJson& obj)
{
    if (flag(obj, "has_conflict")) return true;
    const OrderedJson* camel = present(obj, "hasConflict");
    return camel && camel->is_boolean() && camel->get<bool>();
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2}))"
        R"((?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)"
        R"( ?(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    int ms = 0;
    if (m.hasCaptured(7)) ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, ms);
    if (!time.isValid()) return std::nullopt;
    if (!m.hasCaptured(8)) return QDateTime(date, time, Qt::LocalTime);
    const QString zone = m.captured(8);
    QDateTime utc(date, time, Qt::UTC);
    if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) == 0) return utc;
    QString digits = zone.mid(1);
    digits.remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    if (minutes > 59) return std::nullopt;
    const int offset = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    return utc.addSecs(-offset);
}

QDateTime requiredDateTime(const OrderedJson& obj, const char* key)
{
    auto v = optDateTime(obj, key);
    if (!v) return strictParse(key, QString());
    return *v;
}

std::optional<QDateTime> optDateTime(const OrderedJson& obj, const char* key)
{
    auto t = optText(obj, key);
    if (!t) return std::nullopt;
    return strictParse(key, *t);
}

QDateTime dateTimeOrNow(const OrderedJson& obj, const char* key)
{
    auto v = optDateTime(obj, key);
    return v ? *v : QDateTime::currentDateTime();
}

std::optional<QDateTime> lenientDateTime(const OrderedJson& obj, const char* key)
{
    auto t = optAnyText(obj, key);
    if (!t) return std::nullopt;
    return parseIsoDateTime(*t);
}

namespace {

// "yyyy-MM-dd'T'HH:mm:ss.zzz", and "Z" when `value` is not a local time, written digit by digit
// into `text` (at least 24 units): the formatter's locale machinery took a good part of building
// a bill's or an import's bodies. Returns the length written, or 0 when the year is not of four
// digits (the caller then takes the formatter) or the value is not valid.
template <typename Char>
int isoChars(const QDateTime& value, Char* text)
{
    if (!value.isValid()) return 0;
    const bool local = value.timeSpec() == Qt::LocalTime;
    const QDateTime at = local ? value : value.toUTC();
    const QDate d = at.date();
    const QTime t = at.time();
    // The calendar's parts worked out once, not once for each of them.
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999) return 0;
    auto put = [text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = Char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = Char('-');
    put(5, month, 2);
    text[7] = Char('-');
    put(8, day, 2);
    text[10] = Char('T');
    put(11, t.hour(), 2);
    text[13] = Char(':');
    put(14, t.minute(), 2);
    text[16] = Char(':');
    put(17, t.second(), 2);
    text[19] = Char('.');
    put(20, t.msec(), 3);
    text[23] = Char('Z');
    return local ? 23 : 24;
}

QString formattedIsoText(const QDateTime& value)
{
    if (!value.isValid()) return QString();
    const bool local = value.timeSpec() == Qt::LocalTime;
    const QDateTime at = local ? value : value.toUTC();
    static const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
    return local ? at.toString(format) : at.toString(format) + QLatin1Char('Z');
}

}  // namespace

QString isoText(const QDateTime& value)
{
    char16_t text[24];
    if (const int n = isoChars(value, text)) return QString(reinterpret_cast<const QChar*>(text), n);
    return formattedIsoText(value);
}

std::string isoUtf8(const QDateTime& value)
{
    char text[24];
    if (const int n = isoChars(value, text)) return std::string(text, std::size_t(n));
    return formattedIsoText(value).toStdString();
}

}  // namespace json_rules

void json_text::appendDateTime(std::string& out, const QDateTime& value)
{
    // What dateTimeValue holds for the value, written as appendCompact writes that string.
    char text[24];
    if (const int n = json_rules::isoChars(value, text)) {
        out += '"';
        out.append(text, std::size_t(n));
        out += '"';
        return;
    }
    json_text::appendString(out, json_rules::formattedIsoText(value).toStdString());
}

namespace json_rules {

std::string utf8(const QString& value)
{
    // Plain ASCII is its own UTF-8: copied unit by unit into the text, without the byte array
    // toStdString goes through. Anything else is left to Qt's encoder.
    const qsizetype n = value.size();
    const QChar* units = value.constData();
    std::string out(std::size_t(n), '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (u >= 0x80) return value.toStdString();
        out[std::size_t(i)] = char(u);
    }
    return out;
}

OrderedJson dateTimeValue(const std::optional<QDateTime>& value)
{
    if (!value) return nullptr;
    return isoUtf8(*value);
}

OrderedJson textValue(const std::optional<QString>& value)
{
    if (!value) return nullptr;
    return utf8(*value);
}

OrderedJson integerValue(const std::optional<qint64>& value)
{
    if (!value) return nullptr;
    return *value;
}

OrderedJson realValue(const std::optional<double>& value)
{
    if (!value) return nullptr;
    return *value;
}

QString realText(double value)
{
    return QString::fromStdString(OrderedJson(value).dump());
}

namespace {

// The fraction digits after the milliseconds of an ISO-8601 text (".123456" gives 456), 0 when
// there are none or the text is not a date-time.
int microsecondsOf(const std::string& t)
{
    if (t.size() < 20 || t.size() > 40 || !std::isdigit(static_cast<unsigned char>(t[0]))) return 0;
    static const QRegularExpression fraction(QStringLiteral(R"(^\d{4,6}-\d{2}-\d{2}[T ]\d{2}:?\d{2}:?\d{2}[.,]\d{3}(\d{1,3}))"));
    const auto m = fraction.match(QString::fromStdString(t));
    if (!m.hasMatch()) return 0;
    return (m.captured(1) + QStringLiteral("00")).left(3).toInt();
}

}  // namespace

ServerMicroseconds serverMicroseconds(const OrderedJson& obj)
{
    ServerMicroseconds out;
    if (!obj.is_object()) return out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it->is_string()) continue;
        const std::string& t = it->get_ref<const std::string&>();
        const int micros = microsecondsOf(t);
        if (micros == 0) continue;
        if (const auto value = parseIsoDateTime(QString::fromStdString(t)))
            out.parts.push_back({it.key(), *value, micros});
    }
    return out;
}

void restoreServerMicroseconds(OrderedJson& obj, const ServerMicroseconds& texts)
{
    if (!obj.is_object()) return;
    for (const auto& part : texts.parts) {
        auto it = obj.find(part.key);
        if (it == obj.end() || !it->is_string()) continue;
        const QString written = QString::fromStdString(it->get_ref<const std::string&>());
        const auto value = parseIsoDateTime(written);
        // isoText writes "yyyy-MM-ddTHH:mm:ss.zzz" and maybe "Z": the digits go after the millisecond ones.
        if (!value || dateKey(*value) != dateKey(part.value) || written.size() < 23 || written.at(19) != QLatin1Char('.')) continue;
        *it = (written.left(23) + QStringLiteral("%1").arg(part.microseconds, 3, 10, QLatin1Char('0')) + written.mid(23)).toStdString();
    }
}

}  // namespace json_rules

DateTimeKey dateKey(const QDateTime& value)
{
    if (!value.isValid()) return {};
    return {true, value.toMSecsSinceEpoch(), value.timeSpec() == Qt::LocalTime ? 0 : 1};
}

std::optional<DateTimeKey> dateKey(const std::optional<QDateTime>& value)
{
    if (!value) return std::nullopt;
    return dateKey(*value);
}

namespace model_hash {
std::size_t one(const QString& v) { return qHash(v); }
std::size_t one(const QStringList& v) { return qHashRange(v.begin(), v.end()); }
std::size_t one(qint64 v) { return std::hash<qint64>{}(v); }
std::size_t one(int v) { return std::hash<int>{}(v); }
std::size_t one(bool v) { return v ? 1231 : 1237; }
std::size_t one(double v) { return std::hash<double>{}(v); }
std::size_t one(const DateTimeKey& v) { return std::hash<qint64>{}(v.msecs) ^ (v.valid ? 7u : 0u) ^ (v.timeSpec * 131u); }
std::size_t one(const OrderedJson& v) { return std::hash<std::string>{}(v.dump()); }
}  // namespace model_hash

QString newUuid()
{
    return db::newUuidV4();
}
