#include "pdf_fixture.h"
#include "composition/document_registrations.h"

namespace {

using PdfConverterTest = PdfTest;

TEST_F(PdfConverterTest, IntraStateBillCarriesPartyTaxChargesPaymentsAndMrp)
{
    const QString id = createFixtureBill(false);
    ASSERT_FALSE(id.isEmpty());
    const PdfDocumentData d = printable(id);
    EXPECT_EQ(d.type, DocumentType::bill);
    EXPECT_EQ(d.companyName.toStdString(), "Shree Dairy & Traders");
    EXPECT_EQ(d.companyState.toStdString(), "Gujarat");
    EXPECT_EQ(d.orderNo.toStdString(), "INV/24-25/007");
    EXPECT_EQ(d.partyName.toStdString(), "રમેશ પટેલ");
    EXPECT_EQ(d.orderTo.toStdString(), "રમેશ પટેલ\n9000011111\n4 Station Road, Anand - Rajasthan\n388001 - Gujarat");
    EXPECT_EQ(d.billingAddress->toStdString(), "4 Station Road, Anand - Rajasthan, 388001 - Gujarat");
    EXPECT_FALSE(d.shippingAddress.has_value());
    EXPECT_EQ(d.printedPlaceOfSupply().toStdString(), "Gujarat");
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].srNo, 1);
    EXPECT_EQ(d.items[2].srNo, 3);
    EXPECT_DOUBLE_EQ(d.items[0].cgstAmount, 5);
    EXPECT_DOUBLE_EQ(d.items[0].sgstRate, 2.5);
    EXPECT_EQ(d.items[0].batchNo.value_or(QString()).toStdString(), "MRP-B7");
    EXPECT_EQ(d.items[0].mrp.value_or(-1), 135);
    EXPECT_FALSE(d.items[1].mrp.has_value());
    EXPECT_EQ(d.items[0].warehouseName.toStdString(), "wh-1");
    EXPECT_DOUBLE_EQ(d.taxSummary.taxableAmount, 610);
    EXPECT_DOUBLE_EQ(d.taxSummary.cgstAmount, 5 + 9 + 23.4);
    EXPECT_DOUBLE_EQ(d.taxSummary.cgstRate, 9); // the last line's rate
    EXPECT_DOUBLE_EQ(d.taxSummary.igstAmount, 0);
    ASSERT_EQ(d.additionalCharges.size(), 1u);
    EXPECT_DOUBLE_EQ(d.additionalCharges[0].taxAmount, 18);
    EXPECT_NEAR(d.totalTax, 74.8 + 18, 1e-9);
    EXPECT_NEAR(d.roundOff, 0, 1e-9);
    EXPECT_NEAR(d.totalAmount, 802.8, 1e-9);
    EXPECT_EQ(d.amountInWords.toStdString(), "Eight Hundred Two Rupees and Eighty Paise only");
    ASSERT_EQ(d.paymentTransactions.size(), 1u);
    EXPECT_EQ(d.paymentTransactions[0].mode.toStdString(), "acc-cash");
    EXPECT_EQ(d.paymentTransactions[0].refNo.toStdString(), "R-1");
    EXPECT_NEAR(d.paymentTransactions[0].balance, 602.8, 1e-9);
    const int today = QDate::currentDate().day();
    EXPECT_DOUBLE_EQ(d.itemQuantitiesByDay.at(today).at(QStringLiteral("item-b")), 3);
}

TEST_F(PdfConverterTest, InterStateBillUsesIgstAndTheBillingState)
{
    const QString id = createFixtureBill(true);
    const PdfDocumentData d = printable(id);
    EXPECT_EQ(d.printedPlaceOfSupply().toStdString(), "Maharashtra");
    EXPECT_EQ(d.placeOfSupply.toStdString(), "Gujarat");
    EXPECT_EQ(d.shippingAddress.value_or(QString()).toStdString(), "Godown 3, Chakan, 410501 - Maharashtra");
    EXPECT_DOUBLE_EQ(d.taxSummary.cgstAmount, 0);
    EXPECT_NEAR(d.taxSummary.igstAmount, 74.8, 1e-9);
    EXPECT_DOUBLE_EQ(d.taxSummary.igstRate, 18);
}

TEST_F(PdfConverterTest, AnAddressWithoutPincodeOrStateHasNoStrayDash)
{
    const QString id = createFixtureBill(true);
    struct Case {
        const char* pincode;
        const char* stateId;
        const char* shipTo;
    };
    const std::vector<Case> cases{
        {"", "st-mh", "Godown 3, Chakan, Maharashtra"},
        {"410501", "", "Godown 3, Chakan, 410501"},
        {"", "", "Godown 3, Chakan"},
    };
    const auto addresses = repo<PartyAddressRepository>()->getByParty(QStringLiteral("cust-mh"));
    const auto stored = std::find_if(addresses.begin(), addresses.end(), [](const PartyAddressModel& a) { return a.addressType == 2; });
    ASSERT_NE(stored, addresses.end());
    PartyAddressModel ship = *stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipTo);
        ship.pincode = QString::fromLatin1(c.pincode);
        ship.stateId = QString::fromLatin1(c.stateId);
        repo<PartyAddressRepository>()->upsert(ship);
        const PdfDocumentData d = printable(id);
        EXPECT_EQ(d.shippingAddress.value_or(QString()).toStdString(), c.shipTo);
        EXPECT_EQ(d.billingAddress.value_or(QString()).toStdString(), "Plot 7, MIDC, Pune, 411018 - Maharashtra");
    }
}

TEST_F(PdfConverterTest, APaymentLinkedToTwoBillsShowsTheLinkedAmountOnEach)
{
    // pay-in-1 (500, by bank with reference UTR-77) settles 300 of one bill and 150 of another.
    TransactionPaymentModel line = pay(3, 500, QStringLiteral("acc-bank"), QStringLiteral("UTR-77"));
    line.id = QStringLiteral("pay-in-1-line");
    line.transactionId = QStringLiteral("pay-in-1");
    line.createdAt = QDateTime::currentDateTimeUtc();
    repo<TransactionPaymentRepository>()->insert(line);
    SaleCubit sales(documentHolderStoresOf(getIt()));
    std::vector<QString> ids;
    for (const auto& [number, amount] : std::vector<std::pair<QString, double>>{{QStringLiteral("B-1"), 300}, {QStringLiteral("B-2"), 150}}) {
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("svc"), 1, 400)}, links({{"pay-in-1", amount}}), {},
                                          saleHeader(2, 400, number)));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
        ids.push_back(*sales.lastSavedId());
    }
    const auto first = printable(ids[0]);
    const auto second = printable(ids[1]);
    ASSERT_EQ(first.paymentTransactions.size(), 1u);
    ASSERT_EQ(second.paymentTransactions.size(), 1u);
    EXPECT_DOUBLE_EQ(first.paymentTransactions[0].amount, 300);
    EXPECT_EQ(first.paymentTransactions[0].mode.toStdString(), "HDFC Bank");
    EXPECT_EQ(first.paymentTransactions[0].refNo.toStdString(), "UTR-77");
    EXPECT_DOUBLE_EQ(first.paymentTransactions[0].balance, 100);
    EXPECT_DOUBLE_EQ(second.paymentTransactions[0].amount, 150);
    EXPECT_DOUBLE_EQ(second.paymentTransactions[0].balance, 250);
}

TEST_F(PdfConverterTest, MissingPartyOrWarehouseFails)
{
    const QString id = createFixtureBill(false);
    auto sale = *repo<SaleRepository>()->getById(id);
    auto noParty = sale;
    noParty.customerId = QStringLiteral("nobody");
    EXPECT_THROW(PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(noParty), std::runtime_error);
    auto noWarehouse = sale;
    noWarehouse.warehouseId = QStringLiteral("nowhere");
    try {
        PdfDataConverter(pdfConverterStores(getIt())).convertSaleOrderToPdfWithFetch(noWarehouse);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Warehouse not found for sale order");
    }
}

TEST_F(PdfConverterTest, PurchaseBlockEndsWithGstinAndHasNoPreviousBalance)
{
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    PurchaseModel p = purchaseHeader(2, 500, QStringLiteral("PB-9"), QStringLiteral("cust-mh"));
    waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-b"), 5, 100)}, OrderedJson::array(), {}, p));
    const auto id = purchases.lastSavedId();
    ASSERT_TRUE(id.has_value()) << failureOfPurchase(purchases).toStdString();
    const auto d = PdfDataConverter(pdfConverterStores(getIt())).convertPurchaseOrderToPdfWithFetch(*repo<PurchaseRepository>()->getById(*id));
    EXPECT_TRUE(d.orderTo.endsWith(QStringLiteral("\nGSTIN: 27AAACS2222B1Z2")));
    EXPECT_EQ(d.previousBalance, 0);
    EXPECT_TRUE(d.advancePaymentNote.isEmpty());
    EXPECT_EQ(d.items.size(), 1u);
}

TEST(PdfConverterDayTest, GroupDateDay)
{
    EXPECT_EQ(PdfDataConverter::dayFromGroupDate(QStringLiteral("2024-03-05"), 3, 2024), 5);
    EXPECT_EQ(PdfDataConverter::dayFromGroupDate(QStringLiteral("2024-04-05T10:00:00"), 3, 2024), std::nullopt);
    EXPECT_EQ(PdfDataConverter::dayFromGroupDate(QStringLiteral("garbage"), 3, 2024), std::nullopt);
    EXPECT_EQ(PdfDataConverter::dayFromGroupDate(std::nullopt, 3, 2024), std::nullopt);
}

} // namespace
