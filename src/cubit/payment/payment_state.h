#pragma once

#include "models/transaction_model.h"

#include <QSet>
#include <QString>

#include <map>
#include <variant>
#include <vector>

struct PaymentInitial {
    bool operator==(const PaymentInitial&) const = default;
};
struct PaymentLoading {
    bool operator==(const PaymentLoading&) const = default;
};
// One page (or every page appended so far) of the payment list with the totals of all matches
// (the amount leaves out payments whose cheque bounced).
struct PaymentListLoaded {
    std::vector<TransactionModel> payments;
    double totalAmount = 0.0;
    qint64 totalCount = 0;
    bool hasMore = false;
    std::map<QString, qint64> paymentModes; // transaction id -> 1 cash, 2 cheque, 3 bank
    QSet<QString> pendingCheques;
    QSet<QString> bouncedCheques; // shown payments whose cheque bounced: they count for nothing
    bool operator==(const PaymentListLoaded&) const = default;
};
struct PaymentSuccess {
    bool operator==(const PaymentSuccess&) const = default;
};
struct PaymentError {
    QString message;
    bool operator==(const PaymentError&) const = default;
};
using PaymentState = std::variant<PaymentInitial, PaymentLoading, PaymentListLoaded, PaymentSuccess, PaymentError>;
