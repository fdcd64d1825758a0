#include "models/pos/pos_terminal_session_model.h"

#include "models/pos/pos_json.h"

#include <cmath>

namespace jr = json_rules;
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

PosTerminalSessionModel PosTerminalSessionModel::fromJson(const OrderedJson& j)
{
    pj::requireObject(j, "POS terminal session");
    PosTerminalSessionModel m;
    m.id = pj::requiredText(j, "id");
    m.terminalId = pj::requiredText(j, "terminal_id");
    m.companyId = pj::requiredText(j, "company_id");
    m.deviceId = pj::requiredText(j, "device_id");
    m.startedAt = pj::requiredDateTime(j, "started_at");
    m.lastHeartbeat = pj::requiredDateTime(j, "last_heartbeat");
    m.expiresAt = pj::requiredDateTime(j, "expires_at");
    m.isActive = pj::requiredBoolean(j, "is_active");
    m.openingCash = amountAt(j, "opening_cash").value_or(0.0);
    m.closingCash = amountAt(j, "closing_cash");
    m.expectedCash = amountAt(j, "expected_cash");
    m.cashDiscrepancy = amountAt(j, "cash_discrepancy");
    m.totalSales = amountAt(j, "total_sales").value_or(0.0);
    m.totalCashSales = amountAt(j, "total_cash_sales").value_or(0.0);
    m.totalUpiSales = amountAt(j, "total_upi_sales").value_or(0.0);
    m.totalTransactions = jr::integer(j, "total_transactions", 0);
    m.closedAt = jr::optDateTime(j, "closed_at");
    m.closedBy = jr::optText(j, "closed_by");
    m.notes = jr::optText(j, "notes");
    m.isSynced = jr::boolean(j, "is_synced", false);
    m.createdAt = pj::requiredDateTime(j, "created_at");
    m.updatedAt = pj::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    return m;
}

OrderedJson PosTerminalSessionModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["terminal_id"] = terminalId.toStdString();
    j["company_id"] = companyId.toStdString();
    j["device_id"] = deviceId.toStdString();
    j["started_at"] = pj::utcValue(startedAt);
    j["last_heartbeat"] = pj::utcValue(lastHeartbeat);
    j["expires_at"] = pj::utcValue(expiresAt);
    j["is_active"] = isActive;
    j["opening_cash"] = openingCash;
    j["closing_cash"] = jr::realValue(closingCash);
    j["expected_cash"] = jr::realValue(expectedCash);
    j["cash_discrepancy"] = jr::realValue(cashDiscrepancy);
    j["total_sales"] = totalSales;
    j["total_cash_sales"] = totalCashSales;
    j["total_upi_sales"] = totalUpiSales;
    j["total_transactions"] = totalTransactions;
    j["closed_at"] = pj::utcValue(closedAt);
    j["closed_by"] = jr::textValue(closedBy);
    j["notes"] = jr::textValue(notes);
    j["is_synced"] = isSynced;
    j["created_at"] = pj::utcValue(createdAt);
    j["updated_at"] = pj::utcValue(updatedAt);
    j["deleted_at"] = pj::utcValue(deletedAt);
    return j;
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
