#include "models/transaction_model.h"
#include "models/document_kind.h"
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

std::optional<ModuleType> TransactionTypeModel::getModuleTypeId(const QString& moduleKey, qint64 documentType)
{
    if (moduleKey == QLatin1String("purchase") || moduleKey == QLatin1String("sale")) {
        const DocumentSide side = moduleKey == QLatin1String("sale") ? DocumentSide::sale : DocumentSide::purchase;
        const auto kind = DocumentKind::of(side, codeOf<DocumentType>(documentType));
        return kind ? std::optional(kind->moduleType()) : std::nullopt;
    }
    if (moduleKey == QLatin1String("parties")) {
        if (documentType == BalanceDirection::toReceive)
            return ModuleType::openingToReceive;
        if (documentType == BalanceDirection::toPay)
            return ModuleType::openingToPay;
    }
    if (moduleKey == QLatin1String("payment")) {
        if (documentType == PaymentDirection::paymentIn)
            return ModuleType::paymentIn;
        if (documentType == PaymentDirection::paymentOut)
            return ModuleType::paymentOut;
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

