/*
 * Runs the editor-lines command on a JSON purchase, checks its JSON reply and the rows it leaves
 * in the database, then checks that malformed input ends in an exception.
 */
#include "phone_purchase_fixture.h"

#include "editor_lines_command.h"

using Json = nlohmann::ordered_json;

namespace {

// The command takes its arguments as text, so the input is dumped first; the call then waits for
// the asynchronous task and hands back its result.
Json runLines(const Json& input)
{
    DeviceCommand c;
    c.name = QStringLiteral("editor-lines");
    c.arguments = {QStringLiteral("purchase"), QString::fromStdString(input.dump())};
    return waitForTask(editor_lines_command::run(std::move(c)));
}

} // namespace

// The driver's editor-lines keys a worked line (100 x 2, 10 % discount, 18 % tax) through the
// purchase editor holder: the same row texts and totals as the cards, and with "save" a stored
// bill with its drafted batch.
TEST_F(PhonePurchaseTest, DriverEditorLinesKeysAndSavesAPurchase)
{
    // The batch repeats the line's quantity 2 and cost 100, since a drafted batch writes both back
    // to its row and other values would shift the amounts expected below.
    const Json out = runLines(Json{{"type", 2},
                                   {"party", "supp-1"},
                                   {"number", "DRV-1"},
                                   {"steps", Json::array({Json{{"row", 0}, {"item", "item-t"}}, Json{{"row", 0}, {"price", "100"}},
                                                          Json{{"row", 0}, {"qty", "2"}}, Json{{"row", 0}, {"discPct", "10"}},
                                                          Json{{"row", 0}, {"batch", {{"number", "DRV-LOT"}, {"quantity", 2}, {"costPrice", 100}, {"mrp", 150}, {"sellingPrice", 130}, {"manufacturingDate", "2026-01-01"}, {"expiryDate", "2027-01-01"}}}}})},
                                   {"save", true}});
    ASSERT_TRUE(out.value("ok", false)) << out.dump();
    ASSERT_FALSE(out.at("rows").empty());
    const Json& row = out.at("rows").at(0);
    EXPECT_EQ(row.at("itemId"), "item-t");
    // 200 less 10 % leaves 180 taxable; 18 % of that is 32.40, giving 212.40 for the line.
    EXPECT_EQ(row.at("discAmt"), "20.00");
    EXPECT_EQ(row.at("taxAmt"), "32.40");
    EXPECT_NEAR(std::stod(row.at("lineTotal").get<std::string>()), 212.40, 1e-9);
    EXPECT_NEAR(out.at("totals").at("total").get<double>(), 212.0, 1e-9) << "rounded off";
    EXPECT_TRUE(out.value("saved", false));
    EXPECT_EQ(purchaseCount(2), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT quantity FROM batches WHERE batch_number = 'DRV-LOT'")), 2);

    // Built by hand because runLines dumps a Json value and so can't send malformed text.
    DeviceCommand bad;
    bad.name = QStringLiteral("editor-lines");
    bad.arguments = {QStringLiteral("purchase"), QStringLiteral("{not json")};
    EXPECT_THROW(waitForTask(editor_lines_command::run(std::move(bad))), DeviceCommandError);
}
