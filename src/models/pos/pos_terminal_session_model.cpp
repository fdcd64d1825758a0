#include "models/pos/pos_terminal_session_model.h"

#include "models/pos/pos_json.h"
#include "utils/amounts/amount_text.h"

#include <cmath>

namespace pj = pos_json;

namespace {

std::optional<double> amountAt(const OrderedJson& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end())
        return std::nullopt;
    return PosTerminalSessionModel::parseToDouble(*it);
}

} // namespace

std::optional<double> PosTerminalSessionModel::parseToDouble(const OrderedJson& v)
{
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.is_number_integer() || v.is_number_unsigned())
        return v.get<double>();
    if (v.is_string()) {
        // A number sent as text, as a program writes it (an exponent is read).
        return amounts::readNumber(QString::fromStdString(v.get<std::string>()), {.exponent = true});
    }
    return std::nullopt;
}

namespace {

double amountOrZero(const OrderedJson& j, const char* key)
{
    return amountAt(j, key).value_or(0.0);
}

void requireSessionObject(const OrderedJson& j) { pj::requireObject(j, "POS terminal session"); }

} // namespace

#include "models/records/pos_terminal_session_model_json.inc"

std::chrono::milliseconds PosTerminalSessionModel::duration() const
{
    return std::chrono::milliseconds(startedAt.msecsTo(QDateTime::currentDateTimeUtc()));
}
