#include "documents/document_fixture.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"

// A party whose own whole body still waits in the queue, offline: whatever moves its balance (a
// bill, a payment) leaves exactly one queued body of it, holding the balance the device shows,
// at a version above the body it replaced.
class PartyQueuedBodyTest : public DocumentTest {
protected:
    SyncJson queuedParty(const QString& id)
    {
        std::vector<SyncJson> bodies;
        for (const auto& row : repo<SyncQueueRepository>()->getAll()) {
            if (row.type != QLatin1String("party"))
                continue;
            const SyncJson body = SyncJson::parse(row.payload.toStdString());
            if (body["party"]["id"] == id.toStdString())
                bodies.push_back(body);
        }
        EXPECT_EQ(bodies.size(), 1u);
        return bodies.empty() ? SyncJson() : bodies.back();
    }
};

TEST_F(PartyQueuedBodyTest, WhatMovesTheBalanceBringsTheQueuedBodyUpToDate)
{
    const struct {
        const char* name;
        std::function<bool()> move; // true when saved
    } cases[] = {
        {"sale bill of 100",
         [this] {
             SaleCubit sales(documentHolderStoresOf(getIt()));
             waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {},
                                               saleHeader(2, 100, QStringLiteral("INV-Q-1"))));
             return std::holds_alternative<SaleSuccess>(sales.state());
         }},
        {"payment in of 40",
         [] {
             auto cubit = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
             PaymentForm f{.accountId = QStringLiteral("acc-cash"), .amount = 40, .partyId = QStringLiteral("cust-1"), .paymentType = 1,
                           .receiptNo = QStringLiteral("R-Q-1")};
             waitForTask(cubit->createPayment(f));
             return std::holds_alternative<PaymentSuccess>(cubit->state());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("cust-1");
        // The party's own body, queued while offline.
        const auto party = repo<PartyRepository>()->getById(id);
        ASSERT_TRUE(party);
        database->transaction([&] { repo<PartyRepository>()->stagePartySync({}, std::nullopt, *party); });
        const qint64 queuedVersion = queuedParty(id)["party"]["version"].get<qint64>();

        ASSERT_TRUE(c.move());
        const SyncJson body = queuedParty(id);
        const auto now = repo<PartyRepository>()->getById(id);
        EXPECT_NE(now->totalBalance, party->totalBalance);
        EXPECT_DOUBLE_EQ(body["party"]["total_balance"].get<double>(), now->totalBalance.value_or(0));
        EXPECT_EQ(body["party"]["type_of_balance"].get<qint64>(), now->typeOfBalance.value_or(0));
        EXPECT_GT(body["party"]["version"].get<qint64>(), queuedVersion);
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {});
    }
}

// The queued body a balance move leaves is, byte for byte, the queued text decoded, brought up to
// date member by member and written again, its version one above: for a body staged in this run
// (moved twice), and for a row this run did not stage (keys in another order, a key the party
// does not write, a unicode name and a fractional negative balance).
TEST_F(PartyQueuedBodyTest, TheMovedBodyIsTheQueuedTextBroughtUpToDate)
{
    const QString id = QStringLiteral("cust-1");
    const auto queuedText = [&] {
        std::string text;
        for (const auto& row : repo<SyncQueueRepository>()->getAll())
            if (row.type == QLatin1String("party") && row.recordId == id)
                text = row.payload.toStdString();
        return text;
    };
    const auto broughtUpToDate = [&](const std::string& queued) {
        SyncJson body = SyncJson::parse(queued);
        SyncJson current = repo<PartyRepository>()->getById(id)->toJson();
        current.erase("is_synced");
        SyncJson& record = body["party"];
        const qint64 version = record["version"].get<qint64>();
        for (auto it = current.begin(); it != current.end(); ++it)
            if (it.key() != "version")
                record[it.key()] = it.value();
        record["version"] = version + 1;
        return body.dump();
    };
    int bills = 0;
    const auto sell = [&](double amount) {
        SaleCubit sales(documentHolderStoresOf(getIt()));
        const QString number = QStringLiteral("INV-T-%1").arg(++bills);
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, amount)}, Json::array(), {}, saleHeader(2, amount, number)));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state()));
    };

    // Staged in this run.
    const auto party = repo<PartyRepository>()->getById(id);
    ASSERT_TRUE(party);
    database->transaction([&] { repo<PartyRepository>()->stagePartySync({}, std::nullopt, *party); });
    for (const double amount : {100.0, 0.35}) {
        const std::string before = queuedText();
        ASSERT_FALSE(before.empty());
        sell(amount);
        EXPECT_EQ(queuedText(), broughtUpToDate(before));
    }

    // Written by another run: only its text is known.
    const SyncJson old = SyncJson::parse(queuedText());
    database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {});
    SyncJson reordered = SyncJson::object();
    reordered["legacy_note"] = "kept as it was";
    reordered["name"] = "श्री गणेश ट्रेडर्स";
    reordered["total_balance"] = -1234.56;
    for (auto it = old["party"].rbegin(); it != old["party"].rend(); ++it)
        if (!reordered.contains(it.key()))
            reordered[it.key()] = *it;
    const std::string written = SyncJson{{"party", reordered}}.dump();
    repo<SyncQueueRepository>()->insertSyncQueue(QStringLiteral("row-other-run"), QString::fromStdString(written), QStringLiteral("party"), id);
    sell(12.5);
    EXPECT_EQ(queuedText(), broughtUpToDate(written));
}
