/*
 * Computes the money figures of a cart line by writing its numbers as editor texts, running
 * LineArithmetic over them and reading the results back. The single-figure getters all go through
 * figuresOf(), and nothing is cached, so a changed quantity, price or discount shows in the next
 * call.
 */
#include "cubit/pos/pos_cart_item_model.h"

#include "models/json_rules.h"
#include "services/line_items/line_arithmetic.h"
#include "utils/amounts/amount_text.h"

namespace {

using LineFigures = PosCartItemModel::Figures;

// The line as the document editor would compute it from the same figures.
LineFigures figuresOf(const PosCartItemModel& line)
{
    const LineArithmetic arithmetic(line.priceTaxType());
    LineTexts t;
    t.qty = amounts::shortestReal(line.quantity);
    t.price = amounts::shortestReal(line.unitPrice);
    t.taxPct = amounts::shortestReal(line.taxRate());
    // A fixed amount wins over the percent.
    if (line.discountAmount > 0) {
        // Only one of the two fields carries a value. With an amount of 10 and a percent of 5, the
        // arithmetic gets the amount and a percent of "0".
        t.discAmt = amounts::fixed2(line.discountAmount);
        t.discPct = QStringLiteral("0");
    } else if (line.discountPercent > 0) {
        t.discPct = amounts::shortestReal(line.discountPercent);
        t.discAmt = QStringLiteral("0");
    } else {
        t.discPct = QStringLiteral("0");
        t.discAmt = QStringLiteral("0");
    }
    // The order matters: the tax is computed on the amount less the discount, and the line total
    // needs both.
    arithmetic.recalculateDiscount(t);
    arithmetic.recalculateTax(t);
    arithmetic.recalculateAmount(t);
    LineFigures f;
    f.subTotalWithoutTax = amounts::roundTo(arithmetic.lineSubTotal(t), 2);
    f.discount = amounts::parseAmount(t.discAmt);
    f.taxable = amounts::roundTo(arithmetic.taxableAmt(t), 2);
    f.tax = amounts::parseAmount(t.taxAmt);
    f.total = amounts::parseAmount(t.total);
    return f;
}

} // namespace

PosCartItemModel PosCartItemModel::copyWith(const Patch& p) const
{
    // The patch's unit is a nested optional, which separates "leave the unit" from "set it to
    // none". No price is recalculated for a new unit here.
    PosCartItemModel m = *this;
    applyPatch(m.unit, p.unit);
    applyPatch(m.quantity, p.quantity);
    applyPatch(m.unitPrice, p.unitPrice);
    applyPatch(m.discountPercent, p.discountPercent);
    applyPatch(m.discountAmount, p.discountAmount);
    return m;
}

bool PosCartItemModel::isTaxInclusiveWord(const QString& taxType)
{
    // Every other word, a misspelt one included, counts as without tax. " With_Tax " is trimmed
    // and lowered and gives true.
    const QString w = taxType.trimmed().toLower();
    return w.isEmpty() || w == QLatin1String("with_tax") || w == QLatin1String("inclusive");
}

PosCartItemModel::Figures PosCartItemModel::figures() const
{
    return figuresOf(*this);
}

double PosCartItemModel::gross() const
{
    return unitPrice * quantity;
}

double PosCartItemModel::calculatedDiscount() const
{
    return figuresOf(*this).discount;
}

double PosCartItemModel::taxableAmount() const
{
    return figuresOf(*this).taxable;
}

double PosCartItemModel::taxAmount() const
{
    return figuresOf(*this).tax;
}

double PosCartItemModel::total() const
{
    return figuresOf(*this).total;
}

double PosCartItemModel::amountAfterDiscount() const
{
    // At a price of 118 with 18% tax and a 10% discount, the discount is 10 (taken of 100), so
    // this gives 108.
    return gross() - calculatedDiscount();
}

double PosCartItemModel::subTotalWithoutTax() const
{
    return figuresOf(*this).subTotalWithoutTax;
}
