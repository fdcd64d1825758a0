#include "cubit/sale_editor/document_totals.h"

#include "models/gst_split.h"
#include "models/stored_codes.h"
#include "utils/amounts/money.h"
#include "utils/decimal_text.h"

#include <cmath>

namespace document_totals {

using amounts::Money;

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    return shortestDecimalText(value);
}

double roundHalfAway(double value)
{
    return std::round(value); // std::round already rounds halfway cases away from zero
}

double roundTo2(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

LineMoney rowMoney(const DocumentLine& line, qint64 priceTaxType)
{
    return LineArithmetic(int(priceTaxType)).figures(line);
}

LineSummary orderSummary(const QList<DocumentLine>& lines, qint64 priceTaxType)
{
    Money subtotal, tax, discount;
    for (const DocumentLine& line : lines) {
        const LineMoney m = rowMoney(line, priceTaxType);
        subtotal += m.subTotal;
        tax += m.tax;
        discount += m.discount;
    }
    return {subtotal.rupees(), tax.rupees(), discount.rupees()};
}

double extraChargesAmount(const std::vector<AdditionalChargeModel>& charges)
{
    return amounts::moneySumOf(charges, [](const AdditionalChargeModel& c) { return Money::roundedFrom(c.amount); }).rupees();
}

double extraChargesTax(const std::vector<AdditionalChargeModel>& charges, bool interState)
{
    return amounts::moneySumOf(charges, [&](const AdditionalChargeModel& c) {
               return gst_split::chargeTax(c.amount, c.isTaxable, c.taxRate, interState);
           })
        .rupees();
}

std::vector<AdditionalChargeModel> chargesWithTax(std::vector<AdditionalChargeModel> charges, bool interState)
{
    for (AdditionalChargeModel& c : charges)
        c.taxAmount = gst_split::chargeTax(c.amount, c.isTaxable, c.taxRate, interState).rupees();
    return charges;
}

QString chargeRateSumText(const std::vector<AdditionalChargeModel>& charges)
{
    double sum = 0.0;
    for (const auto& c : charges)
        if (c.isTaxable && c.taxRate > 0)
            sum += c.taxRate;
    if (sum == std::floor(sum))
        return QString::number(qint64(sum));
    QString text = QString::number(sum, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

double roundOff(double preTotal, bool enabled)
{
    if (!enabled || !std::isfinite(preTotal))
        return 0.0;
    const Money shown = Money::roundedFrom(preTotal);
    return (shown.toWholeRupees() - shown).rupees();
}

bool roundOffWasOn(double storedTotal)
{
    if (!std::isfinite(storedTotal))
        return true;
    return std::abs(storedTotal - std::round(storedTotal)) < 0.005;
}

double advanceAmount(const QList<PaymentRow>& paymentRows)
{
    return amounts::moneySumOf(paymentRows, &PaymentRow::paid).rupees();
}

double linkedAmount(const OrderedJson& linkedPaymentData)
{
    double sum = 0.0;
    if (!linkedPaymentData.is_array())
        return sum;
    for (const auto& entry : linkedPaymentData) {
        if (!entry.is_object() || !entry.contains("amount"))
            continue;
        const auto& a = entry["amount"];
        if (a.is_number())
            sum += a.get<double>();
        else if (a.is_string())
            sum += amounts::parseAmount(QString::fromStdString(a.get<std::string>()));
    }
    return sum;
}

QList<PaymentRow> meaningfulPayments(const QList<PaymentRow>& paymentRows)
{
    QList<PaymentRow> out;
    for (const PaymentRow& row : paymentRows)
        if (!row.isCheque() && row.hasAmount())
            out << row;
    return out;
}

namespace {

bool isCashAccount(const std::vector<AccountModel>& accounts, const QString& id)
{
    for (const auto& a : accounts)
        if (a.id == id && a.type == AccountType::cash)
            return true;
    return false;
}

} // namespace

bool isSingleCashPayment(const QList<PaymentRow>& paymentRows, const std::vector<AccountModel>& accounts, double payable)
{
    if (payable <= 0)
        return false;
    const auto payments = meaningfulPayments(paymentRows);
    if (payments.size() != 1)
        return false;
    const PaymentRow& only = payments.front();
    if (only.isCheque() || !isCashAccount(accounts, only.accountId))
        return false;
    return payable <= only.paid().rupees() + 0.01;
}

std::optional<CashDiscount> potentialCashDiscount(double base, const QString& discountType, double value)
{
    if (value <= 0 || base <= 0)
        return std::nullopt;
    const double discount = discountType == QLatin1String("percentage") ? roundTo2(value * base / 100) : value;
    if (discount <= 0)
        return std::nullopt;
    return CashDiscount{discount, base - discount};
}

bool cashPaymentsHaveAmount(const QList<PaymentRow>& paymentRows, const std::vector<AccountModel>& accounts)
{
    for (const PaymentRow& row : paymentRows)
        if (!row.isCheque() && isCashAccount(accounts, row.accountId) && !row.hasAmount())
            return false;
    return true;
}

} // namespace document_totals
