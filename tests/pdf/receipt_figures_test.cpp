/*
 * Saves a bill through the sale cubit, reads it back from the repositories and works out from the
 * stored rows what each receipt line should show. The receipt bytes for each width are then parsed
 * into labelled amounts and compared in whole paise. The expected figures come from the stored
 * rows rather than the models built at the top, so they follow what was really saved.
 */
#include "pdf_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_repository.h"
#include "printing/receipt_lines.h"
#include "services/printing/thermal_receipt_document.h"

#include <cmath>
#include <map>

namespace {

using ReceiptFiguresTest = PdfTest;

// Rounds to the nearest paisa, halves away from zero, so that amounts compare as integers: -20
// rupees becomes -2000.
qint64 receiptPaise(double rupees)
{
    return qint64(std::llround(rupees * 100.0));
}

} // namespace

// A stored sale bill with a line discount, a price that includes tax, a taxable freight charge,
// a cash discount charge and round-off: the receipt built from it prints the figures of the
// stored document, and they add up to its total on both paper widths.
TEST_F(ReceiptFiguresTest, ReceiptOfAStoredBillPrintsTheStoredFiguresAndTheyAddUp)
{
    // 3 x 121 less 10 %, 5 % tax.
    SaleItemModel a = taxedLine(QStringLiteral("item-a"), 3, 121, 5, false);
    a.discountPercentage = 10;
    a.totalDiscount = 36.3;
    a.taxableAmount = 363 - 36.3;
    a.totalTax = a.taxableAmount * 0.05;
    a.totalAmount = a.taxableAmount + a.totalTax;
    a.taxRate = QString::fromStdString(taxJson(5, a.taxableAmount, false));
    // 2 x 99 with 12 % tax inside the price.
    SaleItemModel b = saleLine(QStringLiteral("item-b"), 2, 99);
    b.priceTaxType = 1;
    b.taxPercentage = 12;
    // Takes the tax out of the price: 99 / 1.12 is about 88.39, twice that is 176.79, and 12 % of
    // it is 21.21, which brings the line back to 198.
    b.subTotal = b.taxableAmount = 99 * 100.0 / 112.0 * 2;
    b.totalTax = b.taxableAmount * 0.12;
    b.totalAmount = 198;
    b.taxRate = QString::fromStdString(taxJson(12, b.taxableAmount, false));
    AdditionalChargeModel cashDiscount = AdditionalChargeModel::create(QStringLiteral("Special Cash Discount"), -20);
    // 343.035 + 198 + 118 - 20 = 639.035, which rounds to 639. The freight carries 18 % tax, the
    // cash discount none.
    const double pre = a.totalAmount + b.totalAmount + 100 * 1.18 - 20;
    const double total = std::round(pre);
    // Without a remainder the Round Off checks below would prove nothing.
    ASSERT_GT(std::fabs(total - pre), 0.005) << "the bill is rounded";

    SaleModel header = saleHeader(2, total, QStringLiteral("INV/24-25/031"), QStringLiteral("cust-gu"));
    header.totalDiscount = a.totalDiscount;
    header.balanceAmount = total;
    SaleCubit sales(documentHolderStoresOf(getIt()));
    waitForTask(sales.createSaleOrder({a, b}, OrderedJson::array(), {}, header,
                                      std::vector<AdditionalChargeModel>{freight(100), cashDiscount}));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    const QString id = sales.lastSavedId().value_or(QString());

    // The stored document, read back.
    const auto sale = repo<SaleRepository>()->getById(id);
    ASSERT_TRUE(sale.has_value());
    double gross = 0, discount = 0, tax = 0, lineTotal = 0;
    for (const auto& line : repo<SaleItemRepository>()->getBySaleIdWithNames(id)) {
        // Adds the discount back to get the amount before discount and without tax: 363 + 176.79 =
        // 539.79.
        gross += line.saleItem.taxableAmount + line.saleItem.totalDiscount;
        discount += line.saleItem.totalDiscount;
        tax += line.saleItem.totalTax;
        lineTotal += line.saleItem.taxableAmount + line.saleItem.totalTax;
    }
    const auto charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(id);
    ASSERT_EQ(charges.size(), 2u);
    std::map<QString, qint64> chargeFigures;
    double chargeSum = 0, chargeTax = 0;
    for (const auto& c : charges) {
        // Keyed by the label as printed, colon included. Charges need distinct names, or they
        // would merge here and upset the count of figures at the end.
        chargeFigures[c.name + QLatin1Char(':')] = receiptPaise(c.amount);
        chargeSum += c.amount;
        chargeTax += c.isTaxable ? c.amount * c.taxRate / 100.0 : 0.0;
    }
    // The round-off is derived as the stored total less the unrounded parts, here 639 - 639.035 =
    // -0.035.
    const double storedRoundOff = sale->totalAmountWithTax - (lineTotal + chargeSum + chargeTax);

    const ThermalReceiptInput input = receiptInputOf(printable(id));
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "80 mm" : "58 mm");
        const QByteArray bytes = wide ? ThermalPrintDesign::generateReceiptBytes(input, std::nullopt, QStringLiteral("Bill"), std::nullopt)
                                      : ThermalPrinter2inch::generate2InchReceiptBytes(input, std::nullopt, QStringLiteral("Bill"), std::nullopt);
        const ReceiptTotalsBlock block = receiptTotals(bytes);
        ASSERT_TRUE(block.found);
        EXPECT_EQ(block.grandTotal, receiptPaise(sale->totalAmountWithTax));
        // In paise: 53979 - 3630 + 3755 + 10000 - 2000 + 1800 = 63904, so a round-off of -4 is
        // needed to reach 63900.
        EXPECT_EQ(block.sum(), block.grandTotal) << "the printed figures add up to the grand total";
        // figure() returns an optional, so a label absent from the receipt fails the comparison
        // too.
        EXPECT_EQ(block.figure(QStringLiteral("Sub Total:")), receiptPaise(gross));
        EXPECT_EQ(block.figure(QStringLiteral("Discount:")), -receiptPaise(discount));
        EXPECT_EQ(block.figure(QStringLiteral("Tax:")), receiptPaise(tax));
        for (const auto& [label, figure] : chargeFigures)
            EXPECT_EQ(block.figure(label), figure) << label.toStdString();
        EXPECT_EQ(block.figure(QStringLiteral("Tax on Charges:")), receiptPaise(chargeTax));
        const auto roundOff = block.figure(QStringLiteral("Round Off:"));
        ASSERT_TRUE(roundOff.has_value());
        // One paisa of leeway, because each printed figure is rounded by itself: the stored -3.5
        // paise may stand as -3 or -4.
        EXPECT_LE(std::abs(*roundOff - receiptPaise(storedRoundOff)), 1) << "the stored round-off, to the paisa";
        // Sub total, discount and tax make 3, the two charges 2, and tax on charges and round-off
        // 2 more: 7 in all.
        EXPECT_EQ(block.figures.size(), 3 + chargeFigures.size() + 2) << "nothing else stands above the grand total";
    }
}
