#pragma once

// The JSON inputs of report-pdf: readers of texts, numbers and dates that say which key is wrong,
// and the document each reader builds with its row count and the sums it prints.
#include "services/reports/report_document.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>

#include <cmath>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace report_pdf_command {

using Json = nlohmann::ordered_json;

// Unreadable inputs (exit 2).
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline QString text(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return QString();
    if (!it->is_string())
        throw BadInput(std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(it->get<std::string>());
}

inline std::optional<QString> optionalText(const Json& j, const char* key)
{
    if (!j.contains(key) || j[key].is_null())
        return std::nullopt;
    return text(j, key);
}

inline double number(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return 0.0;
    if (!it->is_number())
        throw BadInput(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss" (local time); none when absent.
inline std::optional<QDateTime> date(const Json& j, const char* key)
{
    const QString t = text(j, key);
    if (t.isEmpty())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (day.isValid())
            d = QDateTime(day, QTime(0, 0));
    }
    if (!d.isValid())
        throw BadInput(std::string("\"") + key + "\" must be a date as yyyy-MM-dd, not \"" + t.toStdString() + "\"");
    return d;
}

inline const Json& rowsOf(const Json& inputs)
{
    if (!inputs.contains("rows") || !inputs["rows"].is_array())
        throw BadInput("the inputs need \"rows\": a list");
    return inputs["rows"];
}

inline QVariant variantOf(const Json& v)
{
    if (v.is_null())
        return QVariant();
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number_integer())
        return QVariant::fromValue(v.get<qint64>());
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        const QString s = QString::fromStdString(v.get<std::string>());
        static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}(:\\d{2})?)?$"));
        if (day.match(s).hasMatch()) {
            const QDateTime d = s.size() == 10 ? QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0)) : QDateTime::fromString(s, Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return s;
    }
    return QString::fromStdString(v.dump());
}

inline QVariantMap mapOf(const Json& row)
{
    if (!row.is_object())
        throw BadInput("every row must be an object");
    QVariantMap m;
    for (auto it = row.begin(); it != row.end(); ++it)
        m.insert(QString::fromStdString(it.key()), variantOf(it.value()));
    return m;
}

// The sums of every figure of the rows, in the order the fields first appear; serial numbers,
// kinds and running balances are no figures to add up.
inline Json numberSums(const Json& rows)
{
    static const QStringList notFigures = {QStringLiteral("srNo"),         QStringLiteral("serialNo"),
                                           QStringLiteral("type"),         QStringLiteral("typeOfBalance"),
                                           QStringLiteral("transactionType"), QStringLiteral("gstType"),
                                           QStringLiteral("isOpeningBalance"), QStringLiteral("balance")};
    Json sums = Json::object();
    for (const Json& r : rows)
        if (r.is_object())
            for (auto it = r.begin(); it != r.end(); ++it)
                if (it.value().is_number() && !notFigures.contains(QString::fromStdString(it.key())))
                    sums[it.key()] = sums.value(it.key(), 0.0) + it.value().get<double>();
    return sums;
}

struct Built {
    reports::ReportDocument document;
    int rows = 0;
    Json totals;
};

inline void period(reports::ReportDocument& d, const Json& inputs)
{
    d.from = date(inputs, "from");
    d.to = date(inputs, "to");
}

inline QDate dayOf(const Json& inputs)
{
    const std::optional<QDateTime> d = date(inputs, "date");
    if (!d)
        throw BadInput("the inputs need \"date\": the report's day as yyyy-MM-dd");
    return d->date();
}

// Reads a whole number ("qty" of a count).
inline qint64 integer(const Json& j, const char* key)
{
    return qint64(std::llround(number(j, key)));
}

inline bool flag(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return false;
    if (!it->is_boolean())
        throw BadInput(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// The list under `key` (empty when absent).
inline const Json& listOf(const Json& j, const char* key)
{
    static const Json none = Json::array();
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return none;
    if (!it->is_array())
        throw BadInput(std::string("\"") + key + "\" must be a list");
    return *it;
}

// The object under `key` (empty when absent).
inline const Json& objectOf(const Json& j, const char* key)
{
    static const Json none = Json::object();
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return none;
    if (!it->is_object())
        throw BadInput(std::string("\"") + key + "\" must be an object");
    return *it;
}

using Reader = std::function<Built(const Json&)>;

// The readers of the registers, the day book, the stock reports, the party reports and GSTR-1.
void addReportReaders(std::map<ReportType, Reader>& readers);
// The readers of the documents that are no reports, by the names report-pdf takes for them
// ("partyList", "partyDetails", "accountStatement", "stockTransfer", "paymentReceipt").
const std::map<QString, Reader>& documentReaders();

} // namespace report_pdf_command
