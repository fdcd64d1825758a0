#include "devices/device_fixture.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// A party saved offline, then a bill for it saved online: the bill's body carries the party's new
// balance ("updated_party") while the party's own older body still waits in the queue. After the
// replay the server holds the balance the device shows, the party is synced at the server's
// version with no conflict anywhere, and a second device pulls that balance.
class PartyBalanceDevicesTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putSaleTransactionTypes();
    }

    QString bill(const QString& party, const QString& item, int quantity) const
    {
        const Json d{{"kind", "sale"},      {"type", 2},       {"number", "INV-1"}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"}, {"year", "fy-1"},
                     {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", 25}}})}};
        return QString::fromStdString(d.dump());
    }

    // Posts `body` to the stand-in as device A would, and drops the answer: the server holds the
    // body while the device still thinks it unsent.
    void postAndLoseTheAnswer(const QString& path, const Json& body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer " + a.token.toUtf8());
        request.setTransferTimeout(20000);
        QNetworkReply* reply = network.post(request, QByteArray::fromStdString(body.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << reply->readAll().toStdString();
        reply->deleteLater();
    }

    static std::optional<Json> partyIn(const Json& parties, const QString& id)
    {
        for (const auto& p : parties)
            if (p.value("id", std::string()) == id.toStdString())
                return p;
        return std::nullopt;
    }

    int pendingServerConflicts()
    {
        int n = 0;
        for (const auto& c : server->store().records(QStringLiteral("conflict"), kCompanyId))
            n += c.data.value("status", std::string()) == "pending" ? 1 : 0;
        return n;
    }
};

TEST_F(PartyBalanceDevicesTest, ABalanceMovedWhileThePartysOwnBodyWaitsReachesTheServer)
{
    const struct {
        const char* name;
        bool answerLost; // the party's own body reached the server, its answer did not
    } cases[] = {{"party never sent", false}, {"party's answer lost", true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh devices for each case, on the one server.
        ++round;
        a = deviceNamed(QStringLiteral("a%1").arg(round));
        b = deviceNamed(QStringLiteral("b%1").arg(round));

        ok(a, {QStringLiteral("pull-reference")});
        const QString item =
            idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
        const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")}, false)["party"]);
        if (c.answerLost) {
            const Json bodies = ok(a, {QStringLiteral("check-store")})["queued_party_bodies"];
            ASSERT_EQ(bodies.size(), 1u);
            postAndLoseTheAnswer(QStringLiteral("/parties/sync"), bodies[0]);
        }

        ok(a, {QStringLiteral("create-document"), bill(party, item, 4)});
        ok(a, {QStringLiteral("replay")});

        const auto onA = partyIn(partiesOf(a), party);
        ASSERT_TRUE(onA);
        EXPECT_DOUBLE_EQ((*onA)["total_balance"].get<double>(), 100.0);
        EXPECT_EQ((*onA)["is_synced"], true);
        EXPECT_EQ((*onA)["has_conflict"], false);
        EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
        EXPECT_TRUE(ok(a, {QStringLiteral("list-conflicts")})["conflicts"].empty());
        EXPECT_EQ(pendingServerConflicts(), 0);

        const auto held = server->store().record(QStringLiteral("party"), party);
        ASSERT_TRUE(held);
        EXPECT_DOUBLE_EQ(held->data["total_balance"].get<double>(), 100.0);
        EXPECT_EQ(held->version, (*onA)["version"].get<qint64>());

        ok(b, {QStringLiteral("pull-reference")});
        ok(b, {QStringLiteral("pull")});
        const auto onB = partyIn(partiesOf(b), party);
        ASSERT_TRUE(onB) << "the second device did not pull the party";
        EXPECT_DOUBLE_EQ((*onB)["total_balance"].get<double>(), 100.0);
    }
}

// The stand-in takes a party it does not hold yet from a document's "updated_party", so a device
// that pulls before the party's own body arrives sees the balance the document left.
TEST_F(PartyBalanceDevicesTest, TheStandInKeepsTheBalanceOfAPartyItKnowsOnlyFromABill)
{
    ok(a, {QStringLiteral("pull-reference")});
    const QString item =
        idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
    const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")}, false)["party"]);
    ok(a, {QStringLiteral("create-document"), bill(party, item, 2)});

    const auto held = server->store().record(QStringLiteral("party"), party);
    ASSERT_TRUE(held) << "the bill's updated_party was dropped";
    EXPECT_DOUBLE_EQ(held->data["total_balance"].get<double>(), 50.0);
    EXPECT_EQ(held->data["name"], "Ravi Traders");

    // The party's own body, newer than the bill's copy, is taken without a conflict.
    ok(a, {QStringLiteral("replay")});
    EXPECT_EQ(pendingServerConflicts(), 0);
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
    EXPECT_DOUBLE_EQ(server->store().record(QStringLiteral("party"), party)->data["total_balance"].get<double>(), 50.0);
}
