#include "models/shown_names.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "models/transaction_model.h"

std::optional<QString> ShownNames::moduleKind(std::optional<long long> moduleType)
{
    if (!moduleType)
        return std::nullopt;
    switch (*moduleType) {
    case 1: return loc("kindPurchaseOrder");
    case 2: return loc("kindPurchaseBill");
    case 3: return loc("kindPurchaseReturn");
    case 4: return loc("kindSaleOrder");
    case 5: return loc("kindSaleBill");
    case 6: return loc("kindSaleReturn");
    case 7:
    case 8: return loc("kindOpeningBalance");
    case 9: return loc("kindPaymentIn");
    case 10: return loc("kindPaymentOut");
    case 11: return loc("kindQuotation");
    default: return std::nullopt;
    }
}

QString ShownNames::transactionKind(const TransactionModel& t)
{
    QString kind;
    if (auto known = moduleKind(t.moduleType ? std::optional<long long>(code(*t.moduleType)) : std::nullopt))
        kind = *known;
    else if (t.typeName && !t.typeName->isEmpty())
        kind = *t.typeName;
    else
        kind = t.transactionType == TransactionDirection::credit ? loc("kindCredit") : t.transactionType == TransactionDirection::debit ? loc("kindDebit") : loc("docListUnknown");
    // A payment whose cheque bounced is listed as such: it paid nothing.
    if (t.chequeBounced)
        kind += QStringLiteral(" (") + loc("chequeBouncedStatus") + QLatin1Char(')');
    return kind;
}
