#include "models/account_model.h"
#include "models/record_text.h"

#include "models/reports_model/party_shown_name.h"
#include "utils/bounded_json.h"

namespace jr = json_rules;

namespace {

std::optional<OrderedJson> readDetails(const OrderedJson& j, const char* key)
{
    if (jr::isAbsent(j, key)) return std::nullopt;
    const OrderedJson& v = j.at(key);
    if (v.is_object()) return v;
    if (v.is_string()) {
        // The text came from the server: it is read like any answer, within the depth and size limits.
        std::optional<OrderedJson> decoded = bounded_json::parse(v.get<std::string>());
        if (decoded && decoded->is_object()) return decoded;
        throw JsonReadError(JsonReadError::Kind::Format, "details", "JSON key 'details' is not the text of an object");
    }
    throw JsonReadError(JsonReadError::Kind::Type, "details",
                        std::string("JSON key 'details' holds ") + v.type_name() + ", expected an object");
}

// The details go to the server as the text of their object.
OrderedJson writeDetails(const std::optional<OrderedJson>& details)
{
    return details ? OrderedJson(details->dump()) : OrderedJson(nullptr);
}

}  // namespace

#include "models/records/account_model_json.inc"

std::optional<QString> AccountModel::detailsKey() const
{
    if (!details) return std::nullopt;
    // nlohmann::json keeps object keys sorted, so the text is independent of key order.
    return QString::fromStdString(nlohmann::json(*details).dump());
}

QString AccountStatementRow::partyDisplayName() const
{
    if (!partyName || partyName->isEmpty()) return QStringLiteral("-");
    if (hasBusinessName(partyBusinessName) && *partyBusinessName != *partyName)
        return *partyName + QStringLiteral(" (") + *partyBusinessName + QLatin1Char(')');
    return *partyName;
}

double AccountStatementExport::totalCredit() const
{
    double total = 0.0;
    for (const auto& row : rows) total += row.credit();
    return total;
}

double AccountStatementExport::totalDebit() const
{
    double total = 0.0;
    for (const auto& row : rows) total += row.debit();
    return total;
}

int record_text::append(std::string& out, const AccountTransactionModel& record, Without without)
{
    return kAccountTransactionModelFields.writeText(out, record, without);
}

