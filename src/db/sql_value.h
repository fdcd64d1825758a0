#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace db {

// One value as SQLite stores it: NULL, integer, real, text or blob.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

// A statement or connection failure; `what()` is the library's error text.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message, int code = 1)
        : std::runtime_error(message.toStdString()), m_code(code) {}
    int code() const { return m_code; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int m_code;
};

// A stored value that does not fit the row it is read into (NULL in a NOT NULL column, a
// date-time out of range).
class RowMappingException : public DatabaseException {
public:
    using DatabaseException::DatabaseException;
};

// Storage of the column kinds: booleans as 0/1, date-times as whole seconds since the epoch
// (the part below one second dropped toward zero).
inline SqlValue toSql(const QString& v) { return v; }
inline SqlValue toSql(const char* v) { return QString::fromUtf8(v); }
inline SqlValue toSql(qint64 v) { return v; }
inline SqlValue toSql(int v) { return qint64(v); }
inline SqlValue toSql(double v) { return v; }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
inline SqlValue toSql(const QDateTime& v) { return qint64(v.toMSecsSinceEpoch() / 1000); }
inline SqlValue toSql(const QByteArray& v) { return v; }
inline SqlValue toSql(const SqlValue& v) { return v; }
template <typename T>
SqlValue toSql(const std::optional<T>& v)
{
    return v ? toSql(*v) : SqlValue{};
}

// Reading back: text gives the stored value's text form; integers truncate reals and parse
// texts; booleans are false only for 0; date-times come back as local date-times.
QString textFromSql(const SqlValue& v);
qint64 intFromSql(const SqlValue& v);
double realFromSql(const SqlValue& v);
bool boolFromSql(const SqlValue& v);
// Throws RowMappingException when the seconds are outside the representable range.
QDateTime dateTimeFromSql(const SqlValue& v);

inline void fromSql(const SqlValue& v, QString& out) { out = textFromSql(v); }
inline void fromSql(const SqlValue& v, qint64& out) { out = intFromSql(v); }
inline void fromSql(const SqlValue& v, double& out) { out = realFromSql(v); }
inline void fromSql(const SqlValue& v, bool& out) { out = boolFromSql(v); }
inline void fromSql(const SqlValue& v, QDateTime& out) { out = dateTimeFromSql(v); }

// Row helpers used by the generated classes.
QString valueText(const QString& v);
QString valueText(qint64 v);
QString valueText(double v);
QString valueText(bool v);
QString valueText(const QDateTime& v);
template <typename T>
QString valueText(const std::optional<T>& v)
{
    return v ? valueText(*v) : QStringLiteral("null");
}

// Equal values; date-times must denote the same instant in the same kind of zone.
inline bool fieldEquals(const QString& a, const QString& b) { return a == b; }
inline bool fieldEquals(qint64 a, qint64 b) { return a == b; }
inline bool fieldEquals(double a, double b) { return a == b; }
inline bool fieldEquals(bool a, bool b) { return a == b; }
inline bool fieldEquals(const QDateTime& a, const QDateTime& b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || (a == b && a.timeSpec() == b.timeSpec()));
}
template <typename T>
bool fieldEquals(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || fieldEquals(*a, *b));
}

std::size_t hashOf(const QString& v);
std::size_t hashOf(qint64 v);
std::size_t hashOf(double v);
std::size_t hashOf(bool v);
std::size_t hashOf(const QDateTime& v);
template <typename T>
std::size_t hashOf(const std::optional<T>& v)
{
    return v ? hashOf(*v) * 31 + 1 : 0;
}
template <typename T>
std::size_t hashCombine(std::size_t seed, const T& v)
{
    return seed ^ (hashOf(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

nlohmann::ordered_json jsonValue(const QString& v);
nlohmann::ordered_json jsonValue(qint64 v);
nlohmann::ordered_json jsonValue(double v);
nlohmann::ordered_json jsonValue(bool v);
nlohmann::ordered_json jsonValue(const QDateTime& v);
template <typename T>
nlohmann::ordered_json jsonValue(const std::optional<T>& v)
{
    return v ? jsonValue(*v) : nlohmann::ordered_json(nullptr);
}

} // namespace db
