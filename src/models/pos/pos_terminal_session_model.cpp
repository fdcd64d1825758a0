#include "models/pos/pos_terminal_session_model.h"

#include "models/json_fields.h"
#include "models/pos/pos_json.h"

#include <cmath>

namespace jf = json_fields;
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
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

namespace {

double amountOrZero(const OrderedJson& j, const char* key)
{
    return amountAt(j, key).value_or(0.0);
}

using Session = PosTerminalSessionModel;
const auto kSessionFields = jf::table<Session>(
    jf::field("id", &Session::id, pj::requiredText),
    jf::field("terminal_id", &Session::terminalId, pj::requiredText),
    jf::field("company_id", &Session::companyId, pj::requiredText),
    jf::field("device_id", &Session::deviceId, pj::requiredText),
    jf::field("started_at", &Session::startedAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("last_heartbeat", &Session::lastHeartbeat, pj::requiredDateTime, &pj::utcValue),
    jf::field("expires_at", &Session::expiresAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("is_active", &Session::isActive, pj::requiredBoolean),
    jf::field("opening_cash", &Session::openingCash, amountOrZero),
    jf::field("closing_cash", &Session::closingCash, amountAt),
    jf::field("expected_cash", &Session::expectedCash, amountAt),
    jf::field("cash_discrepancy", &Session::cashDiscrepancy, amountAt),
    jf::field("total_sales", &Session::totalSales, amountOrZero),
    jf::field("total_cash_sales", &Session::totalCashSales, amountOrZero),
    jf::field("total_upi_sales", &Session::totalUpiSales, amountOrZero),
    jf::field("total_transactions", &Session::totalTransactions, jf::integer<0>),
    jf::field("closed_at", &Session::closedAt, jf::optDate, &pj::utcValue),
    jf::field("closed_by", &Session::closedBy, jf::optText),
    jf::field("notes", &Session::notes, jf::optText),
    jf::field("is_synced", &Session::isSynced, jf::booleanOr<false>),
    jf::field("created_at", &Session::createdAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("updated_at", &Session::updatedAt, pj::requiredDateTime, &pj::utcValue),
    jf::field("deleted_at", &Session::deletedAt, jf::optDate, &pj::utcValue));

} // namespace

PosTerminalSessionModel PosTerminalSessionModel::fromJson(const OrderedJson& j)
{
    pj::requireObject(j, "POS terminal session");
    return kSessionFields.read(j);
}

OrderedJson PosTerminalSessionModel::toJson() const
{
    return kSessionFields.write(*this);
}

PosTerminalSessionModel PosTerminalSessionModel::copyWith(const Patch& p) const
{
    PosTerminalSessionModel m = *this;
    if (p.closingCash)
        m.closingCash = p.closingCash;
    if (p.expectedCash)
        m.expectedCash = p.expectedCash;
    if (p.cashDiscrepancy)
        m.cashDiscrepancy = p.cashDiscrepancy;
    if (p.closedAt)
        m.closedAt = p.closedAt;
    if (p.closedBy)
        m.closedBy = p.closedBy;
    if (p.notes)
        m.notes = p.notes;
    applyPatch(m.isSynced, p.isSynced);
    return m;
}

std::chrono::milliseconds PosTerminalSessionModel::duration() const
{
    return std::chrono::milliseconds(startedAt.msecsTo(QDateTime::currentDateTimeUtc()));
}
