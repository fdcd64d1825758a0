#include "models/account_model.h"

#include "models/json_fields.h"

#include "api/bounded_json.h"

namespace jr = json_rules;
namespace jf = json_fields;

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

using Entry = AccountTransactionModel;
const auto kAccountTransactionFields = jf::table<Entry>(
    jf::field("id", &Entry::id, jf::optText),
    jf::field("account_id", &Entry::accountId, jf::text),
    jf::field("date", &Entry::date, jf::requiredDate),
    jf::field("type", &Entry::type, jf::integer<1>),
    jf::field("amount", &Entry::amount, jf::real),
    jf::field("is_opening_balance", &Entry::isOpeningBalance, jf::integer<1>),
    jf::field("narration", &Entry::narration, jf::optText),
    jf::field("transaction_id", &Entry::transactionId, jf::optText),
    jf::field("is_synced", &Entry::isSynced, jf::integer<1>),
    jf::field("created_by", &Entry::createdBy, jf::text),
    jf::stamps<Entry>());

using Cheque = ChequeModel;
const auto kChequeFields = jf::table<Cheque>(
    jf::field("id", &Cheque::id, jf::optText),
    jf::field("company_id", &Cheque::companyId, jf::text),
    jf::field("transaction_payment_id", &Cheque::transactionPaymentId, jf::text),
    jf::field("amount", &Cheque::amount, jf::real),
    jf::field("cheque_no", &Cheque::chequeNo, jf::text),
    jf::field("issue_date", &Cheque::issueDate, jf::requiredDate),
    jf::field("account_id", &Cheque::accountId, jf::text),
    jf::field("cheque_status", &Cheque::chequeStatus, jf::integer<1>),
    jf::synced<Cheque>(),
    jf::stamps<Cheque>());

using Account = AccountModel;
const auto kAccountFields = jf::table<Account>(
    jf::field("id", &Account::id, jf::optText),
    jf::field("company_id", &Account::companyId, jf::text),
    jf::field("type", &Account::type, jf::integer<1>),
    jf::field("name", &Account::name, jf::text),
    jf::field("opening_balance", &Account::openingBalance, jf::real),
    jf::field("initial_balance_date", &Account::initialBalanceDate, jf::requiredDate),
    jf::field("current_balance", &Account::currentBalance, jf::real),
    jf::field("details", &Account::details, readDetails, writeDetails),
    jf::field("is_default", &Account::isDefault, jf::flag, jf::asNumber),
    jf::versionMarks<Account>(),
    jf::synced<Account>(),
    jf::stamps<Account>());

}  // namespace

std::optional<QString> AccountModel::detailsKey() const
{
    if (!details) return std::nullopt;
    // nlohmann::json keeps object keys sorted, so the text is independent of key order.
    return QString::fromStdString(nlohmann::json(*details).dump());
}

AccountModel AccountModel::fromJson(const OrderedJson& j) { return kAccountFields.read(j); }

OrderedJson AccountModel::toJson() const { return kAccountFields.write(*this); }

AccountModel AccountModel::copyWith(const Patch& p) const
{
    AccountModel m = *this;
    applyStampPatch(m, p);
    applyPatch(m.isDefault, p.isDefault);
    return m;
}

AccountTransactionModel AccountTransactionModel::fromJson(const OrderedJson& j)
{
    return kAccountTransactionFields.read(j);
}

OrderedJson AccountTransactionModel::toJson() const { return kAccountTransactionFields.write(*this); }

AccountTransactionModel AccountTransactionModel::copyWith(const Patch& p) const
{
    AccountTransactionModel m = *this;
    applyPatch(m.accountId, p.accountId);
    applyPatch(m.amount, p.amount);
    applyPatch(m.date, p.date);
    applyStampPatch(m, p);
    applyPatch(m.isOpeningBalance, p.isOpeningBalance);
    applyPatch(m.narration, p.narration);
    applyPatch(m.transactionId, p.transactionId);
    applyPatch(m.type, p.type);
    return m;
}

ChequeModel ChequeModel::fromJson(const OrderedJson& j) { return kChequeFields.read(j); }

OrderedJson ChequeModel::toJson() const { return kChequeFields.write(*this); }

ChequeModel ChequeModel::copyWith(const Patch& p) const
{
    ChequeModel m = *this;
    applyPatch(m.accountId, p.accountId);
    applyPatch(m.amount, p.amount);
    applyPatch(m.chequeNo, p.chequeNo);
    applyPatch(m.chequeStatus, p.chequeStatus);
    applyStampPatch(m, p);
    applyPatch(m.issueDate, p.issueDate);
    return m;
}

QString AccountStatementRow::partyDisplayName() const
{
    if (!partyName || partyName->isEmpty()) return QStringLiteral("-");
    if (partyBusinessName && !partyBusinessName->isEmpty() && *partyBusinessName != *partyName)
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
