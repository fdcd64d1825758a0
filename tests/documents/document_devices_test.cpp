#include "devices/device_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

class DocumentDevices : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // The reference data both devices pull: the sale and purchase transaction types.
        const struct {
            const char* id;
            int module;
            int type;
        } types[] = {{"tt-po", 1, 2}, {"tt-pb", 2, 2}, {"tt-pr", 3, 1}, {"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2}};
        for (const auto& t : types) {
            testserver::ServerStore::Record r;
            r.type = QStringLiteral("transaction_type");
            r.id = QString::fromLatin1(t.id);
            r.data = Json{{"id", t.id}, {"name", t.id}, {"type", t.type}, {"module_type", t.module},
                          {"created_at", "2026-04-01T00:00:00.000Z"}, {"updated_at", "2026-04-01T00:00:00.000Z"}, {"deleted_at", nullptr}};
            server->store().putRecord(r);
        }
    }

    Json lastBodyTo(const QString& path)
    {
        Json body;
        for (const auto& r : server->requests())
            if (r.path == QStringLiteral("/api") + path)
                body = Json::parse(r.body.toStdString(), nullptr, false);
        return body;
    }
};

} // namespace

TEST_F(DocumentDevices, ABillSavedOnOneDeviceReachesTheServerAsItsPayloadAndTheOtherDevicePullsIt)
{
    ok(a, {QStringLiteral("pull-reference")});
    const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
    const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
    const Json description{{"kind", "sale"},  {"type", 2}, {"number", "INV-101"}, {"party", party.toStdString()},
                           {"warehouse", "wh-1"}, {"year", "fy-1"},
                           {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 4}, {"price", 25}}})},
                           {"charges", Json::array({Json{{"name", "Freight"}, {"amount", 10}}})}};
    const Json saved = ok(a, {QStringLiteral("create-document"), QString::fromStdString(description.dump())});
    const QString id = idOf(saved["document"]);
    EXPECT_DOUBLE_EQ(saved["transaction"]["balance_amount"].get<double>(), 110);
    EXPECT_DOUBLE_EQ(saved["party"]["total_balance"].get<double>(), 110);

    ok(a, {QStringLiteral("replay")});
    const Json body = lastBodyTo(QStringLiteral("/sales/sync"));
    ASSERT_TRUE(body.is_object()) << "the sale never reached the stand-in";
    EXPECT_EQ(body["id"], id.toStdString());
    EXPECT_EQ(body["order_no"], "INV-101");
    EXPECT_FALSE(body.contains("is_synced"));
    EXPECT_EQ(body["items"].size(), 1u);
    EXPECT_EQ(body["stock_transactions"].size(), 1u);
    EXPECT_EQ(body["stock_transactions"][0]["transaction_type"], "sale");
    EXPECT_EQ(body["transaction"]["sale_id"], id.toStdString());
    EXPECT_EQ(body["additional_charges"].size(), 1u);
    EXPECT_EQ(body["updated_party"]["id"], party.toStdString());
    EXPECT_EQ(body["is_conversion"], false);
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);

    ok(b, {QStringLiteral("pull-reference")});
    ok(b, {QStringLiteral("pull")});
    const Json pulled = ok(b, {QStringLiteral("show-document"), QStringLiteral("sale"), id});
    for (const char* key : {"id", "order_no", "customer_id", "type", "total_amount_with_tax", "warehouse_id"})
        EXPECT_EQ(pulled["document"][key], saved["document"][key]) << key;
    ASSERT_EQ(pulled["lines"].size(), 1u);
    EXPECT_EQ(pulled["lines"][0]["id"], saved["lines"][0]["id"]);
    EXPECT_EQ(pulled["lines"][0]["quantity"], saved["lines"][0]["quantity"]);
    EXPECT_EQ(pulled["charges"].size(), 1u);

    // The deletion travels the same way.
    ok(a, {QStringLiteral("delete-document"), QStringLiteral("sale"), id});
    ok(a, {QStringLiteral("replay")});
    EXPECT_EQ(lastBodyTo(QStringLiteral("/sales/sync-delete"))["id"], id.toStdString());
}

TEST_F(DocumentDevices, APurchaseOrderAndItsRefusalsAreReportedAsJson)
{
    ok(a, {QStringLiteral("pull-reference")});
    const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Oil")})["item"]);
    const Json order{{"kind", "purchase"}, {"type", 1}, {"number", "PO-001"}, {"party", "supp-x"}, {"warehouse", "wh-1"}, {"year", "fy-1"},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 2}, {"price", 40}}})}};
    const Json saved = ok(a, {QStringLiteral("create-document"), QString::fromStdString(order.dump())});
    EXPECT_EQ(saved["stock_transactions"][0]["transaction_type"], "purchase_order");
    const Run again = run(a, {QStringLiteral("create-document"), QString::fromStdString(order.dump())});
    EXPECT_FALSE(again.result.value("ok", true));
    EXPECT_NE(again.result.value("error", std::string()).find("PO-001"), std::string::npos) << again.result.dump();
    const Run bad = run(a, {QStringLiteral("create-document"), QStringLiteral("{not json")});
    EXPECT_NE(bad.exitCode, 0);
}
