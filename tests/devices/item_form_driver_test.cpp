#include "device_fixture.h"

namespace {

// The device driver's item form: the same checks as the phone and desktop forms, then the save
// through the item holder into the device's encrypted database.
class ItemFormDriverTest : public DevicesTest {
protected:
    Run form(const Json& input) { return run(a, {QStringLiteral("item-form"), QString::fromStdString(input.dump())}, false); }
};

TEST_F(ItemFormDriverTest, TheChecksRefuseBadInputAndAGoodFormIsSaved)
{
    struct Case {
        const char* what;
        Json input;
        const char* key;    // "errors", "batch" or "refused"
        const char* detail; // the failing field or part
        const char* message;
    };
    const Json batch = {{"number", "B-1"}, {"quantity", "4"}, {"mfg", "2026-01-01"}, {"expiry", "2027-01-01"}, {"mrp", "50"}, {"selling", "45"}};
    auto with = [](Json j, const char* key, Json value) {
        j[key] = std::move(value);
        return j;
    };
    const Json base = {{"name", "Tea 250g"}, {"salePrice", "120"}, {"save", false}};
    const Case cases[] = {
        {"blank name", with(base, "name", "  "), "errors", "name", "Item name is required"},
        {"unreadable price", with(base, "salePrice", "12a"), "errors", "salePrice", "Enter a valid number"},
        {"blank wholesale", with(base, "wholesale", Json::array({{{"qty", "10"}, {"price", ""}}})), "errors", "wholesale[0].price", "Required"},
        {"batch quantity first on the phone", with(with(base, "warehouseId", "wh-1"), "batches", Json::array({{{"number", "B-1"}}})), "batch",
         "quantity", "Quantity is required when batch number is provided"},
        {"batch dates first on the desktop", with(with(with(base, "warehouseId", "wh-1"), "batches", Json::array({{{"number", "B-1"}}})), "layout", "desktop"),
         "batch", "mfg", "Manufacturing date is required when batch number is provided"},
        {"unreadable batch amount", with(with(base, "warehouseId", "wh-1"), "batches", Json::array({with(batch, "quantity", "four")})), "batch",
         "quantity", "Enter a valid number"},
        {"stock without a warehouse", with(base, "openingStock", "5"), "refused", nullptr,
         "Select the warehouse of the opening stock"},
    };
    for (const Case& c : cases) {
        const Run r = form(c.input);
        EXPECT_EQ(r.exitCode, 1) << c.what << r.result.dump();
        ASSERT_TRUE(r.result.is_object() && r.result.contains(c.key)) << c.what << r.result.dump() << r.errorOutput.right(2000).toStdString();
        const Json& got = std::string(c.key) == "errors" ? r.result[c.key][0] : r.result[c.key];
        if (std::string(c.key) == "refused") {
            EXPECT_FALSE(got.get<std::string>().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(got.value("message", ""), c.message) << c.what;
        EXPECT_EQ(got.value(std::string(c.key) == "errors" ? "field" : "part", ""), c.detail) << c.what;
    }

    // A service hands over none of its hidden stock; a percentage discount is stored as "percent".
    const Json service = {{"name", "Installation"}, {"salePrice", "500"}, {"itemType", "service"}, {"discount", "5"},
                          {"discountType", "percentage"}, {"openingStock", "7"}, {"wholesale", Json::array({{{"qty", "10"}, {"price", "450"}}})},
                          {"batches", Json::array({batch})}};
    const Run saved = form(service);
    ASSERT_EQ(saved.exitCode, 0) << saved.result.dump() << saved.errorOutput.right(2000).toStdString();
    EXPECT_EQ(saved.result["form"]["discountType"], "percent");
    EXPECT_TRUE(saved.result["form"]["batches"].empty());
    EXPECT_TRUE(saved.result["form"]["wholesale"].empty());
    EXPECT_TRUE(saved.result["form"]["openingQuantity"].is_null());
    const std::string id = saved.result.value("itemId", "");
    ASSERT_FALSE(id.empty());
    const Json items = ok(a, {QStringLiteral("list-items")}, false)["items"];
    bool found = false;
    for (const auto& item : items)
        found = found || item.value("id", "") == id;
    EXPECT_TRUE(found) << items.dump();
}

} // namespace
