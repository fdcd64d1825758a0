#include "devices/device_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// The program ended right after a session's close committed, before anything else ran: the close
// must already wait in the sync queue, so that the next start's replay closes the session on the
// server too and the terminal is free for another device.
class PosSessionCloseKill : public DevicesTest {
protected:
    QStringList ownArguments(const Device& d, const QStringList& command) const
    {
        return QStringList{QStringLiteral("--folder"), d.folder,         QStringLiteral("--token"), d.token,
                           QStringLiteral("--company"), kCompanyId,      QStringLiteral("--user"),  kUserId,
                           QStringLiteral("--online"),  QStringLiteral("--user-type"), QStringLiteral("admin")}
               + command;
    }
    Json own(const Device& d, const QStringList& command) { return ok(d, QStringList{QStringLiteral("--user-type"), QStringLiteral("admin")} + command); }
    static QString str(const Json& j, const char* key) { return QString::fromStdString(j.at(key).get<std::string>()); }

    std::optional<testserver::ServerStore::Record> serverSession(const QString& id)
    {
        return server->store().record(QStringLiteral("pos_terminal_session"), id);
    }
};

} // namespace

TEST_F(PosSessionCloseKill, AKillRightAfterTheCloseCommitsStillClosesTheSessionOnTheServer)
{
    const Json added = own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1"),
                              QStringLiteral("Front"), QStringLiteral("default")});
    const QString terminal = str(added["terminal"], "id");
    QProcessEnvironment crash;
    crash.insert(QStringLiteral("ORVANE_CRASH_AT"), QStringLiteral("pos-session-close-committed"));

    // A few kills, each after a session opened and accepted online.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const Json opened = own(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("1000")});
        ASSERT_EQ(opened["outcome"], "accepted");
        const QString session = str(opened["session"], "id");

        const Run killed = runRaw(ownArguments(a, {QStringLiteral("pos-close-session"), terminal, QStringLiteral("1000")}), crash);
        ASSERT_NE(killed.exitCode, 0) << "the close ran past the crash point: " << killed.result.dump();
        EXPECT_FALSE(own(a, {QStringLiteral("show-session"), terminal})["active"].get<bool>()) << "the close was not committed";

        // The next start replays what the close left queued.
        own(a, {QStringLiteral("replay")});
        EXPECT_EQ(own(a, {QStringLiteral("queue-size")})["size"], 0);
        const auto held = serverSession(session);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->data["is_active"], false) << held->data.dump();
        EXPECT_FALSE(held->data["closed_at"].is_null()) << held->data.dump();

        const Json listed = own(b, {QStringLiteral("pos-terminal"), QStringLiteral("list")});
        ASSERT_EQ(listed["terminals"].size(), 1u);
        EXPECT_EQ(listed["terminals"][0]["occupied"], false) << "the server still holds the session open";
    }
    // The other device may open the terminal now.
    EXPECT_EQ(own(b, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("200")})["outcome"], "accepted");
}
