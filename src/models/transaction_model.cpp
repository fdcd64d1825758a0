#include "models/transaction_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using Tx = TransactionModel;
const auto kTransactionFields = jf::table<Tx>(
    jf::field("id", &Tx::id, jf::optText),
    jf::field("company_id", &Tx::companyId, jf::text),
    jf::field("transaction_type_id", &Tx::transactionTypeId, jf::text),
    jf::field("financial_year_id", &Tx::financialYearId, jf::optText),
    jf::field("prefix_id", &Tx::prefixId, jf::optText),
    jf::field("prefix", &Tx::prefix, jf::optText),
    jf::field("receipt_no", &Tx::receiptNo, jf::optText),
    jf::field("party_id", &Tx::partyId, jf::optText),
    jf::field("transaction_type", &Tx::transactionType, jf::integer<1>),
    jf::field("amount", &Tx::amount, jf::real),
    jf::field("balance_amount", &Tx::balanceAmount, jf::real),
    jf::field("details", &Tx::details, jf::optText),
    jf::field("attachment", &Tx::attachment, jf::optText),
    jf::field("payment_status", &Tx::paymentStatus, jf::integer<1>),
    jf::field("purchase_id", &Tx::purchaseId, jf::optText),
    jf::field("sale_id", &Tx::saleId, jf::optText),
    jf::field("transaction_date", &Tx::transactionDate, jf::optDate),
    jf::synced<Tx>(),
    jf::stamps<Tx>());

using Payment = TransactionPaymentModel;
const auto kTransactionPaymentFields = jf::table<Payment>(
    jf::field("id", &Payment::id, jf::optText),
    jf::field("transaction_id", &Payment::transactionId, jf::text),
    jf::field("payment_type", &Payment::paymentType, jf::integer<1>),
    jf::field("account_id", &Payment::accountId, jf::optText),
    jf::field("cheque_id", &Payment::chequeId, jf::optText),
    jf::field("amount", &Payment::amount, jf::real),
    jf::field("ref_no", &Payment::refNo, jf::optText),
    jf::field("payment_date", &Payment::paymentDate, jf::requiredDate),
    jf::field("payment_status", &Payment::paymentStatus, jf::integer<1>),
    jf::field("payment_transaction_id", &Payment::paymentTransactionId, jf::optText),
    jf::synced<Payment>(),
    jf::stamps<Payment>());

using TxType = TransactionTypeModel;
const auto kTransactionTypeFields = jf::table<TxType>(
    jf::field("id", &TxType::id, jf::optText),
    jf::field("name", &TxType::name, jf::text),
    jf::field("type", &TxType::type, jf::integer<1>),
    jf::field("module_type", &TxType::moduleType, jf::integer<1>),
    jf::stamps<TxType>(),
    jf::synced<TxType>());

}  // namespace

TransactionModel TransactionModel::fromJson(const OrderedJson& j) { return kTransactionFields.read(j); }

OrderedJson TransactionModel::toJson() const { return kTransactionFields.write(*this); }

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
    applyStampPatch(m, p);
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
    return kTransactionPaymentFields.read(j);
}

OrderedJson TransactionPaymentModel::toJson() const { return kTransactionPaymentFields.write(*this); }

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
    applyStampPatch(m, p);
    return m;
}

TransactionTypeModel TransactionTypeModel::fromJson(const OrderedJson& j) { return kTransactionTypeFields.read(j); }

OrderedJson TransactionTypeModel::toJson() const { return kTransactionTypeFields.write(*this); }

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
