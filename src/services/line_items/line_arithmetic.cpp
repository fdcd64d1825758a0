#include "services/line_items/line_arithmetic.h"

#include "models/gst_split.h"
#include "models/stored_codes.h"

#include "utils/amounts/amount_text.h"

#include <cmath>

using amounts::fixed2;
using amounts::Money;
using amounts::parseAmount;

namespace {

struct Figures {
    double q, p, dp, da, tp, ta, t;
};

Figures read(const LineTexts& l)
{
    return {parseAmount(l.qty),    parseAmount(l.price),  parseAmount(l.discPct), parseAmount(l.discAmt),
            parseAmount(l.taxPct), parseAmount(l.taxAmt), parseAmount(l.total)};
}

Figures read(const DocumentLine& l)
{
    return {l.quantity, l.pricePerUnit, l.discountPercentage, l.discountAmount, l.taxPercentage, l.taxAmount.rupees(),
            l.typedTotal ? l.typedTotal->rupees() : 0.0};
}

// The amount that includes tax (a typed total, or a price with tax inside less the discount), or
// none when the taxable value is worked out forwards.
std::optional<Money> insideTotal(const Figures& f, bool typedTotal, int priceTaxType)
{
    if (typedTotal && f.t > 0)
        return Money::roundedFrom(f.t);
    if (qint64(priceTaxType) == PriceTaxType::exclusive)
        return std::nullopt;
    const double x = f.p * 100 / (f.tp + 100) * f.q - f.da;
    return Money::roundedFrom(x + f.tp * x / 100);
}

LineMoney figuresOf(const Figures& f, bool typedTotal, int priceTaxType)
{
    LineMoney m;
    m.discount = Money::roundedFrom(f.da);
    m.tax = Money::roundedFrom(f.ta);
    if (const auto inside = insideTotal(f, typedTotal, priceTaxType)) {
        m.total = *inside;
        m.taxable = m.total - m.tax;
        m.subTotal = m.taxable + m.discount;
        return m;
    }
    m.subTotal = Money::roundedFrom(f.p * f.q);
    m.taxable = m.subTotal - m.discount;
    m.total = m.taxable + m.tax;
    return m;
}

bool usable(double v)
{
    return std::isfinite(v);
}

} // namespace

std::optional<Money> LineArithmetic::totalWithTaxInside(const LineTexts& line) const
{
    return insideTotal(read(line), line.manualTotal, m_priceTaxType);
}

Money LineArithmetic::taxOfParts(const LineTexts& line) const
{
    const Figures f = read(line);
    if (f.tp == 0)
        return Money();
    const auto rates = gst_split::supplyRates(f.tp, m_interState);
    if (const auto inside = totalWithTaxInside(line))
        return gst_split::sumOf(gst_split::parts(*inside, true, f.tp, rates));
    const Money taxable = Money::roundedFrom(f.p * f.q) - Money::roundedFrom(f.da);
    return gst_split::sumOf(gst_split::parts(taxable, false, f.tp, rates));
}

LineMoney LineArithmetic::figures(const LineTexts& line) const
{
    return figuresOf(read(line), line.manualTotal, m_priceTaxType);
}

LineMoney LineArithmetic::figures(const DocumentLine& line) const
{
    return figuresOf(read(line), line.typedTotal.has_value(), m_priceTaxType);
}

double LineArithmetic::lineSubTotal(const LineTexts& line) const
{
    return figures(line).subTotal.rupees();
}

double LineArithmetic::taxableAmt(const LineTexts& line) const
{
    return figures(line).taxable.rupees();
}

double LineArithmetic::rowTotal(const LineTexts& line) const
{
    return figures(line).total.rupees();
}

double LineArithmetic::priceWithoutTax(const LineTexts& line) const
{
    const Figures f = read(line);
    if (qint64(m_priceTaxType) == PriceTaxType::inclusive && f.tp > 0)
        return f.p * 100 / (f.tp + 100);
    return f.p;
}

void LineArithmetic::recalculateDiscount(LineTexts& line) const
{
    const Figures f = read(line);
    const double base = priceWithoutTax(line) * f.q;
    if (f.dp != 0) {
        line.discAmt = fixed2(base * f.dp / 100);
        return;
    }
    if (f.da == 0)
        return;
    line.discPct = base == 0 ? fixed2(0) : fixed2(f.da / base * 100);
}

void LineArithmetic::recalculateTax(LineTexts& line) const
{
    line.taxAmt = fixed2(taxOfParts(line).rupees());
}

void LineArithmetic::recalculateAmount(LineTexts& line) const
{
    line.manualTotal = false;
    const Figures f = read(line);
    if (f.q > 0 && f.p > 0) {
        recalculateDiscount(line);
        // The total follows from the tax its parts make, whatever the tax text says so far.
        LineTexts worked = line;
        worked.taxAmt = fixed2(taxOfParts(line).rupees());
        line.total = fixed2(figures(worked).total.rupees());
    } else {
        line.total = QString();
    }
}

void LineArithmetic::discountPctTyped(LineTexts& line, double typed) const
{
    const double b = priceWithoutTax(line);
    line.discAmt = fixed2(b * parseAmount(line.qty) * typed / 100);
    recalculateTax(line);
}

void LineArithmetic::discountAmtTyped(LineTexts& line, double typed) const
{
    const double base = priceWithoutTax(line) * parseAmount(line.qty);
    line.discPct = base == 0 ? fixed2(0) : fixed2(typed / base * 100);
    recalculateTax(line);
}

void LineArithmetic::recalculateQtyFromDiscountPct(LineTexts& line, double typed) const
{
    const Figures f = read(line);
    if (f.p <= 0 || f.t <= 0)
        return;
    const double b = priceWithoutTax(line);
    const double q = f.t / ((1 - typed / 100) * b * (1 + f.tp / 100));
    // A discount of 100 % or more leaves no quantity that gives the typed total: the discount
    // wins and the line is worked forward from its quantity again.
    if (!usable(q) || q < 0) {
        releaseTypedTotal(line, [&] { discountPctTyped(line, typed); });
        return;
    }
    line.discAmt = fixed2(b * q * typed / 100);
    line.qty = fixed2(q);
    recalculateTax(line);
}

void LineArithmetic::recalculateQtyFromDiscountAmt(LineTexts& line, double typed) const
{
    const Figures f = read(line);
    if (f.p <= 0 || f.t <= 0)
        return;
    const double b = priceWithoutTax(line);
    const double q = (f.t / (1 + f.tp / 100) + typed) / b;
    // A discount amount that leaves no quantity for the typed total (a negative one beyond it).
    if (!usable(q) || q < 0) {
        releaseTypedTotal(line, [&] { discountAmtTyped(line, typed); });
        return;
    }
    line.discPct = b * q == 0 ? fixed2(0) : fixed2(typed / (b * q) * 100);
    line.qty = fixed2(q);
    recalculateTax(line);
}

void LineArithmetic::releaseTypedTotal(LineTexts& line, const std::function<void()>& forward) const
{
    line.manualTotal = false;
    forward();
    const double t = rowTotal(line);
    line.total = fixed2(usable(t) ? t : 0.0);
}

bool LineArithmetic::recalculateFromAmount(LineTexts& line) const
{
    const Figures f = read(line);
    if (f.p <= 0 || f.t <= 0) {
        line.manualTotal = false;
        return false;
    }
    const double b = priceWithoutTax(line);
    const double g = 1 + f.tp / 100;
    double q;
    if (f.dp != 0)
        q = f.t / (b * (1 - f.dp / 100) * g);
    else if (f.da != 0)
        q = (f.t / g + f.da) / b;
    else
        q = f.t / (b * g);
    line.manualTotal = true;
    if (usable(q) && q >= 0)
        line.qty = fixed2(q);
    recalculateDiscount(line);
    recalculateTax(line);
    return true;
}

int LineArithmetic::priceDecimalsForFactor(double factor)
{
    if (!(factor > 1) || !usable(factor))
        return 2;
    return 2 + int(std::ceil(std::log(factor) / std::log(10.0)));
}

void LineArithmetic::changeUnit(LineTexts& line, double basePrice, double previousFactor, double factor) const
{
    if (!usable(factor) || factor <= 0)
        factor = 1;
    if (!usable(previousFactor) || previousFactor <= 0)
        previousFactor = 1;
    const double q0 = parseAmount(line.qty) / previousFactor;
    if (q0 > 0)
        line.qty = fixed2(q0 * factor);
    line.price = amounts::toFixed(basePrice / factor, priceDecimalsForFactor(factor));
    if (line.manualTotal) {
        recalculateFromAmount(line);
    } else {
        recalculateDiscount(line);
        recalculateTax(line);
        recalculateAmount(line);
    }
}

std::optional<double> LineArithmetic::wholesalePrice(const std::vector<ItemWholesalePriceModel>& slabs, double qty, double sellingPrice)
{
    if (slabs.empty())
        return std::nullopt;
    const ItemWholesalePriceModel* best = nullptr;
    for (const auto& s : slabs) {
        if (s.minQuantity <= qty && (!best || s.minQuantity > best->minQuantity))
            best = &s;
    }
    return best ? best->price : sellingPrice;
}

LineTaxSplit LineArithmetic::taxSplit(double taxPct, double taxAmt, bool interState)
{
    LineTaxSplit s;
    if (interState) {
        s.igstPct = taxPct;
        s.igstAmt = gst_split::split(taxAmt, taxPct, {{gst_split::Part::igst, taxPct}}).front().amount;
        return s;
    }
    s.cgstPct = taxPct / 2;
    s.sgstPct = taxPct / 2;
    // The halves add up to the line's tax to the paisa, as the stored split and the invoice have them.
    const gst_split::Halves h = gst_split::halves(taxAmt);
    s.cgstAmt = h.cgst;
    s.sgstAmt = h.sgst;
    return s;
}
