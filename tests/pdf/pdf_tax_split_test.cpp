#include "pdf_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "services/printing/thermal_receipt_document.h"
#include "support/fixture_tax_rows.h"
#include "utils/amounts/amount_text.h"

namespace {

// A bill whose lines carry taxes that do not halve to the paisa: the stored split of every line,
// the invoice's figures and the receipt's are the same numbers, and they add up to the stored tax.
class PdfTaxSplitTest : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        test_support::insertGst18(*repo<TaxRateRepository>(), *repo<TaxGroupRepository>(), QStringLiteral("gst18"), QStringLiteral("igst18"), t0);
    }

    struct Parts {
        double cgst = 0, sgst = 0, igst = 0;
    };
    static Parts storedParts(const std::optional<QString>& taxRate)
    {
        Parts p;
        const OrderedJson j = OrderedJson::parse(taxRate.value_or(QStringLiteral("{}")).toStdString());
        if (j.contains("cgst"))
            p.cgst = j["cgst"]["amount"].get<double>();
        if (j.contains("sgst"))
            p.sgst = j["sgst"]["amount"].get<double>();
        if (j.contains("igst"))
            p.igst = j["igst"]["amount"].get<double>();
        return p;
    }
};

// Line taxes with an odd paisa, or smaller than two paise; the expected CGST part (SGST the rest).
const struct {
    double tax;
    double cgst;
    double sgst;
} kLines[] = {{50.75, 25.38, 25.37}, {0.01, 0.01, 0.0}, {0.03, 0.01, 0.02}, {1272.39, 636.2, 636.19}};

TEST_F(PdfTaxSplitTest, StoredSplitInvoiceAndReceiptAgreeToThePaisa)
{
    struct Case {
        bool sale;
        bool inter;
        QString party;
    };
    for (const Case& c : {Case{true, false, QStringLiteral("cust-gu")}, Case{true, true, QStringLiteral("cust-mh")},
                          Case{false, false, QStringLiteral("supp-1")}, Case{false, true, QStringLiteral("supp-1")}}) {
        SCOPED_TRACE(std::string(c.sale ? "sale" : "purchase") + (c.inter ? " inter-state" : " within the state"));
        const QString group = c.inter ? QStringLiteral("igst18") : QStringLiteral("gst18");
        double taxable = 0, tax = 0;
        std::vector<SaleItemModel> saleLines;
        std::vector<PurchaseItemModel> purchaseLines;
        // A sale or purchase line of `base` taxed at 18% (exclusive) with the line tax given.
        const auto taxedAt18 = [&](auto line, double base, double lineTax) {
            line.taxGroupId = group;
            line.priceTaxType = 2;
            line.taxPercentage = 18;
            line.totalTax = lineTax;
            line.totalAmount = base + lineTax;
            return line;
        };
        for (const auto& l : kLines) {
            const double base = amounts::roundTo(l.tax / 0.18, 2);
            saleLines.push_back(taxedAt18(saleLine(QStringLiteral("item-b"), 1, base), base, l.tax));
            purchaseLines.push_back(taxedAt18(purchaseLine(QStringLiteral("item-b"), 1, base), base, l.tax));
            taxable += base;
            tax += l.tax;
        }
        const double exact = taxable + tax;
        const double total = std::round(exact);
        QString id;
        std::vector<std::optional<QString>> stored;
        std::vector<double> storedTax;
        if (c.sale) {
            SaleModel h = saleHeader(2, total, QStringLiteral("INV-%1").arg(int(c.inter)), c.party);
            h.totalTax = tax;
            h.balanceAmount = total;
            SaleCubit sales(documentHolderStoresOf(getIt()));
            waitForTask(sales.createSaleOrder(saleLines, OrderedJson::array(), {}, h));
            ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
            id = *sales.lastSavedId();
            for (const auto& l : repo<SaleItemRepository>()->getBySaleId(id)) {
                stored.push_back(l.taxRate);
                storedTax.push_back(l.totalTax);
            }
        } else {
            PurchaseModel h = purchaseHeader(2, total, QStringLiteral("PB-%1").arg(int(c.inter)), c.party);
            h.totalTax = tax;
            h.balanceAmount = total;
            PurchaseCubit purchases(documentHolderStoresOf(getIt()));
            waitForTask(purchases.createPurchaseOrder({}, {}, purchaseLines, OrderedJson::array(), {}, h));
            ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
            id = *purchases.lastSavedId();
            for (const auto& l : repo<PurchaseItemRepository>()->getByPurchaseId(id)) {
                stored.push_back(l.taxRate);
                storedTax.push_back(l.totalTax);
            }
        }
        ASSERT_EQ(stored.size(), std::size(kLines));
        const PdfDocumentData d = c.sale ? printable(id)
                                         : PdfDataConverter(pdfConverterStores(getIt())).convertPurchaseOrderToPdfWithFetch(*repo<PurchaseRepository>()->getById(id));
        const ThermalReceiptInput receipt = receiptInputOf(d);
        ASSERT_EQ(d.items.size(), std::size(kLines));
        ASSERT_EQ(receipt.lines.size(), std::size(kLines));
        double printedTax = 0;
        for (size_t i = 0; i < std::size(kLines); ++i) {
            // Lines come back in any order: find the expected row by its tax.
            const auto* want = std::find_if(std::begin(kLines), std::end(kLines), [&](const auto& l) { return l.tax == d.items[i].totalTax; });
            ASSERT_NE(want, std::end(kLines)) << d.items[i].totalTax;
            SCOPED_TRACE(want->tax);
            const auto s = std::find(storedTax.begin(), storedTax.end(), want->tax) - storedTax.begin();
            const Parts p = storedParts(stored[size_t(s)]);
            if (c.inter) {
                EXPECT_DOUBLE_EQ(p.igst, want->tax);
                EXPECT_EQ(p.cgst + p.sgst, 0.0);
            } else {
                EXPECT_DOUBLE_EQ(p.cgst, want->cgst);
                EXPECT_DOUBLE_EQ(p.sgst, want->sgst);
                EXPECT_EQ(amounts::fixed2(p.cgst + p.sgst), amounts::fixed2(want->tax));
            }
            // The invoice and the receipt show what is stored.
            EXPECT_DOUBLE_EQ(d.items[i].cgstAmount, p.cgst);
            EXPECT_DOUBLE_EQ(d.items[i].sgstAmount, p.sgst);
            EXPECT_DOUBLE_EQ(d.items[i].igstAmount, p.igst);
            EXPECT_DOUBLE_EQ(receipt.lines[i].cgstAmount, p.cgst);
            EXPECT_DOUBLE_EQ(receipt.lines[i].sgstAmount, p.sgst);
            EXPECT_DOUBLE_EQ(receipt.lines[i].igstAmount, p.igst);
            printedTax += d.items[i].cgstAmount + d.items[i].sgstAmount + d.items[i].igstAmount;
        }
        // Total Tax and Round Off are the stored document's.
        EXPECT_EQ(amounts::fixed2(printedTax), amounts::fixed2(tax));
        EXPECT_EQ(amounts::fixed2(d.taxSummary.totalTax), amounts::fixed2(tax));
        EXPECT_EQ(amounts::fixed2(receipt.totalTax), amounts::fixed2(tax));
        EXPECT_EQ(amounts::fixed2(d.totalTax), amounts::fixed2(tax));
        EXPECT_EQ(amounts::fixed2(d.roundOff), amounts::fixed2(total - exact));
    }
}

TEST_F(PdfTaxSplitTest, AnOlderStoredSplitPrintsAsTheLineTaxDivides)
{
    // Saved before the halves were made to add up: 50.75 stored as 25.38 + 25.38.
    SaleItemModel l = saleLine(QStringLiteral("item-b"), 1, 281.94);
    l.taxPercentage = 18;
    l.totalTax = 50.75;
    l.totalAmount = 281.94 + 50.75;
    l.taxRate = QStringLiteral(R"({"cgst":{"rate":9.0,"amount":25.38},"sgst":{"rate":9.0,"amount":25.38}})");
    SaleModel h = saleHeader(2, 333, QStringLiteral("INV-OLD"), QStringLiteral("cust-gu"));
    h.totalTax = 50.75;
    SaleCubit sales(documentHolderStoresOf(getIt()));
    waitForTask(sales.createSaleOrder({l}, OrderedJson::array(), {}, h));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    const PdfDocumentData d = printable(*sales.lastSavedId());
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_DOUBLE_EQ(d.items[0].cgstAmount, 25.38);
    EXPECT_DOUBLE_EQ(d.items[0].sgstAmount, 25.37);
    EXPECT_DOUBLE_EQ(d.items[0].sgstRate, 9);
    EXPECT_EQ(amounts::fixed2(d.taxSummary.totalTax), QStringLiteral("50.75"));
    EXPECT_EQ(amounts::fixed2(d.roundOff), QStringLiteral("0.31"));
    EXPECT_EQ(amounts::fixed2(receiptInputOf(d).totalTax), QStringLiteral("50.75"));
}

} // namespace
