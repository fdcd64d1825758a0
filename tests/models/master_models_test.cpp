#include "model_test_support.h"

#include "models/company_model.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "models/tax_model.h"
#include "models/unit_model.h"

#include <vector>

TEST(CompanyModel, FromJsonReadsEmptyTextsAndLogoPath)
{
    const auto company = CompanyModel::fromJson(js(R"({"created_at":"2024-01-01"})"));
    for (const auto& text : {company.name, company.gstin, company.location, company.stateId, company.phoneNo,
                             company.email, company.logo, company.businessCategoryId, company.parentCompanyId})
        EXPECT_EQ(text, QString());
    EXPECT_EQ(company.businessName, "");
    EXPECT_FALSE(company.isDefault);
    EXPECT_FALSE(company.isSynced);
    EXPECT_FALSE(company.isFirm());
    EXPECT_THROW(CompanyModel::fromJson(js(R"({"business_name":"x"})")), JsonReadError);
    EXPECT_THROW(CompanyModel::fromJson(js(R"({"created_at":"2024-01-01","is_default":1})")), JsonReadError);

    const auto withLogo = CompanyModel::fromJson(
        js(R"({"created_at":"2024-01-01","logo_path":"/a/logo.png","parent_company_id":"root","is_synced":1})"));
    EXPECT_EQ(withLogo.logo, "/a/logo.png");
    EXPECT_TRUE(withLogo.isFirm());
    EXPECT_TRUE(withLogo.isSynced);
    const QVariantMap map = withLogo.toMap();
    EXPECT_EQ(map.value("logo").toString(), "/a/logo.png");
    EXPECT_FALSE(map.contains("logo_path"));
    EXPECT_EQ(QStringList(map.keys()).size(), CompanyModel::mapKeys().size());
    for (const QString& key : CompanyModel::mapKeys()) EXPECT_TRUE(map.contains(key)) << key.toStdString();
    EXPECT_EQ(map.value("created_at").typeId(), QMetaType::QDateTime);
}

TEST(CompanyModel, FromMap)
{
    QVariantMap session{{"id", "c"}, {"business_name", "Shree Traders"}, {"is_default", true}, {"phone_no", "98"}};
    const auto company = CompanyModel::fromMap(session);
    EXPECT_TRUE(company.isSynced);
    EXPECT_EQ(company.phoneNo, "98");
    EXPECT_FALSE(company.createdAt.has_value());
    EXPECT_FALSE(company.name.has_value());

    QVariantMap signIn = session;
    signIn.insert("created_at", QVariant(localAt(2024, 1, 1)));
    signIn.insert("is_synced", false);
    const auto fromSignIn = CompanyModel::fromMap(signIn);
    EXPECT_EQ(fromSignIn.createdAt, localAt(2024, 1, 1));
    EXPECT_FALSE(fromSignIn.isSynced);

    QVariantMap bad = session;
    bad.insert("created_at", "2024-01-01");
    EXPECT_THROW(CompanyModel::fromMap(bad), JsonReadError);
    bad = session;
    bad.remove("is_default");
    EXPECT_THROW(CompanyModel::fromMap(bad), JsonReadError);
    bad = session;
    bad.remove("business_name");
    EXPECT_THROW(CompanyModel::fromMap(bad), JsonReadError);

    // toMap then fromMap keeps every field but the logo, which is read from logo_path.
    CompanyModel full = fromSignIn;
    full.gstin = "24AAAAA0000A1Z5";
    full.updatedAt = utcAt(2024, 2, 1);
    const auto again = CompanyModel::fromMap(full.toMap());
    EXPECT_EQ(again.toMap(), full.toMap());

    const auto copy = full.copyWith({.businessName = "New Name", .isSynced = true});
    EXPECT_EQ(copy.businessName, "New Name");
    EXPECT_EQ(copy.createdAt, full.createdAt);
    EXPECT_TRUE(copy.isDefault);
}

TEST(StateAndFinancialYear, RoundTripAndFlags)
{
    const auto state = StateModel::fromJson(js(R"({"id":"24","name":"Gujarat","created_at":"2024-01-01","is_synced":1})"));
    EXPECT_TRUE(state.isSynced);
    EXPECT_EQ(state.toJson()["is_synced"], true);
    EXPECT_FALSE(StateModel::fromJson(js(R"({"created_at":"2024-01-01","is_synced":"1"})")).isSynced);
    expectRoundTrip(state, "id name created_at updated_at deleted_at is_synced");
    EXPECT_TRUE(StateModel::fromJson(state.toJson()) == state);

    const auto year = FinancialYearModel::fromJson(js(R"({"id":"fy","year":"2024-25","is_current_year":1,"created_at":"2024-04-01"})"));
    EXPECT_TRUE(year.isCurrentYear);
    EXPECT_TRUE(year.copyWith().isSynced);
    expectRoundTrip(year.copyWith(), "id year is_current_year created_at updated_at deleted_at is_synced");
    EXPECT_THROW(FinancialYearModel{}.toJson(), JsonWriteError);
    EXPECT_THROW(FinancialYearModel::fromJson(js(R"({"id":"fy"})")), JsonReadError);
}

TEST(ItemModel, ReadingRulesAndRoundTrip)
{
    const char* base = R"({"id":"i","company_id":"c","name":"Soap","purchase_price":40,"selling_price":120,)"
                       R"("updated_at":"2024-03-05T10:15:30"})";
    const auto item = ItemModel::fromJson(js(base));
    EXPECT_EQ(item.itemType, 1);
    EXPECT_EQ(item.version, 1);
    EXPECT_EQ(item.isLineItem, 0);
    EXPECT_EQ(item.categoryId, QString(""));
    EXPECT_FALSE(item.discountOnPrice.has_value());
    const OrderedJson j = item.toJson();
    EXPECT_EQ(j["category_id"], "");
    EXPECT_EQ(j["selling_price"].dump(), "120.0");
    EXPECT_TRUE(j["description"].is_null());
    expectJsonRoundTrip(item, "id item_type company_id name category_id hsn_code description serial_no "
                              "purchase_price purchase_price_tax_type selling_price selling_price_tax_type "
                              "discount_on_price discount_type min_stock unit_id unit_conversation_id tax_group_id "
                              "version has_conflict is_synced is_line_item created_at updated_at deleted_at");

    auto with = [&](const char* key, OrderedJson value) {
        OrderedJson o = js(base);
        if (value.is_discarded()) o.erase(key); else o[key] = value;
        return o;
    };
    EXPECT_THROW(ItemModel::fromJson(with("purchase_price", OrderedJson(OrderedJson::value_t::discarded))), JsonReadError);
    EXPECT_THROW(ItemModel::fromJson(with("version", 3.0)), JsonReadError);
    EXPECT_THROW(ItemModel::fromJson(with("updated_at", OrderedJson(OrderedJson::value_t::discarded))), JsonReadError);
    EXPECT_TRUE(ItemModel::fromJson(with("has_conflict", 1)).hasConflict);
    EXPECT_TRUE(ItemModel::fromJson(with("hasConflict", true)).hasConflict);
    EXPECT_FALSE(ItemModel::fromJson(with("is_synced", "1")).isSynced);

    const auto renamed = item.copyWith({.name = "Bath Soap", .version = 2});
    EXPECT_EQ(renamed.id, item.id);
    EXPECT_EQ(renamed.categoryId, item.categoryId);
    EXPECT_EQ(renamed.name, "Bath Soap");
    const ItemWithRelational bare{.item = item};
    EXPECT_FALSE(bare.category.has_value());
    EXPECT_FALSE(bare.unit.has_value());
}

TEST(ItemWholesalePriceModel, MissingIdsDoNotCollide)
{
    const char* row = R"({"min_quantity":10,"price":95.5,"updated_at":"2024-03-05"})";
    const auto first = ItemWholesalePriceModel::fromJson(js(row));
    const auto second = ItemWholesalePriceModel::fromJson(js(row));
    EXPECT_NE(first.id, "null");
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.itemId.has_value());
    EXPECT_TRUE(first.toJson()["item_id"].is_null());

    const auto numbered = ItemWholesalePriceModel::fromJson(
        js(R"({"id":17,"item_id":"i","min_quantity":10,"price":95.5,"updated_at":"2024-03-05","is_synced":1})"));
    EXPECT_EQ(numbered.id, "17");
    EXPECT_TRUE(numbered.isSynced);
    EXPECT_THROW(ItemWholesalePriceModel::fromJson(js(R"({"price":1,"updated_at":"2024-03-05"})")), JsonReadError);
    expectJsonRoundTrip(numbered, "id item_id min_quantity price is_synced created_at updated_at deleted_at");
}

TEST(UnitAndCategoryModels, ReadingRulesAndRoundTrip)
{
    const auto unit = UnitModel::fromJson(js(R"({"id":"u","created_at":"2024-01-01","version":2.9,"is_synced":true})"));
    EXPECT_EQ(unit.version, 2);
    EXPECT_EQ(unit.name, "");
    EXPECT_EQ(unit.toJson()["is_synced"], 1);
    EXPECT_THROW(UnitModel::fromJson(js(R"({"id":"u"})")), JsonReadError);
    EXPECT_FALSE(UnitModel::fromJson(js(R"({"created_at":"2024-01-01"})")).id.has_value());
    EXPECT_THROW(UnitModel{}.toJson(), JsonWriteError);
    expectRoundTrip(unit.copyWith({.name = "Box", .shortName = "BOX"}),
                    "id company_id name short_name version has_conflict created_at updated_at deleted_at is_synced");

    const auto conversion = UnitConversationModel::fromJson(js(
        R"({"id":"uc","primary_unit_id":"box","secondary_unit_id":"pc","conversation_rate":12,"created_at":"2024-01-01","updated_at":"2024-01-01"})"));
    EXPECT_EQ(conversion.toJson()["conversation_rate"].dump(), "12.0");
    EXPECT_EQ(UnitConversationModel::fromJson(js(R"({"id":"uc","primary_unit_id":"a","secondary_unit_id":"b","created_at":"2024-01-01","updated_at":"2024-01-01"})"))
                  .conversationRate,
              1.0);
    EXPECT_THROW(UnitConversationModel::fromJson(js(R"({"id":"uc","primary_unit_id":"a","secondary_unit_id":"b","conversation_rate":"12","created_at":"2024-01-01","updated_at":"2024-01-01"})")),
                 JsonReadError);
    EXPECT_THROW(UnitConversationModel::fromJson(js(R"({"id":"uc","created_at":"2024-01-01","updated_at":"2024-01-01"})")),
                 JsonReadError);
    expectRoundTrip(conversion, "id primary_unit_id secondary_unit_id conversation_rate is_synced created_at "
                                "updated_at deleted_at");

    const auto category = CategoryModel::fromJson(
        js(R"({"created_at":"2024-01-01","updated_at":"2024-01-02","deleted_at":"not a date"})"));
    EXPECT_EQ(category.id, QString(""));
    EXPECT_FALSE(category.deletedAt.has_value());
    EXPECT_THROW(CategoryModel::fromJson(js(R"({"created_at":"not a date","updated_at":"2024-01-02"})")), JsonReadError);
    expectRoundTrip(category.copyWith({.name = "Soaps", .isSynced = true}),
                    "id company_id name version has_conflict is_synced created_at updated_at deleted_at");
}

TEST(TaxModels, ReadingRulesAndEquality)
{
    const auto group = TaxGroupModel::fromJson(js(R"({"id":"g","tax_rates":[7,"9"],"created_at":"2024-01-01"})"));
    EXPECT_EQ(group.taxRates, QStringList({"7", "9"}));
    EXPECT_EQ(group.rate, 0.0);
    EXPECT_THROW(TaxGroupModel::fromJson(js(R"({"tax_rates":"[1]","created_at":"2024-01-01"})")), JsonReadError);
    EXPECT_TRUE(TaxGroupModel::fromJson(js(R"({"tax_rates":null,"created_at":"2024-01-01"})")).taxRates.isEmpty());
    auto reordered = group;
    reordered.taxRates = {"9", "7"};
    EXPECT_FALSE(reordered == group);
    expectRoundTrip(group, "id name rate tax_rates created_at updated_at deleted_at is_synced");

    const auto rate = TaxRateModel::fromJson(js(R"({"id":"r","name":"CGST 9","rate":9,"created_at":"2024-01-01"})"));
    EXPECT_EQ(rate.type, 4);
    EXPECT_THROW(TaxRateModel::fromJson(js(R"({"rate":"9","created_at":"2024-01-01"})")), JsonReadError);
    expectRoundTrip(rate, "id name type rate created_at updated_at deleted_at is_synced");
}

TEST(WarehouseModels, ReadingRulesAndRoundTrip)
{
    const char* base = R"({"id":"w","company_id":"c","name":"Main Warehouse","type":1,"is_default":1,)"
                       R"("created_at":"2024-01-01","updated_at":"2024-01-01"})";
    const auto warehouse = WarehouseModel::fromJson(js(base));
    EXPECT_TRUE(warehouse.isDefault);
    EXPECT_EQ(warehouse.version, 1);
    OrderedJson noType = js(base);
    noType.erase("type");
    EXPECT_THROW(WarehouseModel::fromJson(noType), JsonReadError);
    expectJsonRoundTrip(warehouse.copyWith({.phoneNo = QString("98"), .isSynced = true}),
                        "id company_id name type phone_no email_id address is_default is_synced version "
                        "has_conflict created_at updated_at deleted_at");
    EXPECT_EQ(WarehouseModel::typeNameFrom(2), "Retail Store");
    EXPECT_EQ(WarehouseModel::typeNameFrom(6), "Others");
    EXPECT_EQ(WarehouseModel::typeNameFrom(9), "Unknown");

    const auto stock = WarehousesItemsModel::fromJson(js(
        R"({"id":"wi","warehouse_id":"w","item_id":"i","available_quantity":5,"created_at":"2024-01-01","updated_at":"2024-01-01"})"));
    EXPECT_EQ(stock.toJson()["available_quantity"].dump(), "5.0");
    EXPECT_THROW(WarehousesItemsModel::fromJson(js(R"({"id":"wi","warehouse_id":"w","item_id":"i","created_at":"2024-01-01","updated_at":"2024-01-01"})")),
                 JsonReadError);
    const auto moved = stock.copyWith({.availableQuantity = 2.0});
    EXPECT_EQ(moved.itemId, "i");
    EXPECT_EQ(moved.createdAt, stock.createdAt);
    expectJsonRoundTrip(moved, "id warehouse_id item_id available_quantity is_synced created_at updated_at deleted_at");
}

TEST(BatchModel, LenientReadingCreateAndCopy)
{
    const auto batch = BatchModel::fromJson(js(R"({"quantity":"12.5","expiry_date":"soon"})"));
    EXPECT_EQ(batch.quantity, 12.5);
    EXPECT_EQ(batch.id, "");
    EXPECT_FALSE(batch.expiryDate.has_value());
    EXPECT_FALSE(batch.isSynced);
    EXPECT_EQ(BatchModel::fromJson(OrderedJson::object()).quantity, 0.0);
    EXPECT_THROW(BatchModel::fromJson(js(R"({"is_synced":1})")), JsonReadError);
    EXPECT_THROW(BatchModel::fromJson(js(R"({"mrp":"ten"})")), JsonReadError);
    EXPECT_THROW(BatchModel::fromJson(js(R"({"notes":4})")), JsonReadError);

    const BatchModel::NewBatch fields{.batchNumber = "B-1", .companyId = "c", .itemId = "i", .quantity = 10,
                                      .expiryDate = localAt(2025, 1, 31, 0, 0, 0), .mrp = 120.0};
    const auto a = BatchModel::create(fields);
    const auto b = BatchModel::create(fields);
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.isSynced);
    EXPECT_FALSE(a.createdAt.has_value());
    EXPECT_TRUE(a.toJson()["created_at"].is_null());
    expectRoundTrip(a, "id company_id item_id batch_number manufacturing_date expiry_date quantity mrp cost_price "
                       "selling_price warehouse_id notes is_synced created_at updated_at deleted_at");

    const auto renamed = a.copyWith({.id = QString("kept-id")});
    EXPECT_EQ(renamed.id, "kept-id");
    EXPECT_EQ(renamed.batchNumber, "B-1");
    EXPECT_EQ(renamed.mrp, 120.0);
    auto noted = a;
    noted.notes = "x";
    EXPECT_FALSE(noted == a);
}

TEST(StockTransactionModel, DisplayTypes)
{
    const struct {
        const char* kind;
        const char* direction;
        const char* expected;
    } cases[] = {{"stock_adjustment", "in", "Stock In"},   {"transfer_out", "out", "Stock Out"},
                 {"transfer_in", "sideways", "Unknown"},   {"opening_stock", "out", "Opening Stock"},
                 {"purchase", "in", "Purchase"},           {"purchase_order", "in", "Purchase Order"},
                 {"purchase_return", "out", "Purchase Return"}, {"sale", "out", "Sale"},
                 {"sale_return", "in", "Sale Return"},     {"sale_order", "out", "Sale Order"},
                 {"transfer", "in", "Transfer"},           {"", "in", "Unknown"}};
    for (const auto& c : cases) {
        StockTransactionModel m;
        m.transactionType = c.kind;
        m.type = c.direction;
        EXPECT_EQ(m.displayType(), c.expected) << c.kind;
    }
}

TEST(StockTransactionModel, ReadingCopyAndRoundTrip)
{
    const char* base = R"({"id":"st","warehouse_id":"w","item_id":"i","quantity":3,"type":"in","stock_value":300,)"
                       R"("price_per_unit":100,"transaction_type":"purchase","unit_id":"box","unit_conversation_id":"uc",)"
                       R"("stock_internal_transfer_id":"tr","created_at":"2024-01-01","updated_at":"2024-01-01"})";
    const auto movement = StockTransactionModel::fromJson(js(base));
    EXPECT_FALSE(movement.transactionDate.has_value());
    OrderedJson noValue = js(base);
    noValue.erase("stock_value");
    EXPECT_THROW(StockTransactionModel::fromJson(noValue), JsonReadError);
    expectJsonRoundTrip(movement, "id warehouse_id item_id quantity type stock_value price_per_unit transaction_type "
                                  "stock_internal_transfer_id is_synced unit_id unit_conversation_id purchase_id "
                                  "sale_id batch_id transaction_date created_at updated_at deleted_at");

    const auto deleted = movement.copyWith({.deletedAt = localAt(2024, 2, 1)});
    EXPECT_FALSE(deleted.unitConversationId.has_value());
    EXPECT_EQ(deleted.unitId, "box");
    EXPECT_EQ(deleted.quantity, 3.0);
    EXPECT_EQ(deleted.stockInternalTransferId, "tr");
    EXPECT_EQ(movement.copyWith({.unitConversationId = QString("uc2")}).unitConversationId, "uc2");
}

TEST(StockInternalTransferModels, ReadingCopyAndRoundTrip)
{
    const char* base = R"({"id":"tr","from_warehouse_id":"a","to_warehouse_id":"b","created_by":"u",)"
                       R"("transfer_date":"2024-01-01","total_quantity":7,"has_conflict":1,"created_at":"2024-01-01",)"
                       R"("updated_at":"2024-01-01"})";
    const auto transfer = StockInternalTransferModel::fromJson(js(base));
    EXPECT_FALSE(transfer.hasConflict);
    EXPECT_EQ(transfer.totalQuantity, 7.0);
    EXPECT_FALSE(transfer.totalItems.has_value());
    EXPECT_EQ(transfer.version, 1);
    OrderedJson camel = js(base);
    camel["hasConflict"] = true;
    EXPECT_FALSE(StockInternalTransferModel::fromJson(camel).hasConflict);
    camel["has_conflict"] = true;
    EXPECT_TRUE(StockInternalTransferModel::fromJson(camel).hasConflict);

    const auto accepted = transfer.copyWith({.updatedAt = localAt(2024, 1, 2)});
    EXPECT_TRUE(accepted.isSynced);
    expectJsonRoundTrip(accepted, "id from_warehouse_id to_warehouse_id created_by remark transfer_date total_quantity "
                                  "total_items is_synced version has_conflict created_at updated_at deleted_at");

    const auto line = StockInternalTransferItemModel::fromJson(js(
        R"({"id":"l","stock_internal_transfer_id":"tr","item_id":"i","quantity":2,"unit":"pc","created_at":"2024-01-01","updated_at":"2024-01-01"})"));
    expectJsonRoundTrip(line, "id stock_internal_transfer_id item_id quantity remark unit is_synced created_at "
                              "updated_at deleted_at");
}

TEST(TransferItem, JsonAndMerge)
{
    TransferItem line{.sku = "SKU", .name = "Soap", .category = "", .available = 10, .transfer = 3, .balance = 7,
                      .itemId = "i", .unit = "pc"};
    OrderedJson j = line.toJson();
    EXPECT_EQ(keysOf(j), splitKeys("sku name category available transfer balance item_id unit batches"));
    EXPECT_TRUE(j["batches"].is_array());
    EXPECT_TRUE(j["batches"].empty());

    TransferItem again = line;
    again.transfer = 4;
    again.batches = {BatchModel::create({.batchNumber = "B", .itemId = "i", .quantity = 4})};
    const auto merged = line.mergedWith(again);
    EXPECT_EQ(merged.transfer, 7);
    EXPECT_EQ(merged.balance, 3);
    EXPECT_EQ(merged.batches.size(), 1u);
}

// A record's patch sets each sync and stamp member it gives, clears a nullable one given as none
// and leaves every member it does not give as it was; equality and the hash follow the result.
TEST(RecordPatch, StampMembersAreSetClearedOrKept)
{
    const UnitModel unit{.id = "u", .companyId = "c", .name = "Piece", .shortName = "PCS", .version = 2,
                         .createdAt = localAt(2024, 1, 1), .updatedAt = localAt(2024, 1, 2),
                         .deletedAt = localAt(2024, 1, 3)};
    struct Case {
        const char* name;
        UnitModel::Patch patch;
        UnitModel expected;
    };
    const auto with = [&unit](auto change) {
        UnitModel m = unit;
        change(m);
        return m;
    };
    const std::vector<Case> cases{
        {"nothing given", {}, unit},
        {"marks set", {.version = 5, .hasConflict = true, .isSynced = true},
         with([](UnitModel& m) { m.version = 5; m.hasConflict = true; m.isSynced = true; })},
        {"updated set", {.updatedAt = std::optional(utcAt(2024, 2, 1))},
         with([](UnitModel& m) { m.updatedAt = utcAt(2024, 2, 1); })},
        {"deleted cleared", {.deletedAt = std::optional<QDateTime>()},
         with([](UnitModel& m) { m.deletedAt.reset(); })},
        {"own member beside a stamp", {.name = "Box", .isSynced = true},
         with([](UnitModel& m) { m.name = "Box"; m.isSynced = true; })},
    };
    for (const Case& c : cases) {
        const UnitModel copy = unit.copyWith(c.patch);
        EXPECT_EQ(copy, c.expected) << c.name;
        EXPECT_EQ(copy.hash(), c.expected.hash()) << c.name;
        EXPECT_EQ(copy.createdAt, unit.createdAt) << c.name;
    }
    EXPECT_NE(unit.copyWith({.version = 3}), unit);
}
