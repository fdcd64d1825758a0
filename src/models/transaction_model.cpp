#include "models/transaction_model.h"
#include "models/record_text.h"

#include "models/records/transaction_model_json.inc"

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

int record_text::append(std::string& out, const TransactionModel& record, Without without)
{
    return kTransactionModelFields.writeText(out, record, without);
}

int record_text::append(std::string& out, const TransactionPaymentModel& record, Without without)
{
    return kTransactionPaymentModelFields.writeText(out, record, without);
}

