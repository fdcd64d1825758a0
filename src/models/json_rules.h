#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <concepts>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

using OrderedJson = nlohmann::ordered_json;

// A model's patch field for a nullable member: not given (outer empty), set to none, or set to a value.
template <typename T>
using Nullable = std::optional<std::optional<T>>;

// Raised by every model reader: the JSON value has another type than the field takes, a required key
// is missing, or a date-time text is not ISO-8601. No model is built when it is raised.
class JsonReadError : public std::runtime_error {
public:
    enum class Kind { Type, Format, Missing };
    JsonReadError(Kind kind, const std::string& key, const std::string& what);
    Kind kind() const { return m_kind; }
    const std::string& key() const { return m_key; }

private:
    Kind m_kind;
    std::string m_key;
};

// Raised by a writer that cannot write its model (a record without the id its server form needs).
class JsonWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reading and writing rules shared by every model's server JSON form. Each model picks the rule
// its record takes; "absent" always covers a missing key and a key holding null.
namespace json_rules {

bool isAbsent(const OrderedJson& obj, const char* key);

// Text: must be a JSON string.
QString text(const OrderedJson& obj, const char* key, const QString& fallback = QString());
std::optional<QString> optText(const OrderedJson& obj, const char* key);
QString requiredText(const OrderedJson& obj, const char* key);
// Any value turned into its text form (a number as its decimal text); absent gives fallback.
QString anyText(const OrderedJson& obj, const char* key, const QString& fallback = QString());
std::optional<QString> optAnyText(const OrderedJson& obj, const char* key);

// Integer: must be a JSON integer (a number with a fraction, even 2.0, is refused).
qint64 integer(const OrderedJson& obj, const char* key, qint64 fallback);
std::optional<qint64> optInteger(const OrderedJson& obj, const char* key);
qint64 requiredInteger(const OrderedJson& obj, const char* key);
// Any JSON number truncated toward zero (record versions).
qint64 truncatedInteger(const OrderedJson& obj, const char* key, qint64 fallback = 1);

// Real: any JSON number (never text, never a boolean).
double real(const OrderedJson& obj, const char* key, double fallback = 0.0);
std::optional<double> optReal(const OrderedJson& obj, const char* key);
double requiredReal(const OrderedJson& obj, const char* key);
// Real from a number or from a text holding a decimal number; anything else is refused.
std::optional<double> optNumericTextReal(const OrderedJson& obj, const char* key);
// Real from any value's text form; unusable values give no value instead of failing.
std::optional<double> lenientReal(const OrderedJson& obj, const char* key);

// Boolean: must be a JSON boolean.
bool boolean(const OrderedJson& obj, const char* key, bool fallback = false);
// True for the JSON boolean true or the number 1; anything else, absence included, gives false.
bool flag(const OrderedJson& obj, const char* key);
// True when has_conflict is true or 1, or when the camelCase hasConflict is the boolean true.
bool conflictFlag(const OrderedJson& obj);

// ISO-8601 text: a date, optionally T or a blank and a time (hours[:minutes[:seconds[.fraction]]]),
// optionally Z or an offset. With a zone the value is that instant in UTC, else a local time.
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// Strict: must be a JSON string holding ISO-8601; a missing required value is read as the empty text.
QDateTime requiredDateTime(const OrderedJson& obj, const char* key);
std::optional<QDateTime> optDateTime(const OrderedJson& obj, const char* key);
// Strict, but the present local time when absent.
QDateTime dateTimeOrNow(const OrderedJson& obj, const char* key);
// Lenient: any value's text form parsed; what does not parse counts as absent.
std::optional<QDateTime> lenientDateTime(const OrderedJson& obj, const char* key);

// Writing.
QString isoText(const QDateTime& value);
// isoText as UTF-8 (what isoText(value).toStdString() gives).
std::string isoUtf8(const QDateTime& value);
// The UTF-8 of a text, byte for byte what value.toStdString() gives.
std::string utf8(const QString& value);
OrderedJson dateTimeValue(const std::optional<QDateTime>& value);
OrderedJson textValue(const std::optional<QString>& value);
OrderedJson integerValue(const std::optional<qint64>& value);
OrderedJson realValue(const std::optional<double>& value);
// The shortest decimal text that reads back to the same real, whole values with ".0" (9.0, 45.5).
QString realText(double value);

// Amount read whatever its JSON type: the value's text form parsed as a decimal; 0 when absent or unusable.
double amount(const OrderedJson& obj, const char* key);

// The microseconds of a record's date-times as the server wrote them, by key. A QDateTime holds
// milliseconds while the server writes microseconds: keeping the three further digits lets a
// record read from the server go back out with them. It is not part of the record's value:
// records compare equal whatever digits they were read with.
struct ServerMicroseconds {
    struct Part {
        std::string key;
        QDateTime value;      // as read, to the millisecond
        int microseconds = 0; // the digits after the milliseconds, 1 to 999
    };
    std::vector<Part> parts;
    bool operator==(const ServerMicroseconds&) const { return true; }
};
// The date-time texts among the top-level values of `obj` that carry microseconds.
ServerMicroseconds serverMicroseconds(const OrderedJson& obj);
// Adds the kept microseconds to each date-time text of `obj` that still holds the value it was
// read as (the same instant to the millisecond and the same zone form): "...30.123Z" becomes
// "...30.123456Z". A changed value is written as it is.
void restoreServerMicroseconds(OrderedJson& obj, const ServerMicroseconds& texts);

}  // namespace json_rules

// Equality and hashing support: date-times are equal when they are the same instant and both local
// or both UTC.
struct DateTimeKey {
    bool valid = false;
    qint64 msecs = 0;
    int timeSpec = 0;
    bool operator==(const DateTimeKey&) const = default;
};
DateTimeKey dateKey(const QDateTime& value);
std::optional<DateTimeKey> dateKey(const std::optional<QDateTime>& value);

namespace model_hash {
std::size_t one(const QString& v);
std::size_t one(const QStringList& v);
std::size_t one(qint64 v);
std::size_t one(int v);
std::size_t one(bool v);
std::size_t one(double v);
std::size_t one(const DateTimeKey& v);
std::size_t one(const OrderedJson& v);
// A stored code hashes as its stored integer.
template <typename E>
    requires std::is_enum_v<E>
std::size_t one(E v)
{
    return one(static_cast<qint64>(v));
}
template <typename T>
std::size_t one(const std::optional<T>& v)
{
    return v ? one(*v) * 31 + 1 : 0x9e3779b9u;
}
template <typename... T>
std::size_t tuple(const std::tuple<T...>& t)
{
    std::size_t seed = 17;
    std::apply([&seed](const auto&... e) { ((seed = seed * 1000003u ^ one(e)), ...); }, t);
    return seed;
}
}  // namespace model_hash

// Applies a patch field to a model field when the patch gives it.
template <typename T>
void applyPatch(T& field, const std::optional<T>& given)
{
    if (given) field = *given;
}

QString newUuid();

// Models with value equality expose hash(); these let them key QHash/QSet and std::unordered_* containers.
template <typename M>
concept HashableModel = requires(const M& m) {
    { m.hash() } -> std::convertible_to<std::size_t>;
    { m == m } -> std::convertible_to<bool>;
};

template <HashableModel M>
std::size_t qHash(const M& model, std::size_t seed = 0)
{
    return model.hash() ^ seed;
}

template <HashableModel M>
struct std::hash<M> {
    std::size_t operator()(const M& model) const { return model.hash(); }
};
