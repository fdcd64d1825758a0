#include "device_fixture.h"

// A change made online after an older body of the same record was queued offline: the replay
// must not send the older body over it. Each sequence ends with the server holding what the
// device saved last, no conflict anywhere, and a deleted bill deleted on every device.
class StaleResendTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putSaleTransactionTypes();
    }

    // The device's party and item, both on the server.
    void prepare(const Device& device)
    {
        ok(device, {QStringLiteral("pull-reference")});
        party = idOf(ok(device, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
        item = idOf(ok(device, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
    }

    QString bill(const char* number, int quantity) const
    {
        const Json d{{"kind", "sale"},      {"type", 2},       {"number", number}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"}, {"year", "fy-1"},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", 25}}})}};
        return QString::fromStdString(d.dump());
    }

    int pendingServerConflicts()
    {
        int n = 0;
        for (const auto& c : server->store().records(QStringLiteral("conflict"), kCompanyId))
            n += c.data.value("status", std::string()) == "pending" ? 1 : 0;
        return n;
    }

    // The server's bill agrees with the device's: same version, total and live line quantities.
    void expectServerHolds(const Json& shown)
    {
        const QString id = idOf(shown["document"]);
        const auto held = server->store().record(QStringLiteral("sale"), id);
        ASSERT_TRUE(held) << "the bill never reached the server";
        EXPECT_FALSE(held->deletedAt.has_value());
        EXPECT_EQ(held->version, shown["document"]["version"].get<qint64>());
        EXPECT_DOUBLE_EQ(held->data["total_amount_with_tax"].get<double>(), shown["document"]["total_amount_with_tax"].get<double>());
        double serverQuantity = 0.0;
        for (const auto& line : held->data["sale_items"])
            if (line["deleted_at"].is_null())
                serverQuantity += line["quantity"].get<double>();
        double deviceQuantity = 0.0;
        for (const auto& line : shown["lines"])
            deviceQuantity += line["quantity"].get<double>();
        EXPECT_DOUBLE_EQ(serverQuantity, deviceQuantity);
    }

    void expectNoConflicts(const Device& device)
    {
        EXPECT_TRUE(ok(device, {QStringLiteral("list-conflicts")})["conflicts"].empty());
        EXPECT_EQ(pendingServerConflicts(), 0);
        EXPECT_EQ(ok(device, {QStringLiteral("queue-size")})["size"], 0);
    }

    QString party;
    QString item;
};

TEST_F(StaleResendTest, ABillSavedOfflineThenEditedOnlineEndsOnTheServerAsEdited)
{
    prepare(a);
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), bill("INV-1", 2)}, false)["document"]);
    ok(a, {QStringLiteral("edit-document"), id, bill("INV-1", 5)});
    ok(a, {QStringLiteral("replay")});

    const Json shown = ok(a, {QStringLiteral("show-document"), QStringLiteral("sale"), id});
    EXPECT_DOUBLE_EQ(shown["document"]["total_amount_with_tax"].get<double>(), 125);
    expectServerHolds(shown);
    expectNoConflicts(a);
    EXPECT_EQ(shown["document"]["has_conflict"], false);
}

TEST_F(StaleResendTest, APartyAddedOfflineThenEditedOnlineEndsOnTheServerAsEdited)
{
    const QString id = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi")}, false)["party"]);
    ok(a, {QStringLiteral("edit-party"), id, QStringLiteral("Ravi Traders")});
    ok(a, {QStringLiteral("replay")});

    const Json parties = partiesOf(a);
    ASSERT_EQ(parties.size(), 1u);
    const auto held = server->store().record(QStringLiteral("party"), id);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->data["name"], "Ravi Traders");
    EXPECT_EQ(held->version, parties[0]["version"].get<qint64>());
    EXPECT_EQ(parties[0]["is_synced"], true);
    EXPECT_EQ(parties[0]["has_conflict"], false);
    expectNoConflicts(a);
}

TEST_F(StaleResendTest, ABillSavedOfflineThenDeletedOnlineIsDeletedEverywhere)
{
    prepare(a);
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), bill("INV-2", 3)}, false)["document"]);
    ok(a, {QStringLiteral("delete-document"), QStringLiteral("sale"), id});
    ok(a, {QStringLiteral("replay")});

    const auto held = server->store().record(QStringLiteral("sale"), id);
    EXPECT_TRUE(!held || held->deletedAt.has_value()) << "the deleted bill is live on the server";
    const Json onA = ok(a, {QStringLiteral("check-documents")})["sales"];
    EXPECT_EQ(onA[id.toStdString()]["deleted"], true);
    expectNoConflicts(a);

    ok(b, {QStringLiteral("pull-reference")});
    ok(b, {QStringLiteral("pull")});
    const Json onB = ok(b, {QStringLiteral("check-documents")})["sales"];
    EXPECT_TRUE(!onB.contains(id.toStdString()) || onB[id.toStdString()]["deleted"] == true) << "the second device pulled it live";
}

// A real conflict (another device changed the bill), then a later edit on this device: keeping
// this device's version puts that later edit on the server, not the body the conflict kept.
TEST_F(StaleResendTest, KeepingMineAfterALaterEditPutsTheDevicesCurrentBillOnTheServer)
{
    prepare(a);
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), bill("INV-3", 1)})["document"]);
    ok(b, {QStringLiteral("pull-reference")});
    ok(b, {QStringLiteral("pull")});
    ok(b, {QStringLiteral("edit-document"), id, bill("INV-3", 7)});

    ok(a, {QStringLiteral("edit-document"), id, bill("INV-3", 3)}, false);
    ok(a, {QStringLiteral("replay")});
    const Json conflicts = ok(a, {QStringLiteral("list-conflicts")})["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u) << "b's edit and a's offline edit are a real conflict";
    ok(a, {QStringLiteral("edit-document"), id, bill("INV-3", 4)});

    ok(a, {QStringLiteral("resolve-conflict"), QString::fromStdString(conflicts[0]["id"].get<std::string>()), QStringLiteral("client")});
    const Json shown = ok(a, {QStringLiteral("show-document"), QStringLiteral("sale"), id});
    EXPECT_DOUBLE_EQ(shown["document"]["total_amount_with_tax"].get<double>(), 100);
    expectServerHolds(shown);
    expectNoConflicts(a);
}
