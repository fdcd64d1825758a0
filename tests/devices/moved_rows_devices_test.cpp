#include "device_fixture.h"

#include <QUuid>

#include <map>

// Every row a change adds, edits or drops beside its document travels with it: the batches of a
// purchase bill, the link rows of a payment, and their removal. Two or three program instances
// (their own folders and encrypted files) on one stand-in, over real HTTP; every case ends with
// one state on every device, on a device that pulls everything afresh, and on the stand-in.
class MovedRowsDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putDocumentTransactionTypes();
        putCashAccount();
    }

    // The devices of the case: A and B, and C when three; each holds the reference data, the cash
    // account, a party and an item made on A.
    void startDevices(int count)
    {
        devices = {&a, &b};
        if (count == 3) {
            c = deviceNamed(QStringLiteral("c"));
            devices.push_back(&c);
        }
        for (const Device* d : devices)
            ok(*d, {QStringLiteral("pull-reference")});
        party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
        item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
        for (const Device* d : devices)
            ok(*d, {QStringLiteral("pull")});
    }

    // The replay, then the company-data pull: what the sync button does with the records.
    void sync(const Device& device)
    {
        ok(device, {QStringLiteral("replay")});
        ok(device, {QStringLiteral("pull")});
    }

    void syncAll()
    {
        for (const Device* d : devices)
            sync(*d);
    }

    // A device that pulls everything the stand-in holds, as one signed in for the first time.
    Device freshDevice()
    {
        const Device fresh = deviceNamed(QStringLiteral("fresh"));
        ok(fresh, {QStringLiteral("pull-reference")});
        ok(fresh, {QStringLiteral("pull")});
        return fresh;
    }

    QString settleTheConflict(const Device& device, const char* strategy)
    {
        const Json conflicts = ok(device, {QStringLiteral("list-conflicts")})["conflicts"];
        EXPECT_EQ(conflicts.size(), 1u) << "the two copies are a real conflict: " << conflicts.dump();
        if (conflicts.empty())
            return {};
        const QString id = QString::fromStdString(conflicts[0]["id"].get<std::string>());
        ok(device, {QStringLiteral("resolve-conflict"), id, QString::fromLatin1(strategy)});
        return QString::fromStdString(conflicts[0]["entity_type"].get<std::string>());
    }

    std::vector<const Device*> devices;
    Device c;
    QString party;
    QString item;
};

// --- a purchase bill's batch replaced ------------------------------------------------------------

// How the purchase bill's batch E-BASE of 2 is replaced: edited online to E-ONLINE of 4; or that,
// then offline to E-OFFLINE of 6, replayed; or, while another device edits it online to E-ONLINE,
// offline to E-OFFLINE and the conflict settled keeping the server's or this device's copy.
enum class BatchEdit { Online, OnlineThenOffline, Settled };

struct BatchCase {
    const char* name;
    BatchEdit edit;
    const char* strategy; // Settled: "server" or "client"
    int devices;
    const char* live;     // the one batch that holds the stock afterwards
    double quantity;
};

class PurchaseBatchReplaced : public MovedRowsDevicesTest, public ::testing::WithParamInterface<BatchCase> {
protected:
    QString purchase(const char* number, double quantity) const
    {
        const Json batch{{"id", batchIds.at(number).toStdString()}, {"number", number}, {"quantity", quantity}};
        const Json d{{"kind", "purchase"}, {"type", 2}, {"number", "PB-1"}, {"party", party.toStdString()}, {"warehouse", "wh-1"},
                     {"year", "fy-1"},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", 10},
                                                 {"batches", Json::array({batch})}}})}};
        return QString::fromStdString(d.dump());
    }

    // On the device: the live batch holds the quantity and the stock is that quantity; every other
    // batch of the item holds nothing.
    void expectBatches(const Device& device, const char* name)
    {
        SCOPED_TRACE(name);
        const BatchCase c = GetParam();
        const Json rows = ok(device, {QStringLiteral("list-batches"), item});
        double held = 0.0;
        for (const auto& batch : rows["batches"]) {
            const std::string number = batch["batch_number"].get<std::string>();
            const double expected = number == c.live ? c.quantity : 0.0;
            EXPECT_DOUBLE_EQ(batch["quantity"].get<double>(), expected) << "batch " << number << " " << batch.dump();
            if (!batch["deleted"].get<bool>())
                held += batch["quantity"].get<double>();
        }
        EXPECT_DOUBLE_EQ(held, c.quantity) << rows.dump();
        ASSERT_EQ(rows["stock"].size(), 1u) << rows.dump();
        EXPECT_DOUBLE_EQ(rows["stock"][0]["quantity"].get<double>(), c.quantity);
    }

    std::map<std::string, QString> batchIds{{"E-BASE", db_id()}, {"E-ONLINE", db_id()}, {"E-OFFLINE", db_id()}};

    static QString db_id() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
};

TEST_P(PurchaseBatchReplaced, LeavesOneLiveBatchEverywhere)
{
    const BatchCase bc = GetParam();
    startDevices(bc.devices);
    const QString id = idOf(ok(a, {QStringLiteral("create-document"), purchase("E-BASE", 2)})["document"]);
    for (const Device* d : devices)
        ok(*d, {QStringLiteral("pull")});

    switch (bc.edit) {
    case BatchEdit::Online:
        ok(a, {QStringLiteral("edit-document"), id, purchase("E-ONLINE", 4)});
        break;
    case BatchEdit::OnlineThenOffline:
        ok(a, {QStringLiteral("edit-document"), id, purchase("E-ONLINE", 4)});
        ok(a, {QStringLiteral("edit-document"), id, purchase("E-OFFLINE", 6)}, false);
        ok(a, {QStringLiteral("replay")});
        break;
    case BatchEdit::Settled:
        ok(b, {QStringLiteral("edit-document"), id, purchase("E-ONLINE", 4)});
        ok(a, {QStringLiteral("edit-document"), id, purchase("E-OFFLINE", 6)}, false);
        ok(a, {QStringLiteral("replay")});
        EXPECT_EQ(settleTheConflict(a, bc.strategy), "purchase");
        break;
    }
    syncAll();
    syncAll();

    const auto held = server->store().record(QStringLiteral("purchase"), id);
    ASSERT_TRUE(held);
    for (const auto& batch : server->store().records(QStringLiteral("batch"), kCompanyId)) {
        const std::string number = batch.data.value("batch_number", std::string());
        EXPECT_DOUBLE_EQ(batch.data["quantity"].get<double>(), number == bc.live ? bc.quantity : 0.0)
            << "the stand-in's batch " << number << " " << batch.data.dump();
    }
    for (const auto& row : server->store().records(QStringLiteral("warehouses_item"), kCompanyId))
        if (row.data.value("item_id", std::string()) == item.toStdString())
            EXPECT_DOUBLE_EQ(row.data["available_quantity"].get<double>(), bc.quantity) << "the stand-in's stock " << row.data.dump();
    const Device fresh = freshDevice();
    expectBatches(fresh, "a fresh device");
    for (const Device* d : devices) {
        const std::string name = "device " + d->folder.right(1).toStdString();
        expectBatches(*d, name.c_str());
        const Json shown = ok(*d, {QStringLiteral("show-document"), QStringLiteral("purchase"), id});
        EXPECT_EQ(shown["document"]["version"].get<qint64>(), held->version) << name;
        expectAgreesWithServer(*d, name.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseBatchReplaced,
    ::testing::Values(BatchCase{"EditedOnline", BatchEdit::Online, "", 2, "E-ONLINE", 4},
                      BatchCase{"EditedOnlineThenOffline", BatchEdit::OnlineThenOffline, "", 2, "E-OFFLINE", 6},
                      BatchCase{"SettledForTheServer", BatchEdit::Settled, "server", 2, "E-ONLINE", 4},
                      BatchCase{"SettledForTheDevice", BatchEdit::Settled, "client", 2, "E-OFFLINE", 6},
                      BatchCase{"EditedOnlineThenOfflineOnThree", BatchEdit::OnlineThenOffline, "", 3, "E-OFFLINE", 6},
                      BatchCase{"SettledForTheDeviceOnThree", BatchEdit::Settled, "client", 3, "E-OFFLINE", 6},
                      BatchCase{"SettledForTheServerOnThree", BatchEdit::Settled, "server", 3, "E-ONLINE", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a payment's link amount edited ---------------------------------------------------------------

// A payment in of 500 linked to a bill of 1,000 for 300, then the link edited: to 400 online, or
// offline and replayed, or on two devices at once (to 400 on A, to 200 on B, B first) and the
// conflict settled keeping the server's copy or A's.
enum class LinkEdit { Online, Offline, TwoDevices };

struct LinkCase {
    const char* name;
    LinkEdit edit;
    const char* strategy;
    int devices;
    double linked; // what the one live link holds afterwards
};

class PaymentLinkEdited : public MovedRowsDevicesTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    QString payment(double linked) const
    {
        const Json p{{"direction", "in"}, {"party", party.toStdString()}, {"amount", 500}, {"account", "acc-cash"}, {"receipt", "R-1"},
                     {"links", Json::array({Json{{"transactionId", billTxn.toStdString()}, {"amount", linked}}})}};
        return QString::fromStdString(p.dump());
    }

    static double liveLinks(const Json& lines)
    {
        double sum = 0.0;
        for (const auto& line : lines)
            if (line["payment_type"] == 4 && line["deleted_at"].is_null())
                sum += line["amount"].get<double>();
        return sum;
    }

    // One link of `linked` on the payment and on the bill, the balances it leaves, and the
    // stand-in's versions of both.
    void expectLinked(const Device& device, const char* name)
    {
        SCOPED_TRACE(name);
        const double linked = GetParam().linked;
        const Json shownPayment = ok(device, {QStringLiteral("show-payment"), paymentId});
        EXPECT_DOUBLE_EQ(liveLinks(shownPayment["lines"]), linked) << shownPayment.dump();
        EXPECT_DOUBLE_EQ(shownPayment["payment"]["balance_amount"].get<double>(), 500 - linked);
        EXPECT_EQ(shownPayment["payment"]["version"].get<qint64>(), server->store().record(QStringLiteral("transaction"), paymentId)->version);
        const Json bill = ok(device, {QStringLiteral("show-document"), QStringLiteral("sale"), billId});
        EXPECT_DOUBLE_EQ(liveLinks(bill["payments"]), linked) << bill["payments"].dump();
        EXPECT_DOUBLE_EQ(bill["document"]["balance_amount"].get<double>(), 1000 - linked);
        EXPECT_DOUBLE_EQ(bill["transaction"]["balance_amount"].get<double>(), 1000 - linked);
        EXPECT_EQ(bill["document"]["version"].get<qint64>(), server->store().record(QStringLiteral("sale"), billId)->version);
        EXPECT_DOUBLE_EQ(bill["party"]["total_balance"].get<double>(), 500.0);
    }

    QString billId;
    QString billTxn;
    QString paymentId;
};

TEST_P(PaymentLinkEdited, LeavesOneSetOfLinksEverywhere)
{
    const LinkCase lc = GetParam();
    startDevices(lc.devices);
    const Json d{{"kind", "sale"},      {"type", 2},      {"number", "INV-1"}, {"party", party.toStdString()},
                 {"warehouse", "wh-1"}, {"year", "fy-1"}, {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 1}, {"price", 1000}}})}};
    const Json bill = ok(a, {QStringLiteral("create-document"), QString::fromStdString(d.dump())});
    billId = idOf(bill["document"]);
    billTxn = idOf(bill["transaction"]);
    paymentId = idOf(ok(a, {QStringLiteral("create-payment"), payment(300)})["payment"]);
    for (const Device* dev : devices)
        ok(*dev, {QStringLiteral("pull")});

    switch (lc.edit) {
    case LinkEdit::Online:
        ok(a, {QStringLiteral("edit-payment"), paymentId, payment(400)});
        break;
    case LinkEdit::Offline:
        ok(a, {QStringLiteral("edit-payment"), paymentId, payment(400)}, false);
        ok(a, {QStringLiteral("replay")});
        break;
    case LinkEdit::TwoDevices:
        ok(a, {QStringLiteral("edit-payment"), paymentId, payment(400)}, false);
        ok(b, {QStringLiteral("edit-payment"), paymentId, payment(200)}, false);
        ok(b, {QStringLiteral("replay")});
        ok(a, {QStringLiteral("replay")});
        EXPECT_EQ(settleTheConflict(a, lc.strategy), "payment");
        break;
    }
    syncAll();
    syncAll();

    // The stand-in: one live link of that amount, both halves, and the balances it leaves.
    double onBill = 0.0;
    double onPayment = 0.0;
    for (const auto& line : server->store().records(QStringLiteral("transaction_payment"), kCompanyId)) {
        if (line.deletedAt || line.data.value("payment_type", 0) != 4)
            continue;
        const std::string on = line.data.value("transaction_id", std::string());
        (on == billTxn.toStdString() ? onBill : onPayment) += line.data["amount"].get<double>();
    }
    EXPECT_DOUBLE_EQ(onBill, lc.linked);
    EXPECT_DOUBLE_EQ(onPayment, lc.linked);
    EXPECT_DOUBLE_EQ(server->store().record(QStringLiteral("transaction"), paymentId)->data["balance_amount"].get<double>(), 500 - lc.linked);
    EXPECT_DOUBLE_EQ(server->store().record(QStringLiteral("transaction"), billTxn)->data["balance_amount"].get<double>(), 1000 - lc.linked);

    const Device fresh = freshDevice();
    expectLinked(fresh, "a fresh device");
    for (const Device* dev : devices) {
        const std::string name = "device " + dev->folder.right(1).toStdString();
        expectLinked(*dev, name.c_str());
        expectAgreesWithServer(*dev, name.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentLinkEdited,
                         ::testing::Values(LinkCase{"EditedOnline", LinkEdit::Online, "", 2, 400},
                                           LinkCase{"EditedOffline", LinkEdit::Offline, "", 2, 400},
                                           LinkCase{"OnTwoDevicesSettledForTheServer", LinkEdit::TwoDevices, "server", 2, 200},
                                           LinkCase{"OnTwoDevicesSettledForTheDevice", LinkEdit::TwoDevices, "client", 2, 400},
                                           LinkCase{"EditedOfflineOnThree", LinkEdit::Offline, "", 3, 400},
                                           LinkCase{"OnTwoDevicesSettledForTheDeviceOnThree", LinkEdit::TwoDevices, "client", 3, 400},
                                           LinkCase{"OnTwoDevicesSettledForTheServerOnThree", LinkEdit::TwoDevices, "server", 3, 200}),
                         [](const auto& info) { return std::string(info.param.name); });
