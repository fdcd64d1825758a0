#include "documents/document_fixture.h"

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
             SaleCubit sales(repo<SaleRepository>());
             waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {},
                                               saleHeader(2, 100, QStringLiteral("INV-Q-1"))));
             return std::holds_alternative<SaleSuccess>(sales.state());
         }},
        {"payment in of 40",
         [] {
             auto cubit = std::make_shared<PaymentCubit>();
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
