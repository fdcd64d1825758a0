#include "models/payment_row.h"

#include "generated/app_localizations.h"

namespace {

// A payment is an amount of 0 or more in plain figures.
constexpr amounts::NumberRules kPaymentAmount{.minus = false};

} // namespace

PaymentRow::PaymentRow(QString account, const QString& amountText, QString reference)
    : accountId(std::move(account))
    , ref(std::move(reference))
{
    setAmountText(amountText);
}

void PaymentRow::setAmountText(const QString& text)
{
    m_amountText = text;
    m_amount = amounts::readMoney(text, kPaymentAmount);
}

void PaymentRow::setStoredAmount(double rupees)
{
    setAmountText(amounts::shortestReal(rupees));
}

std::optional<QString> PaymentRow::refusalText() const
{
    if (m_amount || m_amount.refusal == amounts::NumberRefusal::blank)
        return std::nullopt;
    return locFormat("paymentAmountRefused", {m_amountText.trimmed(), amounts::refusalText(m_amount.refusal)});
}

amounts::Money PaymentRow::paid() const
{
    return paidNothing() ? amounts::Money() : m_amount.value.value_or(amounts::Money());
}
