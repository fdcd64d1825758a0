#include "model_test_support.h"

#include "models/additional_charge_model.h"
#include "models/prefix_settings_model.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"

namespace {

SaleModel sampleSale()
{
    SaleModel s;
    static_cast<DocumentHeader&>(s) = {
        .id = "s-1", .companyId = "c", .type = DocumentType::bill, .orderNo = "42", .orderDate = localAt(2024, 3, 5),
        .warehouseId = "w", .dueDate = utcAt(2024, 4, 5), .totalAmount = 1000.0, .totalTax = 180.0,
        .totalAmountWithTax = 1180.0, .advanceAmount = 100.0, .balanceAmount = 1080.0, .termsAndConditions = "Net 30",
        .financialYearId = "fy", .prefixId = "px", .status = DocumentStatus::active, .priceTaxType = 2, .createdBy = "u",
        .createdAt = localAt(2024, 3, 5, 10, 15, 30, 999), .version = 3, .isSynced = true};
    s.saleOrderId = "so-1";
    s.customerId = "party";
    s.isPosEntry = true;
    s.terminalId = "term-1";
    return s;
}

PrefixSettingsLookup lookupOf(std::optional<QString> prefix)
{
    return [prefix](const QString& id) -> std::optional<PrefixSettingsModel> {
        if (!prefix || id != "px") return std::nullopt;
        PrefixSettingsModel settings;
        settings.id = id;
        settings.prefix = *prefix;
        return settings;
    };
}

TaxRateModel rate(const char* id, qint64 type, double percent)
{
    return TaxRateModel{.id = QString::fromLatin1(id), .name = QString::fromLatin1(id), .type = type, .rate = percent,
                        .createdAt = localAt(2024, 1, 1)};
}

TaxGroupModel group(double percent, QStringList ids)
{
    return TaxGroupModel{.id = "g", .name = "GST", .rate = percent, .taxRates = ids, .createdAt = localAt(2024, 1, 1)};
}

}  // namespace

TEST(SaleModel, RoundTripsWithItsKeyOrder)
{
    expectRoundTrip(sampleSale(),
                    "id company_id type sale_order_id sale_bill_id order_no order_date reference_no reference_date "
                    "customer_id warehouse_id due_date total_amount total_tax total_discount total_amount_with_tax "
                    "advance_amount balance_amount description reference_notes advance_payment_note "
                    "terms_and_conditions financial_year_id prefix_id attachment state_of_supply status "
                    "price_tax_type created_by created_at updated_at deleted_at version has_conflict is_synced "
                    "is_pos_entry terminal_id");
    const OrderedJson j = sampleSale().toJson();
    EXPECT_EQ(j["is_synced"], true);
    EXPECT_EQ(j["total_discount"].dump(), "0.0");
    EXPECT_EQ(j["created_at"], "2024-03-05T10:15:30.999");
}

TEST(SaleModel, StrictReading)
{
    const QDateTime before = QDateTime::currentDateTime();
    const auto empty = SaleModel::fromJson(OrderedJson::object());
    EXPECT_EQ(empty.customerId, "");
    EXPECT_EQ(empty.type, DocumentType::order);
    EXPECT_EQ(empty.status, DocumentStatus::active);
    EXPECT_EQ(empty.priceTaxType, 1);
    EXPECT_EQ(empty.version, 1);
    EXPECT_GE(empty.orderDate, before);
    EXPECT_GE(empty.createdAt, before);
    EXPECT_FALSE(empty.isPosEntry);
    EXPECT_FALSE(empty.orderNo.has_value());

    const struct {
        const char* json;
        bool fails;
    } cases[] = {{R"({"total_amount":"5"})", true},  {R"({"type":2.0})", true},
                 {R"({"is_synced":1})", true},        {R"({"created_at":"05-03-2024"})", true},
                 {R"({"version":2.9})", false},       {R"({"has_conflict":1})", false}};
    for (const auto& c : cases) {
        if (c.fails)
            EXPECT_THROW(SaleModel::fromJson(js(c.json)), JsonReadError) << c.json;
        else
            EXPECT_NO_THROW(SaleModel::fromJson(js(c.json))) << c.json;
    }
    EXPECT_EQ(SaleModel::fromJson(js(R"({"version":2.9})")).version, 2);
    EXPECT_TRUE(SaleModel::fromJson(js(R"({"hasConflict":true})")).hasConflict);
    EXPECT_FALSE(SaleModel::fromJson(js(R"({"hasConflict":1})")).hasConflict);

    const auto utc = SaleModel::fromJson(js(R"({"created_at":"2024-03-05T10:15:30Z"})"));
    EXPECT_EQ(utc.toJson()["created_at"], "2024-03-05T10:15:30.000Z");
    const auto local = SaleModel::fromJson(js(R"({"created_at":"2024-03-05 10:15:30"})"));
    EXPECT_EQ(local.toJson()["created_at"], "2024-03-05T10:15:30.000");
}

TEST(SaleModel, QuotationRules)
{
    const struct {
        qint64 type;
        qint64 status;
        bool bill, draft, sent, converted, canConvert, canDelete;
    } cases[] = {
        {2, 8, true, false, false, false, false, false}, {1, 3, false, false, false, false, false, false},
        {4, 3, false, true, false, false, true, true},   {4, 4, false, false, true, false, true, true},
        {4, 5, false, false, false, false, true, false}, {4, 6, false, false, false, false, false, true},
        {4, 7, false, false, false, false, false, true}, {4, 8, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SaleModel s;
        s.type = codeOf<DocumentType>(c.type);
        s.status = codeOf<DocumentStatus>(c.status);
        EXPECT_EQ(s.isBill(), c.bill);
        EXPECT_EQ(s.isQuotationDraft(), c.draft);
        EXPECT_EQ(s.isQuotationSent(), c.sent);
        EXPECT_EQ(s.isQuotationConverted(), c.converted);
        EXPECT_EQ(s.canConvertQuotationToInvoice(), c.canConvert) << c.type << "/" << c.status;
        EXPECT_EQ(s.canDeleteQuotation(), c.canDelete) << c.type << "/" << c.status;
    }
}

TEST(SaleModel, FormattedNumber)
{
    const struct {
        std::optional<QString> prefixId;
        std::optional<QString> orderNo;
        std::optional<QString> livePrefix;
        const char* expected;
    } cases[] = {{{}, "42", "INV-", "# 42"},   {"px", "42", "INV-", "# INV-42"}, {"px", "42", {}, "# 42"},
                 {"px", {}, "INV-", "# INV-N/A"}, {{}, {}, {}, "# N/A"}};
    for (const auto& c : cases) {
        SaleModel s;
        s.prefixId = c.prefixId;
        s.orderNo = c.orderNo;
        EXPECT_EQ(s.formattedPoNumber(lookupOf(c.livePrefix)), c.expected);
        PurchaseModel p;
        p.prefixId = c.prefixId;
        p.orderNo = c.orderNo;
        EXPECT_EQ(p.formattedPoNumber(lookupOf(c.livePrefix)), c.expected);
    }
}

TEST(SaleModel, CopyKeepsOtherFields)
{
    const auto converted = sampleSale().copyWith({.status = DocumentStatus::converted, .isSynced = false});
    EXPECT_EQ(converted.status, DocumentStatus::converted);
    EXPECT_FALSE(converted.isSynced);
    EXPECT_EQ(converted.terminalId, "term-1");
    EXPECT_EQ(converted.version, 3);
}

TEST(SaleItemModel, RoundTripAndTaxRateText)
{
    SaleItemModel line;
    static_cast<StoredDocumentLine&>(line) = {
        .id = "l", .productId = "i", .quantity = 2.0, .unitId = "u", .pricePerUnit = 50.0, .priceTaxType = 1,
        .subTotal = 100.0, .taxableAmount = 100.0, .taxGroupId = "g",
        .taxRate = R"({"igst":{"rate":18.0,"amount":18.0}})", .totalTax = 18.0, .additionalCess = 1.5,
        .totalAmount = 118.0, .taxPercentage = 18.0, .createdAt = localAt(2024, 3, 5)};
    line.saleId = "s";
    line.groupDate = "05 Mar";
    expectRoundTrip(line, "id sale_id product_id quantity unit_id price_per_unit price_tax_type discount_percentage "
                          "sub_total total_discount taxable_amount tax_group_id tax_rate total_tax additional_cess "
                          "total_amount tax_percentage description group_date created_at updated_at deleted_at");
    const auto objectRate = SaleItemModel::fromJson(js(R"({"tax_rate":{"cgst":{"rate":9.0}}})"));
    EXPECT_EQ(objectRate.taxRate, R"({"cgst":{"rate":9.0}})");
    EXPECT_FALSE(SaleItemModel::fromJson(js(R"({"tax_rate":null})")).taxRate.has_value());
    EXPECT_FALSE(SaleItemModel::fromJson(OrderedJson::object()).priceTaxType.has_value());
}

TEST(SaleItemBatchModel, LenientReadingAndNarrowEquality)
{
    const QDateTime before = QDateTime::currentDateTime();
    const auto pick = SaleItemBatchModel::fromJson(
        js(R"({"sale_item_id":7,"quantity":"2.5","batch_mrp":"n/a","created_at":"later","batch_id":"b"})"));
    EXPECT_EQ(pick.saleItemId, "7");
    EXPECT_EQ(pick.quantity, 2.5);
    EXPECT_FALSE(pick.batchMrp.has_value());
    EXPECT_GE(pick.createdAt, before);
    EXPECT_EQ(SaleItemBatchModel::fromJson(js(R"({"id":"a","sale_item_id":"b"})")).saleItemId, "a");
    EXPECT_THROW(SaleItemBatchModel::fromJson(js(R"({"item_code":5})")), JsonReadError);

    auto other = pick;
    other.unitPrice = 99.0;
    other.batchNumber = "B-9";
    EXPECT_TRUE(other == pick);
    EXPECT_EQ(other.hash(), pick.hash());
    other.quantity = 3.0;
    EXPECT_FALSE(other == pick);

    EXPECT_EQ(pick.toString(), "SaleItemBatchModel(saleItemId: 7, saleId: , batchId: b, quantity: 2.5, batchNumber: )");
    SaleItemBatchModel whole = pick;
    whole.quantity = 3.0;
    EXPECT_TRUE(whole.toString().contains("quantity: 3.0,"));

    SaleItemBatchModel full = pick;
    full.batchMrp = 120.0;
    full.batchExpiryDate = localAt(2025, 1, 31, 0, 0, 0);
    full.itemCode = "SKU-1";
    const OrderedJson j = full.toJson();
    EXPECT_EQ(keysOf(j), splitKeys("id sale_id batch_id item_id quantity unit_price total_amount batch_number "
                                   "batch_mrp batch_cost_price batch_selling_price batch_expiry_date item_name "
                                   "item_code item_unit created_at updated_at deleted_at"));
    const auto back = SaleItemBatchModel::fromJson(j);
    EXPECT_TRUE(back == full);
    EXPECT_EQ(back.toJson().dump(), j.dump());
}

TEST(PurchaseModel, RoundTripsAndStrictFlags)
{
    PurchaseModel purchase;
    static_cast<DocumentHeader&>(purchase) = {
        .id = "p", .companyId = "c", .type = DocumentType::returnNote, .orderNo = "7", .orderDate = localAt(2024, 3, 5), .warehouseId = "w",
        .totalAmount = 10.5, .referenceNotes = "r", .termsAndConditions = "t", .financialYearId = "fy",
        .createdAt = localAt(2024, 3, 5), .hasConflict = true};
    purchase.purchaseBillId = "pb";
    purchase.vendorId = "v";
    expectRoundTrip(purchase,
                    "id company_id type purchase_order_id purchase_bill_id order_no order_date reference_no "
                    "reference_date vendor_id warehouse_id due_date total_amount total_tax total_discount "
                    "total_amount_with_tax advance_amount balance_amount description reference_notes "
                    "terms_and_conditions financial_year_id prefix_id attachment state_of_supply status "
                    "price_tax_type created_by created_at updated_at deleted_at version has_conflict is_synced");
    const auto empty = PurchaseModel::fromJson(OrderedJson::object());
    EXPECT_EQ(empty.vendorId, "");
    EXPECT_EQ(empty.version, 1);
    EXPECT_FALSE(empty.hasConflict);

    EXPECT_THROW(PurchaseItemModel::fromJson(js(R"({"is_synced":1})")), JsonReadError);
    EXPECT_FALSE(PurchaseItemModel::fromJson(OrderedJson::object()).isSynced);
    PurchaseItemModel line;
    static_cast<StoredDocumentLine&>(line) = {.id = "l", .productId = "i", .quantity = 1.0, .unitId = "u", .taxRate = "{}",
                                        .createdAt = localAt(2024, 3, 5)};
    line.purchaseId = "p";
    line.isSynced = true;
    expectRoundTrip(line, "id purchase_id product_id quantity unit_id price_per_unit price_tax_type "
                          "discount_percentage sub_total total_discount taxable_amount tax_group_id tax_rate "
                          "total_tax additional_cess total_amount tax_percentage description created_at "
                          "updated_at deleted_at is_synced");
}

TEST(PurchaseItemBatchModel, LenientReading)
{
    const auto batch = PurchaseItemBatchModel::fromJson(
        js(R"({"id":"b","quantity":"3","unit_price":"x","batch_expiry_date":"never"})"));
    EXPECT_EQ(batch.quantity, 3.0);
    EXPECT_EQ(batch.unitPrice, 0.0);
    EXPECT_FALSE(batch.batchExpiryDate.has_value());
    for (const char* key : {"batch_notes", "item_code", "item_unit"}) {
        OrderedJson j = {{key, 5}};
        EXPECT_THROW(PurchaseItemBatchModel::fromJson(j), JsonReadError) << key;
    }
    PurchaseItemBatchModel full = batch;
    full.batchManufacturingDate = localAt(2024, 1, 1, 0, 0, 0);
    full.batchNotes = "cold store";
    expectJsonRoundTrip(full, "id purchase_item_id purchase_id batch_id item_id quantity unit_price total_amount "
                              "batch_number batch_mrp batch_cost_price batch_selling_price batch_manufacturing_date "
                              "batch_expiry_date batch_notes item_name item_code item_unit created_at updated_at "
                              "deleted_at");
    EXPECT_EQ(batch.toString(), "PurchaseItemBatchModel(id: b, purchaseItemId: , purchaseId: , batchId: , "
                                "quantity: 3.0, batchNumber: )");
}

TEST(PurchaseItemModel, BuildTaxRateJson)
{
    const std::vector<TaxRateModel> rates = {rate("cgst9", 3, 9),  rate("sgst9", 2, 9), rate("igst12", 1, 12),
                                             rate("sgst6", 2, 6),  rate("odd", 7, 5),   rate("cess", 4, 1),
                                             TaxRateModel{.name = "no id", .type = 1, .rate = 18}};
    const struct {
        const char* name;
        TaxGroupModel group;
        double lineTax;
        const char* expected;
    } cases[] = {
        {"cgst then sgst", group(18, {"cgst9", "sgst9"}), 90, R"({"cgst":{"rate":9.0,"amount":45.0},"sgst":{"rate":9.0,"amount":45.0}})"},
        {"single igst", group(12, {"igst12"}), 10.05, R"({"igst":{"rate":12.0,"amount":10.05}})"},
        // The halves add up to the line tax to the paisa: SGST takes what CGST's rounding leaves.
        {"odd paisa to cgst", group(18, {"cgst9", "sgst9"}), 50.75,
         R"({"cgst":{"rate":9.0,"amount":25.38},"sgst":{"rate":9.0,"amount":25.37}})"},
        {"one paisa", group(18, {"cgst9", "sgst9"}), 0.01, R"({"cgst":{"rate":9.0,"amount":0.01},"sgst":{"rate":9.0,"amount":0.0}})"},
        {"three paise", group(18, {"cgst9", "sgst9"}), 0.03, R"({"cgst":{"rate":9.0,"amount":0.01},"sgst":{"rate":9.0,"amount":0.02}})"},
        {"a larger bill", group(18, {"cgst9", "sgst9"}), 1272.39,
         R"({"cgst":{"rate":9.0,"amount":636.2},"sgst":{"rate":9.0,"amount":636.19}})"},
        {"sgst listed first still takes the rest", group(18, {"sgst9", "cgst9"}), 50.75,
         R"({"sgst":{"rate":9.0,"amount":25.37},"cgst":{"rate":9.0,"amount":25.38}})"},
        {"cess has its share and the parts add up", group(19, {"cgst9", "sgst9", "cess"}), 100,
         R"({"cgst":{"rate":9.0,"amount":47.37},"sgst":{"rate":9.0,"amount":47.37},"other":{"rate":1.0,"amount":5.26}})"},
        {"parts short of the group rate are not stretched", group(18, {"cgst9"}), 50.75, R"({"cgst":{"rate":9.0,"amount":25.38}})"},
        {"same kind twice adds up", group(15, {"sgst6", "sgst9"}), 150, R"({"sgst":{"rate":15.0,"amount":150.0}})"},
        {"unknown type is other", group(5, {"odd"}), 10, R"({"other":{"rate":5.0,"amount":10.0}})"},
        {"zero tax", group(18, {"cgst9", "sgst9"}), 0, R"({"cgst":{"rate":9.0,"amount":0.0},"sgst":{"rate":9.0,"amount":0.0}})"},
        {"zero rate group", group(0, {"cgst9"}), 90, "{}"},
        {"no components", group(18, {}), 90, "{}"},
        {"unknown ids", group(18, {"nope", "gone"}), 90, "{}"},
        {"missing ids skipped", group(9, {"nope", "cgst9"}), 9, R"({"cgst":{"rate":9.0,"amount":9.0}})"},
        {"rounded to 2 decimals", group(18, {"cgst9", "sgst9"}), 10.01,
         R"({"cgst":{"rate":9.0,"amount":5.0},"sgst":{"rate":9.0,"amount":5.01}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PurchaseItemModel::buildTaxRateJson(rates, c.group, c.lineTax), c.expected) << c.name;

    // A later rate with the same id wins.
    std::vector<TaxRateModel> duplicated = {rate("x", 1, 5), rate("x", 3, 5)};
    EXPECT_EQ(PurchaseItemModel::buildTaxRateJson(duplicated, group(5, {"x"}), 5), R"({"cgst":{"rate":5.0,"amount":5.0}})");
}

TEST(AdditionalChargeModel, ComputedTaxAndDocumentKeys)
{
    auto charge = AdditionalChargeModel::create("Freight", 500.0);
    charge.saleId = "s";
    charge.isTaxable = true;
    charge.taxRate = 18.0;
    charge.taxAmount = 1.0;
    OrderedJson j = charge.toJson();
    EXPECT_EQ(keysOf(j), splitKeys("id sale_id name amount is_taxable tax_rate tax_amount tax_group_id"));
    EXPECT_EQ(j["tax_amount"].dump(), "90.0");
    EXPECT_TRUE(j["tax_group_id"].is_null());
    charge.isTaxable = false;
    EXPECT_EQ(charge.toJson()["tax_amount"].dump(), "0.0");

    auto purchaseCharge = AdditionalChargeModel::create("Loading", 20.0, true);
    purchaseCharge.purchaseId = "p";
    EXPECT_FALSE(purchaseCharge.toJson().contains("sale_id"));
    const auto back = AdditionalChargeModel::fromJson(purchaseCharge.toJson());
    EXPECT_FALSE(back.isSystemGenerated);
    EXPECT_FALSE(back == purchaseCharge);
    EXPECT_TRUE(back == purchaseCharge.copyWith({.isSystemGenerated = false}));

    EXPECT_EQ(charge.copyWith({.amount = 10.0}).taxAmount, 1.0);
    EXPECT_NE(AdditionalChargeModel::create("x", 1).id, AdditionalChargeModel::create("x", 1).id);
    EXPECT_THROW(AdditionalChargeModel::fromJson(js(R"({"amount":"5"})")), JsonReadError);
    EXPECT_THROW(AdditionalChargeModel::fromJson(js(R"({"is_taxable":1})")), JsonReadError);
}

TEST(PrefixSettingsModel, ReadingAndWriting)
{
    const auto series = PrefixSettingsModel::fromJson(js(R"({"id":"px","created_at":"2024-04-01","is_synced":1})"));
    EXPECT_EQ(code(series.type), 0);
    EXPECT_TRUE(series.isSynced);
    EXPECT_FALSE(series.lastNumber.has_value());
    EXPECT_TRUE(series.toJson()["last_number"].is_null());
    EXPECT_FALSE(PrefixSettingsModel::fromJson(js(R"({"created_at":"2024-04-01","is_synced":"true"})")).isSynced);
    EXPECT_THROW(PrefixSettingsModel::fromJson(js(R"({"id":"px"})")), JsonReadError);
    EXPECT_THROW(PrefixSettingsModel::fromJson(js(R"({"created_at":"2024-04-01","last_number":7.0})")), JsonReadError);
    EXPECT_THROW(PrefixSettingsModel{}.toJson(), JsonWriteError);

    PrefixSettingsModel full = series;
    full.companyId = "c";
    full.type = ModuleType::saleBill;
    full.prefix = "INV-";
    full.lastNumber = 12;
    expectRoundTrip(full, "id company_id type financial_year_id prefix last_number is_synced created_at updated_at "
                          "deleted_at");
}
