#pragma once

#include "utils/amounts/money.h"

#include <QString>

#include <optional>

// One payment row of a document being edited, the same value from the payment section (the
// desktop form's rows, the phone's cards) through the editor to the save: the account paid into
// (none: a cheque), the amount, the reference and, for a row loaded from a stored document, its
// payment line's id, its cheque and whether that cheque bounced.
//
// The amount keeps the text as typed (a field shows what is being typed, "12." included) and what
// it reads as: whole paise, read by the one strict reader (no minus, no exponent, no commas, no
// "inf" or "nan"), or why it cannot be read.
class PaymentRow {
public:
    QString id;          // the stored payment line's id; empty for a new row
    QString accountId;   // the bank or cash account; empty for a cheque
    QString ref;         // the reference number
    QString chequeId;    // a loaded cheque row's cheque
    bool chequeBounced = false;

    PaymentRow() = default;
    // A new row into `accountId` with `amountText` as typed.
    PaymentRow(QString accountId, const QString& amountText, QString ref = {});

    bool isCheque() const { return accountId.isEmpty(); }
    // A cheque row whose cheque bounced: it paid nothing.
    bool paidNothing() const { return isCheque() && chequeBounced; }

    const QString& amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    // The amount as stored on a payment line, shown as the shortest text that reads back ("100.0").
    void setStoredAmount(double rupees);
    // Whether an amount is written (blanks are none).
    bool hasAmount() const { return !m_amountText.trimmed().isEmpty(); }
    // The amount in paise, or none (blank or unreadable: refusal() says which).
    const std::optional<amounts::Money>& amount() const { return m_amount.value; }
    amounts::NumberRefusal refusal() const { return m_amount.refusal; }
    // Why a written amount cannot be taken, in the language in effect (naming the text); none when
    // it is blank or reads.
    std::optional<QString> refusalText() const;
    // What the row pays: its amount, nothing when blank, unreadable or a bounced cheque.
    amounts::Money paid() const;

    bool operator==(const PaymentRow& o) const
    {
        return id == o.id && accountId == o.accountId && ref == o.ref && chequeId == o.chequeId && chequeBounced == o.chequeBounced
               && m_amountText == o.m_amountText;
    }

private:
    QString m_amountText;
    amounts::MoneyRead m_amount;
};
