#pragma once

#include <QString>

#include <optional>

struct TransactionModel;

// Names the screens show for codes whose stored text is English: the kind of a ledger
// transaction (the server sends the kinds with English names) in the interface language.
class ShownNames {
public:
    // The kind by its module code (1 purchase order ... 11 quotation); without a known code the
    // stored name, else "Credit" or "Debit" by the direction; " (Bounced)" after it for a payment
    // whose cheque bounced.
    static QString transactionKind(const TransactionModel& t);
    static std::optional<QString> moduleKind(std::optional<long long> moduleType);
};
