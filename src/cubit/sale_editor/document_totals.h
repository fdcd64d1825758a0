#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/document_line.h"
#include "models/json_rules.h"
#include "models/payment_row.h"
#include "services/line_items/line_arithmetic.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The money figures of a document being edited, derived from the editor's lines, charges and
// payments. A payment row's amount is read as money (PaymentRow); a blank or unreadable one pays
// nothing here (the save refuses it with its reason). The document's
// figures are whole paise made of the rounded figures below them: each line as the grid works it
// out, the sums of the lines and charges, the round-off of that amount to the whole rupee.
// Nothing here fails.
namespace document_totals {

// The name of the charge the sale editor adds by itself on bills paid in cash.
inline const QString kSpecialCashDiscount = QStringLiteral("Special Cash Discount");

// The shortest decimal text that reads back as `value`; a whole number keeps one decimal ("5.0").
QString decimalText(double value);
// Halves away from zero (2.5 -> 3, -2.5 -> -3).
double roundHalfAway(double value);
// `value` rounded to two decimals through its two-decimal text.
double roundTo2(double value);

struct LineSummary {
    double subtotal = 0.0;
    double totalTax = 0.0;
    double totalDiscount = 0.0;
};

// One line's figures as the grid works them out (its typed total governing while set): what the
// line stores and what the sums add.
LineMoney rowMoney(const DocumentLine& line, qint64 priceTaxType);

// Sub-total, tax and discount of the lines: the sums of their rowMoney figures.
LineSummary orderSummary(const QList<DocumentLine>& lines, qint64 priceTaxType);

// The charges' amounts, each to the paisa, added.
double extraChargesAmount(const std::vector<AdditionalChargeModel>& charges);
// The taxable charges' taxes (gst_split::chargeTax for the document's supply), added.
double extraChargesTax(const std::vector<AdditionalChargeModel>& charges, bool interState);
// The charges as they are saved: each one's tax worked for the document's supply.
std::vector<AdditionalChargeModel> chargesWithTax(std::vector<AdditionalChargeModel> charges, bool interState);
// The sum of the taxable charges' positive rates as shown in "Additional Tax (18%)": whole
// numbers without decimals, else up to two decimals without trailing zeros.
QString chargeRateSumText(const std::vector<AdditionalChargeModel>& charges);

// The whole rupee nearest to `preTotal` as shown to the paisa (halves away from zero) less that
// amount; 0 when switched off.
double roundOff(double preTotal, bool enabled);

// Whether a stored document's total was made with the round-off switch on: a total rounded off
// is a whole number, one made with the switch off keeps its paise (a whole figure either way
// gives the same total).
bool roundOffWasOn(double storedTotal);

// What the payment rows pay, less the cheques that bounced (in rupees, to the paisa).
double advanceAmount(const QList<PaymentRow>& paymentRows);
// Sum of "amount" over the linked payments (a JSON array of maps).
double linkedAmount(const OrderedJson& linkedPaymentData);

// Payment rows with an account and a written amount.
QList<PaymentRow> meaningfulPayments(const QList<PaymentRow>& paymentRows);
// Exactly one meaningful payment, into a cash account (type 2), covering `payable` to within 0.01.
bool isSingleCashPayment(const QList<PaymentRow>& paymentRows, const std::vector<AccountModel>& accounts, double payable);

struct CashDiscount {
    double discount = 0.0;
    double payable = 0.0;
};
// The discount a bill would earn and the amount one cash payment must reach, or none. `base` is
// the document before round-off, without the discount charge itself.
std::optional<CashDiscount> potentialCashDiscount(double base, const QString& discountType, double value);

// True when every cash-account row has an amount (rows without account or of other accounts pass).
bool cashPaymentsHaveAmount(const QList<PaymentRow>& paymentRows, const std::vector<AccountModel>& accounts);

} // namespace document_totals
