#pragma once

#include "models/transaction_model.h"
#include "models/json_rules.h"

#include <QString>

#include <optional>
#include <vector>

// One part of a payment (or document) given to one open ledger transaction of the same party.
struct PaymentLinkEntry {
    TransactionModel transaction; // the transaction linked to, as it was offered
    QString transactionId;
    double amount = 0.0;           // the part given to it
    double remainingBalance = 0.0; // its open balance after this link
    std::optional<double> balance; // its open balance before this link, when known

    bool operator==(const PaymentLinkEntry&) const = default;
};

// The link entries as the payment state holder takes them: [{"transactionId", "amount"}, ...].
OrderedJson linkEntriesJson(const std::vector<PaymentLinkEntry>& entries);
double linkedTotal(const std::vector<PaymentLinkEntry>& entries);
double remainingTotal(const std::vector<PaymentLinkEntry>& entries);

// The number as the form writes it into an amount box: the shortest text that reads back as the
// same number, whole numbers with ".0" (500 -> "500.0", 0.1 -> "0.1").
QString plainDecimalText(double value);

// The arithmetic of the link dialog: which open transactions get how much of `paidAmount`.
// Items stay in the order they were first touched; an unticked item carries 0.
class PaymentLinkModel {
public:
    struct Item {
        TransactionModel transaction; // its balanceAmount is the balance the item may take
        double linkedAmount = 0.0;
        bool isSelected = false;
        // The amount the item held before the user began typing into its box: a refused amount
        // brings it back.
        double settledAmount = 0.0;
    };
    enum class AmountResult { accepted, ignored, overBalance };

    PaymentLinkModel(double paidAmount, std::vector<TransactionModel> offered);

    // Pre-selects the earlier links; an entry's balance is taken from the offered transaction
    // when it is offered, else from the entry.
    void prePopulate(const std::vector<PaymentLinkEntry>& existing);
    // The item position of an offered transaction (created unticked when missing).
    int itemFor(int offeredIndex);
    void toggle(int item);
    // A typed amount: below 0 is ignored; above the open balance it is refused and the item goes
    // back to the amount it held before the typing began, so the box can show what is linked.
    AmountResult setLinkedAmount(int item, double amount);
    // The typing into an item's box is over: its amount is the one a later refusal goes back to.
    void settle(int item);
    // Gives the amount out greedily in the order offered.
    void autoLink();
    void reset();
    // The chosen links; none when the linked total exceeds the paid amount.
    std::optional<std::vector<PaymentLinkEntry>> done() const;

    double paidAmount() const { return m_paid; }
    double unusedBalance() const;
    // Whether the links come to more than was paid (by more than half a paisa): the footer warns,
    // Done is disabled and refuses.
    bool overLinked() const;
    // Whether a transaction's balance after its link is still open (half a paisa or less is settled).
    static bool leftOpen(double balanceAfterLink);
    const std::vector<Item>& items() const { return m_items; }
    const std::vector<TransactionModel>& offered() const { return m_offered; }
    // The open balance a row may take: the offered transaction's balance.
    double capFor(int item) const;
    // Whether a row's checkbox can be used.
    bool canToggle(int item) const;

private:
    void settleAll();

    double m_paid;
    std::vector<TransactionModel> m_offered;
    std::vector<Item> m_items;
};
