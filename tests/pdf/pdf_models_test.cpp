#include "models/document_kind.h"
#include "models/pdf/item_table_column_config.h"
#include "models/pdf/pdf_document_data.h"
#include "models/pdf/pdf_template_models.h"

#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

TEST(PdfDataHelpersTest, AmountInWordsIndianSystemWithPaise)
{
    struct Case {
        double amount;
        const char* words;
    };
    const Case cases[] = {
        {0, "Zero Rupees only"},
        {0.4, "Zero Rupees and Forty Paise only"},
        {10, "Ten Rupees only"},
        {115, "One Hundred Fifteen Rupees only"},
        {1000, "One Thousand Rupees only"},
        {100000, "One Lakh Rupees only"},
        {1250075.60, "Twelve Lakh Fifty Thousand Seventy Five Rupees and Sixty Paise only"},
        {12345678.90, "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight Rupees and Ninety Paise only"},
        {100000000, "Ten Crore Rupees only"},
        {1250.50, "One Thousand Two Hundred Fifty Rupees and Fifty Paise only"},
        {12340000000.0, "Twelve Hundred Thirty Four Crore Rupees only"},
        {20000000000.0, "Two Thousand Crore Rupees only"},
        {254300000000.0, "Twenty Five Thousand Four Hundred Thirty Crore Rupees only"},
        {-25, "Minus Twenty Five Rupees only"},
        // The singular for exactly one rupee or one paisa, the plural for every other count.
        {1, "One Rupee only"},
        {-1, "Minus One Rupee only"},
        {0.01, "Zero Rupees and One Paisa only"},
        {1.01, "One Rupee and One Paisa only"},
        {1.02, "One Rupee and Two Paise only"},
        {2.01, "Two Rupees and One Paisa only"},
        {101, "One Hundred One Rupees only"},
        {100001.01, "One Lakh One Rupees and One Paisa only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(s(PdfDataHelpers::convertAmountToWords(c.amount)), c.words);
    }
}

TEST(PdfDataHelpersTest, DateTextIsDayMonthYearUnpaddedYear)
{
    EXPECT_EQ(s(PdfDataHelpers::formatDate(QDate(2024, 3, 5))), "05/03/2024");
    EXPECT_EQ(s(PdfDataHelpers::formatDate(QDate(987, 12, 31))), "31/12/987");
}

TEST(PdfDocumentDataTest, LineEqualityIgnoresSplitAndBatch)
{
    PdfOrderItem a;
    a.srNo = 1;
    a.itemName = QStringLiteral("Milk");
    PdfOrderItem b = a;
    b.cgstAmount = 9;
    b.batchNo = QStringLiteral("B1");
    b.mrp = 40;
    EXPECT_EQ(a, b);
    b.totalAmount = 1;
    EXPECT_NE(a, b);
}

TEST(PdfDocumentDataTest, PlaceOfSupplyPrefersBillingState)
{
    PdfDocumentData d;
    d.placeOfSupply = QStringLiteral("Gujarat");
    EXPECT_EQ(s(d.printedPlaceOfSupply()), "Gujarat");
    d.billingState = QStringLiteral("Maharashtra");
    EXPECT_EQ(s(d.printedPlaceOfSupply()), "Maharashtra");
    EXPECT_EQ(s(PdfDocumentData{}.printedPlaceOfSupply()), "-");
}

TEST(ItemTableConfigTest, DefaultsAndEnabledColumns)
{
    const auto config = ItemTableConfig::defaultConfig();
    ASSERT_EQ(config.columns.size(), 26u);
    EXPECT_EQ(s(config.columns[6].label), "Unit Price (\u20B9)");
    const auto shown = config.enabledColumns();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(s(shown.front().key), "sr_no");
    EXPECT_EQ(s(shown.back().key), "line_total");
    for (const auto& j : {OrderedJson::object(), OrderedJson{{"columns", OrderedJson::array()}}, OrderedJson{{"columns", nullptr}}})
        EXPECT_EQ(ItemTableConfig::fromJson(j), config);
    EXPECT_EQ(ItemTableConfig::fromJson(config.toJson()), config);
}

TEST(ItemTableConfigTest, StoredColumnsMergeOntoDefaults)
{
    const OrderedJson stored = OrderedJson::parse(R"({"columns":[
        {"key":"item_name","label":"Product","isEnabled":true,"order":0},
        {"key":"sr_no","label":"Sr. No","isEnabled":true,"order":1},
        {"key":"bogus","label":"X","isEnabled":true,"order":2},
        {"key":"mrp","label":"MRP","category":"core","isEnabled":true,"isMandatory":true,"order":30}]})");
    const auto config = ItemTableConfig::fromJson(stored);
    ASSERT_EQ(config.columns.size(), 26u);
    EXPECT_EQ(s(config.columns[0].label), "Product");
    EXPECT_EQ(s(config.columns[2].key), "mrp");
    EXPECT_EQ(s(config.columns[2].category), "pricing");
    EXPECT_FALSE(config.columns[2].isMandatory);
    EXPECT_EQ(config.columns[3].order, 3); // first appended default: item_description
    const auto shown = config.enabledColumns();
    EXPECT_EQ(s(shown[0].key), "item_name");
    EXPECT_EQ(s(shown[1].key), "sr_no");
    EXPECT_EQ(s(shown.back().key), "mrp");
}

TEST(ItemTableConfigTest, StrictTypes)
{
    const char* bad[] = {
        R"({"columns":[{"key":"sr_no","label":"S","isEnabled":"true"}]})",
        R"({"columns":[{"label":"S"}]})",
        R"({"columns":[{"key":"sr_no","label":"S","order":1.5}]})",
        R"({"columns":{}})",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        EXPECT_THROW(ItemTableConfig::fromJson(OrderedJson::parse(b)), JsonReadError);
    }
    ItemTableColumn mandatory{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("core"), false, true, 5};
    ItemTableColumn first{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("core"), true, false, 5};
    ItemTableConfig cfg{{mandatory, first}};
    const auto shown = cfg.enabledColumns();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(s(shown[0].key), "a");
}

TEST(PdfTemplateSettingsDataTest, EmptyObjectDefaultsAndRoundTrip)
{
    const auto d = PdfTemplateSettingsData::fromJson(OrderedJson::object());
    EXPECT_FALSE(d.showCompanyLogo);
    EXPECT_TRUE(d.showReferenceNotes);
    EXPECT_TRUE(d.thShowPreviousBalance);
    EXPECT_FALSE(d.thShowCompanyLogo);
    EXPECT_EQ(s(d.specialCashDiscountType), "fixed");
    EXPECT_EQ(s(d.invoiceTextSize), "8");
    EXPECT_EQ(s(d.companyNameSize), "14");
    EXPECT_FALSE(d.itemTableConfig.has_value());

    const auto j = d.copyWith({.showCompanyLogo = true, .itemTableConfig = ItemTableConfig::defaultConfig(),
                               .milkCollectionItems = QStringList{QStringLiteral("i1")}})
                       .toJson();
    EXPECT_EQ(j["show_company_logo"], "true");
    EXPECT_EQ(j.begin().key(), "show_company_logo");
    EXPECT_TRUE(j["item_table_config"].is_object());
    EXPECT_EQ(j.size(), 30u);
    const auto back = PdfTemplateSettingsData::fromJson(j);
    EXPECT_TRUE(back.showCompanyLogo);
    EXPECT_EQ(back.milkCollectionItems, QStringList{QStringLiteral("i1")});
    EXPECT_EQ(PdfTemplateSettingsData::fromJson(back.toJson()), back);
    EXPECT_EQ(d.toJson().size(), 29u);
}

TEST(PdfTemplateSettingsDataTest, FlagAndTextReadingRules)
{
    const auto d = PdfTemplateSettingsData::fromJson(OrderedJson::parse(
        R"({"show_company_logo":"TRUE","show_company_address":" true","show_contact_info":true,"show_reference_notes":null,
            "show_business_name":"no","invoice_text_size":10,"special_cash_discount_value":2.5})"));
    EXPECT_TRUE(d.showCompanyLogo);
    EXPECT_FALSE(d.showCompanyAddress);
    EXPECT_TRUE(d.showContactInfo);
    EXPECT_TRUE(d.showReferenceNotes);
    EXPECT_FALSE(d.showBusinessName);
    EXPECT_EQ(s(d.invoiceTextSize), "10");
    EXPECT_EQ(s(d.specialCashDiscountValue), "2.5");
    EXPECT_THROW(PdfTemplateSettingsData::fromJson(OrderedJson::parse(R"({"terms_and_conditions":5})")), JsonReadError);
    EXPECT_THROW(PdfTemplateSettingsData::fromJson(OrderedJson::parse(R"({"milk_collection_items":"x"})")), JsonReadError);
}

TEST(PdfTemplateTypeTest, KindsAndLookup)
{
    ASSERT_EQ(DocumentKind::all().size(), 7u);
    EXPECT_EQ(DocumentKind::fromTextId(QStringLiteral("sale_bill"))->templateType(), TemplateType::saleBill);
    EXPECT_FALSE(DocumentKind::fromTextId(QStringLiteral("Sale_bill")));
    EXPECT_FALSE(DocumentKind::fromTextId(QString()));
    EXPECT_EQ(s(DocumentKind::quotation.name()), "quotation");
    EXPECT_TRUE(PdfTemplateSettingsData::isSettingEnabled(QStringLiteral("showCompanyLogo"), nullptr));
    PdfTemplateSettingsData off;
    EXPECT_FALSE(PdfTemplateSettingsData::isSettingEnabled(QStringLiteral("showCompanyLogo"), &off));
    EXPECT_TRUE(PdfTemplateSettingsData::isSettingEnabled(QStringLiteral("other"), &off));
}

} // namespace
