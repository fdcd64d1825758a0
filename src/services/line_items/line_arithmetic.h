#pragma once

#include "models/document_line.h"
#include "models/item_model.h"
#include "models/stored_codes.h"
#include "utils/amounts/money.h"

#include <QString>

#include <functional>

#include <optional>
#include <vector>

// The number texts of one document line. Numbers live only as these texts: a value is read by
// amounts::parseAmount (0 when unreadable) and every computed value is written with two decimals.
struct LineTexts {
    QString qty;
    QString price;
    QString discPct;
    QString discAmt;
    QString taxPct;
    QString taxAmt;
    QString total;
    // The user typed the total; while set, the typed total is authoritative.
    bool manualTotal = false;

    bool operator==(const LineTexts&) const = default;
};

// The CGST/SGST (same state) or IGST (other state) parts of a line's tax.
struct LineTaxSplit {
    double cgstPct = 0.0;
    double sgstPct = 0.0;
    double igstPct = 0.0;
    double cgstAmt = 0.0;
    double sgstAmt = 0.0;
    double igstAmt = 0.0;
};

// A line's figures to the paisa, each made of the rounded ones: taxable = sub-total - discount,
// total = taxable + tax.
struct LineMoney {
    amounts::Money subTotal;
    amounts::Money discount;
    amounts::Money taxable;
    amounts::Money tax;
    amounts::Money total;
};

// The arithmetic of a document line: discount, tax and total kept consistent with each other,
// forwards from quantity and price and backwards from a typed total or discount, prices that
// include tax (priceTaxType 1) or exclude it (2), unit conversion and wholesale price slabs.
// Every amount is whole paise: the tax is the sum of its GST parts (gst_split), each worked out on
// the taxable value; a price that includes tax, or a typed total, keeps the line's total and
// takes the parts out of it. Never throws and never writes NaN or infinity.
class LineArithmetic {
public:
    explicit LineArithmetic(int priceTaxType = int(PriceTaxType::exclusive), bool interState = false)
        : m_priceTaxType(priceTaxType)
        , m_interState(interState)
    {
    }

    int priceTaxType() const { return m_priceTaxType; }
    bool pricesIncludeTax() const { return qint64(m_priceTaxType) == PriceTaxType::inclusive; }

    // The line's figures with its tax amount text as its tax.
    LineMoney figures(const LineTexts& line) const;
    // The same figures of a line handed over as numbers (its typed total governing while set).
    LineMoney figures(const DocumentLine& line) const;
    // The tax the line's parts make, from its texts (the typed total while manual).
    amounts::Money taxOfParts(const LineTexts& line) const;

    // Price times quantity, without the tax contained in a tax-inclusive price.
    double lineSubTotal(const LineTexts& line) const;
    // lineSubTotal less the discount amount.
    double taxableAmt(const LineTexts& line) const;
    // The typed total while manual and positive, otherwise taxable value + tax amount text.
    double rowTotal(const LineTexts& line) const;
    // The unit price without tax.
    double priceWithoutTax(const LineTexts& line) const;

    // Keeps the two discount texts consistent: a non-zero percent decides the amount; an amount
    // decides the percent only while the percent is 0.
    void recalculateDiscount(LineTexts& line) const;
    // Writes the tax amount (from the typed total while manual).
    void recalculateTax(LineTexts& line) const;
    // Clears the manual flag and writes the total (empty without a positive quantity and price).
    void recalculateAmount(LineTexts& line) const;

    // The discount percent `typed` was typed on a line whose total is not manual.
    void discountPctTyped(LineTexts& line, double typed) const;
    // The discount amount `typed` was typed on a line whose total is not manual.
    void discountAmtTyped(LineTexts& line, double typed) const;
    // A discount percent typed under a manual total: the quantity is computed back so the total stays.
    void recalculateQtyFromDiscountPct(LineTexts& line, double typed) const;
    // A discount amount typed under a manual total: the quantity is computed back.
    void recalculateQtyFromDiscountAmt(LineTexts& line, double typed) const;
    // A typed total: the quantity is computed back and the line becomes manual. False (and only
    // the manual flag cleared) when the price or the total is not positive.
    bool recalculateFromAmount(LineTexts& line) const;

    // Converts quantity and price to another unit: `previousFactor` is the factor of the unit shown
    // so far, `factor` that of the new one (one own unit is `factor` new units). The price comes
    // from `basePrice`, the item's price in its own unit. Recomputes the line afterwards.
    void changeUnit(LineTexts& line, double basePrice, double previousFactor, double factor) const;
    // Decimals of a converted price: 2, plus the digits a factor above 1 adds (12 gives 4).
    static int priceDecimalsForFactor(double factor);

    // The price for quantity `qty` from wholesale slabs: the slab with the greatest minimum not above
    // the quantity (the first of equal minimums), else `sellingPrice`. None when there are no slabs.
    static std::optional<double> wholesalePrice(const std::vector<ItemWholesalePriceModel>& slabs, double qty, double sellingPrice);

    // The line's tax split as CGST + SGST (within the state) or IGST (to another state).
    static LineTaxSplit taxSplit(double taxPct, double taxAmt, bool interState);

private:
    // A discount under a typed total that no quantity can meet: the typed total no longer
    // governs, `forward` works the discount out forwards and the total follows.
    void releaseTypedTotal(LineTexts& line, const std::function<void()>& forward) const;

    // The amount that includes tax (a typed total, or a price with tax inside less the
    // discount), or none when the taxable value is worked out forwards.
    std::optional<amounts::Money> totalWithTaxInside(const LineTexts& line) const;

    int m_priceTaxType;
    bool m_interState;
};
