#include "device_fixture.h"

namespace {

const QString kAddParty = QStringLiteral("add-party");
const QString kEditParty = QStringLiteral("edit-party");
const QString kAddItem = QStringLiteral("add-item");
const QString kPull = QStringLiteral("pull");
const QString kReplay = QStringLiteral("replay");
const QString kQueueSize = QStringLiteral("queue-size");

} // namespace

TEST_F(DevicesTest, APartyAddedOnOneDeviceReachesTheOtherAndItsEditComesBack)
{
    const Json added = ok(a, {kAddParty, QStringLiteral("Ramesh Traders"), QStringLiteral("--mobile"), QStringLiteral("9876543210")});
    const Json party = added["party"];
    ASSERT_TRUE(party.is_object());
    EXPECT_EQ(party["is_synced"], true);
    const QString id = idOf(party);
    const auto onServer = server->store().record(QStringLiteral("party"), id);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(party["version"], onServer->version) << "A takes the version the server stored";

    EXPECT_TRUE(partiesOf(b).empty());
    ok(b, {kPull});
    const Json onB = partiesOf(b);
    ASSERT_EQ(onB.size(), 1u) << onB.dump();
    for (const char* key : {"id", "company_id", "name", "mobile_no", "type", "total_balance", "type_of_balance", "created_at", "version"})
        EXPECT_EQ(onB[0][key], party[key]) << key;
    EXPECT_EQ(onB[0]["is_synced"], true);

    const Json edited = ok(b, {kEditParty, id, QStringLiteral("Ramesh Traders Pvt Ltd")})["party"];
    EXPECT_EQ(edited["is_synced"], true);
    EXPECT_GT(edited["version"].get<qint64>(), party["version"].get<qint64>());

    ok(a, {kPull});
    const Json onA = partiesOf(a);
    ASSERT_EQ(onA.size(), 1u);
    EXPECT_EQ(onA[0]["name"], "Ramesh Traders Pvt Ltd");
    EXPECT_EQ(onA[0]["version"], edited["version"]);
    EXPECT_EQ(onA[0]["is_synced"], true);
    EXPECT_EQ(onA[0]["has_conflict"], false);
}

TEST_F(DevicesTest, AnItemAddedOfflineTravelsOnlyWithTheReplayAndExactlyOnce)
{
    const Json item = ok(a, {kAddItem, QStringLiteral("Neem Soap"), QStringLiteral("--price"), QStringLiteral("35")}, false)["item"];
    EXPECT_EQ(item["is_synced"], false);
    Json queue = ok(a, {kQueueSize});
    ASSERT_EQ(queue["size"], 1);
    EXPECT_EQ(queue["rows"][0]["type"], "item");
    EXPECT_EQ(queue["rows"][0]["payload"]["item"]["id"], item["id"]);
    EXPECT_EQ(requestsTo(QStringLiteral("/products/sync")), 0);

    ok(b, {kPull});
    EXPECT_TRUE(itemsOf(b).empty()) << "nothing reached the server yet";

    const Json replayed = ok(a, {kReplay});
    EXPECT_EQ(replayed["queued_before"], 1);
    EXPECT_EQ(replayed["queued_after"], 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/products/sync")), 1);
    const Json onA = itemsOf(a);
    ASSERT_EQ(onA.size(), 1u);
    EXPECT_EQ(onA[0]["is_synced"], true);

    ok(b, {kPull});
    ok(b, {kPull});
    const Json onB = itemsOf(b);
    ASSERT_EQ(onB.size(), 1u) << onB.dump();
    EXPECT_EQ(onB[0]["id"], item["id"]);
    EXPECT_EQ(onB[0]["name"], "Neem Soap");
    EXPECT_EQ(onB[0]["selling_price"], 35.0);
    EXPECT_EQ(onB[0]["version"], onA[0]["version"]);

    EXPECT_EQ(ok(a, {kQueueSize})["size"], 0);
    const Json again = ok(a, {kReplay});
    EXPECT_EQ(again["queued_before"], 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/products/sync")), 1) << "a second replay sends nothing";
}

TEST_F(DevicesTest, AnUnsentLocalEditOutlivesThePullAndItsReplayBecomesAConflict)
{
    const QString id = idOf(ok(a, {kAddParty, QStringLiteral("Patel Stores")})["party"]);
    ok(b, {kPull});

    // A changes the party without a connection; B changes it online meanwhile.
    const Json mine = ok(a, {kEditParty, id, QStringLiteral("Patel Stores (A)")}, false)["party"];
    EXPECT_EQ(mine["is_synced"], false);
    ASSERT_EQ(ok(a, {kQueueSize})["size"], 1);
    const Json theirs = ok(b, {kEditParty, id, QStringLiteral("Patel Stores (B)")})["party"];
    ASSERT_EQ(theirs["is_synced"], true);

    ok(a, {kPull});
    Json onA = partiesOf(a);
    ASSERT_EQ(onA.size(), 1u);
    EXPECT_EQ(onA[0]["name"], "Patel Stores (A)") << "the pull keeps the unsent local edit";
    EXPECT_EQ(onA[0]["is_synced"], false);
    EXPECT_EQ(onA[0]["version"], mine["version"]);

    const Json replayed = ok(a, {kReplay});
    EXPECT_EQ(replayed["queued_after"], 0) << "a stored conflict ends the row";
    const Json conflicts = ok(a, {QStringLiteral("list-conflicts")})["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u) << conflicts.dump();
    const Json& c = conflicts[0];
    EXPECT_EQ(c["entity_type"], "party");
    EXPECT_EQ(c["entity_id"], id.toStdString());
    EXPECT_EQ(c["status"], "pending");
    EXPECT_EQ(c["server_version"], theirs["version"]);
    EXPECT_EQ(c["server_data"]["name"], "Patel Stores (B)");
    EXPECT_EQ(c["client_data"]["name"], "Patel Stores (A)");

    onA = partiesOf(a);
    EXPECT_EQ(onA[0]["has_conflict"], true);
    EXPECT_EQ(onA[0]["name"], "Patel Stores (A)") << "the local copy waits for the user's choice";
    const auto onServer = server->store().record(QStringLiteral("party"), id);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->data["name"], "Patel Stores (B)");
}

TEST_F(DevicesTest, WrongInvocationsAreRefusedWithAJsonError)
{
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"unknown command", {QStringLiteral("--folder"), a.folder, QStringLiteral("fly")}, 2},
        {"no command", {QStringLiteral("--folder"), a.folder}, 2},
        {"no folder", {QStringLiteral("list-parties")}, 2},
        {"token without company", {QStringLiteral("--folder"), a.folder, QStringLiteral("--token"), a.token, QStringLiteral("pull")}, 2},
        {"no session company", {QStringLiteral("--folder"), a.folder, QStringLiteral("list-parties")}, 2},
        {"unknown party", {QStringLiteral("--folder"), a.folder, QStringLiteral("--token"), a.token, QStringLiteral("--company"),
                           kCompanyId, QStringLiteral("--user"), kUserId, kEditParty, QStringLiteral("nope"), QStringLiteral("X")}, 2},
        {"missing name", {QStringLiteral("--folder"), a.folder, QStringLiteral("--token"), a.token, QStringLiteral("--company"),
                          kCompanyId, QStringLiteral("--user"), kUserId, kAddParty}, 2},
    };
    for (const auto& c : cases) {
        const Run r = runRaw(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.errorOutput.right(2000).toStdString();
        ASSERT_TRUE(r.result.is_object()) << c.name;
        EXPECT_EQ(r.result["ok"], false) << c.name;
        EXPECT_TRUE(r.result["error"].is_string() && !r.result["error"].get<std::string>().empty()) << c.name;
    }
}

TEST_F(DevicesTest, ARefusedPullFailsAndKeepsTheStamp)
{
    ok(a, {kAddParty, QStringLiteral("Shah Brothers")});
    const Json first = ok(b, {kPull});
    ASSERT_TRUE(first["last_sync"].is_string());

    server->addRoute("POST", QStringLiteral("/sync"), [](const testserver::ServerRequest&) {
        return testserver::ServerReply::failure(500, QStringLiteral("down"));
    });
    const Run refused = run(b, {kPull});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.result["ok"], false);
    EXPECT_EQ(refused.result["error"], "Exception: Sync failed");
    EXPECT_EQ(refused.result["last_sync"], first["last_sync"]);
}
