#pragma once

#include "models/party_model.h"
#include "models/stored_codes.h"
#include "screens/payments/shared/payment_link.h"

#include <memory>
#include <optional>
#include <vector>

class TransactionCubit;

// What the link dialog settles: `paidAmount` against the party's open transactions.
struct PaymentLinkArgs {
    PartyModel party;
    double paidAmount = 0.0;
    qint64 paymentType = code(PaymentDirection::paymentIn); // a payment out offers what it settles, anything else what a payment in settles
    std::vector<PaymentLinkEntry> existingLinks;
    std::optional<QString> exceptionTransactionId;
    std::optional<QString> avoidTransactionId;
    // Offers only the transactions the payment type settles (a payment in never settles a bill
    // the business has to pay).
    bool onlyModuleTypes = false;
};

// The core of the link dialog, shared by the desktop dialog and the phone page: the party's
// transactions as the reader loads them, the link model over the offered ones, and Done. The
// faces draw the model and pass the taps and typed amounts to it.
class PaymentLinkSession {
public:
    explicit PaymentLinkSession(PaymentLinkArgs args);
    ~PaymentLinkSession();

    // The module codes offered for a payment type.
    static std::vector<qint64> moduleTypesFor(qint64 paymentType);

    const PaymentLinkArgs& args() const { return m_args; }
    // The reader of the party's transactions; its `changed` asks for `takeLoaded`.
    TransactionCubit* reader() const { return m_reader.get(); }
    PaymentLinkModel* model() const { return m_model.get(); }
    bool loading() const { return m_loading; }
    // Asks the reader for the party's transactions of the payment's module codes.
    void fetch();
    // Takes the reader's state after a change: a loaded list becomes the model (with the links
    // given before); true once the reading is over, `failure` then holding a failed read's message.
    bool takeLoaded(std::optional<QString>* failure);
    // The chosen links; none, with the error shown, when they come to more than was paid.
    std::optional<std::vector<PaymentLinkEntry>> done() const;

private:
    PaymentLinkArgs m_args;
    std::shared_ptr<TransactionCubit> m_reader;
    std::unique_ptr<PaymentLinkModel> m_model;
    bool m_loading = true;
};
