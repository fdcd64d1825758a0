#include "devices/device_fixture.h"

// What a change moves on another record travels with it: a bill moves its party's balance, a
// payment link moves a bill's. Two program instances (their own folders and encrypted files) on
// one stand-in, over real HTTP: after every replay and pull both devices and the server hold the
// same record at the same version, and two devices editing one party end in a conflict for the
// second writer instead of one edit silently winning.
class MovedRecordsDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // The sale and purchase documents and the payments in and out.
        putDocumentTransactionTypes();
        putCashAccount();
    }

    // Two fresh devices holding the reference data, the cash account, a party and an item made on
    // the first one online.
    std::pair<QString, QString> freshDevicesWithPartyAndItem(const QString& round)
    {
        a = deviceNamed(QStringLiteral("a-") + round);
        b = deviceNamed(QStringLiteral("b-") + round);
        ok(a, {QStringLiteral("pull-reference")});
        ok(b, {QStringLiteral("pull-reference")});
        const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders ") + round})["party"]);
        const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap ") + round, QStringLiteral("--price"),
                                         QStringLiteral("25")})["item"]);
        ok(a, {QStringLiteral("pull")});
        ok(b, {QStringLiteral("pull")});
        return {party, item};
    }

    static QString bill(const char* kind, const QString& party, const QString& item, double price, double paid)
    {
        Json payments = Json::array();
        if (paid > 0)
            payments.push_back(Json{{"type", 1}, {"amount", paid}, {"account", "acc-cash"}});
        const Json d{{"kind", kind},        {"type", 2},       {"number", "BILL-1"}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"}, {"year", "fy-1"},  {"payments", payments},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 1}, {"price", price}}})}};
        return QString::fromStdString(d.dump());
    }

    // The replay, then the company-data pull: what the sync button does with the records.
    void sync(const Device& device)
    {
        ok(device, {QStringLiteral("replay")});
        ok(device, {QStringLiteral("pull")});
    }

    static std::optional<Json> partyIn(const Json& parties, const QString& id)
    {
        for (const auto& p : parties)
            if (p.value("id", std::string()) == id.toStdString())
                return p;
        return std::nullopt;
    }

    Json partyOn(const Device& device, const QString& id)
    {
        const auto p = partyIn(partiesOf(device), id);
        EXPECT_TRUE(p) << "party " << id.toStdString() << " is not on the device";
        return p.value_or(Json::object());
    }
};

// Settled keeping the server's copy or the device's own: either way one name and one version.
struct RenameRace {
    const char* strategy;
    const char* winner; // whose name every copy holds once the conflict is settled
};

class RenameRaceAfterABill : public MovedRecordsDevicesTest, public ::testing::WithParamInterface<RenameRace> {};

TEST_P(RenameRaceAfterABill, EndsInAConflictForTheSecondWriterAndOneVersionEverywhere)
{
    const RenameRace c = GetParam();
    const auto [party, item] = freshDevicesWithPartyAndItem(QString::fromLatin1(c.strategy));
    const QString name = QString::fromStdString(partyOn(a, party)["name"].get<std::string>());

    // The bill moves the party's balance; the party goes to the server with it.
    ok(a, {QStringLiteral("create-document"), bill("sale", party, item, 100, 0)});
    const Json onA = partyOn(a, party);
    const auto held = server->store().record(QStringLiteral("party"), party);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->version, onA["version"].get<qint64>()) << "the party's version ran ahead of the server";
    EXPECT_EQ(onA["is_synced"], true);
    EXPECT_DOUBLE_EQ(held->data["total_balance"].get<double>(), 100.0);

    ok(b, {QStringLiteral("pull")});
    ok(a, {QStringLiteral("edit-party"), party, name + QStringLiteral(" by A")}, false);
    ok(b, {QStringLiteral("edit-party"), party, name + QStringLiteral(" by B")}, false);
    ok(b, {QStringLiteral("replay")});
    ok(a, {QStringLiteral("replay")});

    // The second writer's rename is refused with a conflict; the first one's stands meanwhile.
    const Json conflicts = ok(a, {QStringLiteral("list-conflicts")})["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u) << "the second writer's rename was taken without a conflict";
    EXPECT_EQ(conflicts[0]["entity_type"], "party");
    EXPECT_EQ(server->store().record(QStringLiteral("party"), party)->data["name"], (name + QStringLiteral(" by B")).toStdString());

    ok(a, {QStringLiteral("resolve-conflict"), QString::fromStdString(conflicts[0]["id"].get<std::string>()), QString::fromLatin1(c.strategy)});
    sync(a);
    sync(b);

    const auto final = server->store().record(QStringLiteral("party"), party);
    ASSERT_TRUE(final);
    const std::string expected = (name + QString::fromLatin1(c.winner)).toStdString();
    EXPECT_EQ(final->data["name"], expected);
    for (const Device* device : {&a, &b}) {
        SCOPED_TRACE(device == &a ? "device A" : "device B");
        const Json p = partyOn(*device, party);
        EXPECT_EQ(p["name"], expected);
        EXPECT_EQ(p["version"].get<qint64>(), final->version);
        EXPECT_EQ(p["is_synced"], true);
        EXPECT_EQ(p["has_conflict"], false);
        EXPECT_DOUBLE_EQ(p["total_balance"].get<double>(), 100.0);
    }
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
}

INSTANTIATE_TEST_SUITE_P(Settled, RenameRaceAfterABill,
                         ::testing::Values(RenameRace{"server", " by B"}, RenameRace{"client", " by A"}),
                         [](const auto& info) { return std::string(info.param.strategy); });

// A bill settled by a payment on its side: a sale by a payment in, a purchase by a payment out.
struct SettledBill {
    const char* kind;      // the document side, also its record type on the server
    const char* direction; // the payment that settles it
};

class LinkedPaymentThenSync : public MovedRecordsDevicesTest, public ::testing::WithParamInterface<SettledBill> {
protected:
    // Both devices and the server hold the bill and its ledger transaction with this open balance,
    // the bill synced at the server's version.
    void expectBalance(const QString& id, const QString& txn, double expected)
    {
        const SettledBill c = GetParam();
        const auto held = server->store().record(QString::fromLatin1(c.kind), id);
        ASSERT_TRUE(held);
        EXPECT_DOUBLE_EQ(held->data["balance_amount"].get<double>(), expected);
        EXPECT_DOUBLE_EQ(server->store().record(QStringLiteral("transaction"), txn)->data["balance_amount"].get<double>(), expected);
        for (const Device* device : {&a, &b}) {
            SCOPED_TRACE(device == &a ? "device A" : "device B");
            const Json shown = ok(*device, {QStringLiteral("show-document"), QString::fromLatin1(c.kind), id});
            EXPECT_DOUBLE_EQ(shown["document"]["balance_amount"].get<double>(), expected);
            EXPECT_DOUBLE_EQ(shown["transaction"]["balance_amount"].get<double>(), expected);
            EXPECT_EQ(shown["document"]["version"].get<qint64>(), held->version) << "the bill's version is not the server's";
        }
    }
};

TEST_P(LinkedPaymentThenSync, KeepsTheBillPaidOnBothDevicesAndTheServer)
{
    const SettledBill c = GetParam();
    const auto [party, item] = freshDevicesWithPartyAndItem(QString::fromLatin1(c.kind));
    // A bill of 1,199.00 with 499.00 paid with it; the other device pulls it.
    const Json saved = ok(a, {QStringLiteral("create-document"), bill(c.kind, party, item, 1199, 499)});
    const QString id = idOf(saved["document"]);
    const QString txn = idOf(saved["transaction"]);
    EXPECT_DOUBLE_EQ(saved["document"]["balance_amount"].get<double>(), 700.0);
    ok(b, {QStringLiteral("pull")});

    // A payment of 900.00 settles the 700.00 left open; then the sync of both devices.
    const Json payment{{"direction", c.direction}, {"party", party.toStdString()}, {"amount", 900}, {"account", "acc-cash"},
                       {"receipt", "R-1"}, {"links", Json::array({Json{{"transactionId", txn.toStdString()}, {"amount", 700}}})}};
    const Json paid = ok(a, {QStringLiteral("create-payment"), QString::fromStdString(payment.dump())});
    ASSERT_TRUE(paid["payment"].is_object()) << paid.dump();
    sync(a);
    ok(b, {QStringLiteral("pull")});
    {
        SCOPED_TRACE("after the link");
        expectBalance(id, txn, 0.0);
    }
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);

    // Deleting the payment opens the bill again, everywhere.
    ok(a, {QStringLiteral("delete-payment"), idOf(paid["payment"])});
    sync(a);
    ok(b, {QStringLiteral("pull")});
    SCOPED_TRACE("after the payment was deleted");
    expectBalance(id, txn, 700.0);
}

INSTANTIATE_TEST_SUITE_P(Sides, LinkedPaymentThenSync,
                         ::testing::Values(SettledBill{"sale", "in"}, SettledBill{"purchase", "out"}),
                         [](const auto& info) { return std::string(info.param.kind); });
