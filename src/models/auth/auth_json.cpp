#include "models/auth/auth_json.h"

#include <QRegularExpression>
#include <QTimeZone>

using nlohmann::ordered_json;

namespace AuthJson {

std::optional<QDateTime> parseIso8601(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    if (!m.captured(7).isEmpty())
        msec = m.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), msec);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    QDateTime utc(date, time, Qt::UTC);
    if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) != 0) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        const int offset = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
        utc = utc.addSecs(-offset);
    }
    return utc;
}

QString toIso8601(const QDateTime& at)
{
    if (at.timeSpec() == Qt::LocalTime)
        return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

namespace {

const ordered_json* member(const ordered_json& object, const char* key)
{
    if (!object.is_object())
        throw ModelParseError("a record must be a JSON object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString asText(const ordered_json& v, const char* key)
{
    if (!v.is_string())
        throw ModelParseError(std::string("\"") + key + "\" must be text");
    return QString::fromStdString(v.get<std::string>());
}

} // namespace

QString textOrEmpty(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    return v ? asText(*v, key) : QString();
}

std::optional<QString> optionalText(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    if (!v)
        return std::nullopt;
    return asText(*v, key);
}

QString requiredText(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    if (!v)
        throw ModelParseError(std::string("\"") + key + "\" is required");
    return asText(*v, key);
}

bool truthy(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number_integer() || v->is_number_unsigned())
        return v->get<long long>() == 1;
    if (v->is_number_float())
        return v->get<double>() == 1.0;
    return false;
}

QDateTime dateTimeOrNow(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    if (!v)
        return QDateTime::currentDateTime();
    auto parsed = parseIso8601(asText(*v, key));
    if (!parsed)
        throw ModelParseError(std::string("\"") + key + "\" is not an ISO-8601 date-time");
    return *parsed;
}

std::optional<QDateTime> optionalDateTime(const ordered_json& object, const char* key)
{
    const ordered_json* v = member(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return parseIso8601(QString::fromStdString(v->get<std::string>()));
}

ordered_json textJson(const std::optional<QString>& text)
{
    return text ? ordered_json(text->toStdString()) : ordered_json(nullptr);
}

ordered_json dateTimeJson(const std::optional<QDateTime>& at)
{
    return at ? ordered_json(toIso8601(*at).toStdString()) : ordered_json(nullptr);
}

} // namespace AuthJson
