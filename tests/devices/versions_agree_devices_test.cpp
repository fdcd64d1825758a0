#include "device_fixture.h"

#include <set>

// After a mixed working day on two devices (parties added and renamed, bills saved online and
// offline, a bill deleted offline, payments linked offline, so that ledger rows move), a complete
// replay and a pull of both, every record of the synced types on each device stands at the
// server's version with its sync mark set, and nothing waits in either queue.
class VersionsAgreeDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putDocumentTransactionTypes();
        putCashAccount();
    }

    static QString agreeBill(const char* number, const QString& party, const QString& item, int quantity, const Json& links = Json::array())
    {
        const Json d{{"kind", "sale"},      {"type", 2},      {"number", number}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"}, {"year", "fy-1"}, {"links", links},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", 100}}})}};
        return QString::fromStdString(d.dump());
    }

    static QString agreePayment(const QString& party, const char* receipt, double amount, const Json& links)
    {
        const Json p{{"direction", "in"}, {"party", party.toStdString()}, {"amount", amount}, {"account", "acc-cash"},
                     {"receipt", receipt}, {"links", links}};
        return QString::fromStdString(p.dump());
    }

    static Json link(const QString& transaction, double amount)
    {
        return Json::array({Json{{"transactionId", transaction.toStdString()}, {"amount", amount}}});
    }
};

TEST_F(VersionsAgreeDevicesTest, AfterAMixedDayAReplayAndAPullEveryRecordStandsAtTheServersVersion)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(b, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    // Online on A: a party, an item and two bills; B pulls them and adds a party of its own.
    const QString ravi = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
    const QString soap =
        idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("100")})["item"]);
    const Json first = ok(a, {QStringLiteral("create-document"), agreeBill("INV-1", ravi, soap, 1)});
    const QString gone = idOf(ok(a, {QStringLiteral("create-document"), agreeBill("INV-2", ravi, soap, 2)})["document"]);
    ok(b, {QStringLiteral("pull")});
    const QString mohan = idOf(ok(b, {QStringLiteral("add-party"), QStringLiteral("Mohan Stores")})["party"]);

    // Offline on A: a bill for Ravi, then Ravi renamed, the second bill deleted and a payment
    // linked to the first bill (its ledger row moves).
    ok(a, {QStringLiteral("create-document"), agreeBill("INV-3", ravi, soap, 3)}, false);
    ok(a, {QStringLiteral("edit-party"), ravi, QStringLiteral("Ravi Traders & Sons")}, false);
    ok(a, {QStringLiteral("delete-document"), QStringLiteral("sale"), gone}, false);
    ok(a, {QStringLiteral("create-payment"), agreePayment(ravi, "R-1", 100, link(idOf(first["transaction"]), 100))}, false);
    // Offline on B, the other way round: Mohan renamed, then a bill for him paid by a linked payment.
    ok(b, {QStringLiteral("edit-party"), mohan, QStringLiteral("Mohan General Stores")}, false);
    const Json mohans = ok(b, {QStringLiteral("create-document"), agreeBill("INV-4", mohan, soap, 4)}, false);
    ok(b, {QStringLiteral("create-payment"), agreePayment(mohan, "R-2", 150, link(idOf(mohans["transaction"]), 150))}, false);

    ok(a, {QStringLiteral("replay")});
    ok(b, {QStringLiteral("replay")});
    ok(a, {QStringLiteral("pull")});
    ok(b, {QStringLiteral("pull")});

    for (const Device* device : {&a, &b}) {
        const Json records = expectAgreesWithServer(*device, device == &a ? "device A" : "device B");
        EXPECT_EQ(records["party"].size(), 2u);
        EXPECT_EQ(records["sale"].size(), 4u);
        ASSERT_TRUE(records["sale"].contains(gone.toStdString()));
        EXPECT_EQ(records["sale"][gone.toStdString()]["deleted"], true);
    }
}

// A bill edited on both devices, where only the losing copy used an earlier payment's unused
// balance: once the conflict is settled for the server's copy, that link is undone on the device
// (the payment's unused balance back, no live link half on it) and everything agrees again.
TEST_F(VersionsAgreeDevicesTest, AConflictSettledForTheServerUndoesTheLinkOnlyTheLosingCopyHad)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(b, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    const QString ravi = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
    const QString soap =
        idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("100")})["item"]);
    // An advance of 100.00 with nothing to settle yet, and a bill of 100.00; B pulls both.
    const QString advance = idOf(ok(a, {QStringLiteral("create-payment"), agreePayment(ravi, "R-1", 100, Json::array())})["payment"]);
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), agreeBill("INV-1", ravi, soap, 1)})["document"]);
    ok(b, {QStringLiteral("pull")});

    // B doubles the bill first; A, offline, settles it with the advance. A's copy loses.
    ok(b, {QStringLiteral("edit-document"), id, agreeBill("INV-1", ravi, soap, 2)}, false);
    ok(b, {QStringLiteral("replay")});
    const Json linked = ok(a, {QStringLiteral("edit-document"), id, agreeBill("INV-1", ravi, soap, 1, link(advance, 100))}, false);
    ASSERT_DOUBLE_EQ(linked["document"]["balance_amount"].get<double>(), 0.0);
    ok(a, {QStringLiteral("replay")});
    const Json conflicts = ok(a, {QStringLiteral("list-conflicts")})["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u) << "B's edit and A's offline edit are a real conflict";
    ok(a, {QStringLiteral("resolve-conflict"), QString::fromStdString(conflicts[0]["id"].get<std::string>()), QStringLiteral("server")});
    ok(a, {QStringLiteral("replay")});
    ok(a, {QStringLiteral("pull")});

    const Json payment = ok(a, {QStringLiteral("show-payment"), advance});
    EXPECT_DOUBLE_EQ(payment["payment"]["balance_amount"].get<double>(), 100.0) << "the advance's unused balance is not back";
    for (const auto& line : payment["lines"])
        EXPECT_NE(line["payment_type"], 4) << "a link half of the losing copy is live: " << line.dump();
    const auto held = server->store().record(QStringLiteral("transaction"), advance);
    ASSERT_TRUE(held);
    EXPECT_DOUBLE_EQ(held->data["balance_amount"].get<double>(), 100.0);
    const Json shown = ok(a, {QStringLiteral("show-document"), QStringLiteral("sale"), id});
    EXPECT_DOUBLE_EQ(shown["document"]["total_amount_with_tax"].get<double>(), 200.0);
    EXPECT_DOUBLE_EQ(shown["document"]["balance_amount"].get<double>(), 200.0);
    EXPECT_DOUBLE_EQ(shown["transaction"]["balance_amount"].get<double>(), 200.0);
    for (const auto& line : shown["payments"])
        EXPECT_NE(line["payment_type"], 4) << "the bill still holds the losing copy's link: " << line.dump();
    expectAgreesWithServer(a, "device A");
}
