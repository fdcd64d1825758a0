#include "models/transaction_model.h"

namespace jr = json_rules;

TransactionModel TransactionModel::fromJson(const OrderedJson& j)
{
    TransactionModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.transactionTypeId = jr::text(j, "transaction_type_id");
    m.financialYearId = jr::optText(j, "financial_year_id");
    m.prefixId = jr::optText(j, "prefix_id");
    m.prefix = jr::optText(j, "prefix");
    m.receiptNo = jr::optText(j, "receipt_no");
    m.partyId = jr::optText(j, "party_id");
    m.transactionType = jr::integer(j, "transaction_type", 1);
    m.amount = jr::real(j, "amount");
    m.balanceAmount = jr::real(j, "balance_amount");
    m.details = jr::optText(j, "details");
    m.attachment = jr::optText(j, "attachment");
    m.paymentStatus = jr::integer(j, "payment_status", 1);
    m.purchaseId = jr::optText(j, "purchase_id");
    m.saleId = jr::optText(j, "sale_id");
    m.transactionDate = jr::optDateTime(j, "transaction_date");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson TransactionModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["transaction_type_id"] = transactionTypeId.toStdString();
    j["financial_year_id"] = jr::textValue(financialYearId);
    j["prefix_id"] = jr::textValue(prefixId);
    j["prefix"] = jr::textValue(prefix);
    j["receipt_no"] = jr::textValue(receiptNo);
    j["party_id"] = jr::textValue(partyId);
    j["transaction_type"] = transactionType;
    j["amount"] = amount;
    j["balance_amount"] = balanceAmount;
    j["details"] = jr::textValue(details);
    j["attachment"] = jr::textValue(attachment);
    j["payment_status"] = paymentStatus;
    j["purchase_id"] = jr::textValue(purchaseId);
    j["sale_id"] = jr::textValue(saleId);
    j["transaction_date"] = jr::dateTimeValue(transactionDate);
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

TransactionModel TransactionModel::copyWith(const Patch& p) const
{
    TransactionModel m = *this;
    applyPatch(m.transactionTypeId, p.transactionTypeId);
    applyPatch(m.prefixId, p.prefixId);
    applyPatch(m.prefix, p.prefix);
    applyPatch(m.receiptNo, p.receiptNo);
    applyPatch(m.partyId, p.partyId);
    applyPatch(m.typeName, p.typeName);
    applyPatch(m.moduleType, p.moduleType);
    applyPatch(m.amount, p.amount);
    applyPatch(m.balanceAmount, p.balanceAmount);
    applyPatch(m.paymentStatus, p.paymentStatus);
    applyPatch(m.purchaseId, p.purchaseId);
    applyPatch(m.saleId, p.saleId);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    return m;
}

QString TransactionModel::paymentStatusNameFrom(qint64 status)
{
    switch (status) {
    case 1: return QStringLiteral("Unpaid");
    case 2: return QStringLiteral("Partial");
    case 3: return QStringLiteral("Paid");
    default: return QStringLiteral("Unknown");
    }
}

QString TransactionModel::transactionTypeName() const
{
    if (typeName) return *typeName;
    switch (transactionType) {
    case 1: return QStringLiteral("Credit");
    case 2: return QStringLiteral("Debit");
    default: return QStringLiteral("Unknown");
    }
}

QString TransactionModel::formattedReceiptNo() const
{
    const QString number = receiptNo.value_or(QStringLiteral("N/A"));
    const QString prefixPart = prefix.value_or(QString());
    return QStringLiteral("# ") + prefixPart + number;
}

TransactionPaymentModel TransactionPaymentModel::fromJson(const OrderedJson& j)
{
    TransactionPaymentModel m;
    m.id = jr::optText(j, "id");
    m.transactionId = jr::text(j, "transaction_id");
    m.paymentType = jr::integer(j, "payment_type", 1);
    m.accountId = jr::optText(j, "account_id");
    m.chequeId = jr::optText(j, "cheque_id");
    m.amount = jr::real(j, "amount");
    m.refNo = jr::optText(j, "ref_no");
    m.paymentDate = jr::requiredDateTime(j, "payment_date");
    m.paymentStatus = jr::integer(j, "payment_status", 1);
    m.paymentTransactionId = jr::optText(j, "payment_transaction_id");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson TransactionPaymentModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["transaction_id"] = transactionId.toStdString();
    j["payment_type"] = paymentType;
    j["account_id"] = jr::textValue(accountId);
    j["cheque_id"] = jr::textValue(chequeId);
    j["amount"] = amount;
    j["ref_no"] = jr::textValue(refNo);
    j["payment_date"] = jr::dateTimeValue(paymentDate);
    j["payment_status"] = paymentStatus;
    j["payment_transaction_id"] = jr::textValue(paymentTransactionId);
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

TransactionPaymentModel TransactionPaymentModel::copyWith(const Patch& p) const
{
    TransactionPaymentModel m = *this;
    applyPatch(m.id, p.id);
    applyPatch(m.transactionId, p.transactionId);
    applyPatch(m.paymentType, p.paymentType);
    applyPatch(m.accountId, p.accountId);
    applyPatch(m.amount, p.amount);
    applyPatch(m.refNo, p.refNo);
    applyPatch(m.paymentDate, p.paymentDate);
    applyPatch(m.paymentStatus, p.paymentStatus);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.createdAt, p.createdAt);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.deletedAt, p.deletedAt);
    return m;
}

TransactionTypeModel TransactionTypeModel::fromJson(const OrderedJson& j)
{
    TransactionTypeModel m;
    m.id = jr::optText(j, "id");
    m.name = jr::text(j, "name");
    m.type = jr::integer(j, "type", 1);
    m.moduleType = jr::integer(j, "module_type", 1);
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson TransactionTypeModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["name"] = name.toStdString();
    j["type"] = type;
    j["module_type"] = moduleType;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

std::optional<qint64> TransactionTypeModel::getModuleTypeId(const QString& moduleKey, qint64 documentType)
{
    struct Entry {
        const char* key;
        qint64 documentType;
        qint64 moduleCode;
    };
    static constexpr Entry table[] = {
        {"purchase", 1, 1}, {"purchase", 2, 2}, {"purchase", 3, 3}, {"sale", 1, 4},    {"sale", 2, 5},
        {"sale", 3, 6},     {"sale", 4, 11},    {"parties", 1, 7},  {"parties", 2, 8}, {"payment", 1, 9},
        {"payment", 2, 10},
    };
    for (const Entry& e : table) {
        if (moduleKey == QLatin1String(e.key) && documentType == e.documentType) return e.moduleCode;
    }
    return std::nullopt;
}
