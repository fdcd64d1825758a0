#include "devices/device_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

class PosDevices : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // The sale-bill transaction types both devices pull with the reference data.
        putTransactionTypes({{"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-pin", 9, 1}});
    }
    // Each instance signs in as the owner, who holds every right.
    Json own(const Device& d, const QStringList& command) { return ok(d, QStringList{QStringLiteral("--user-type"), QStringLiteral("admin")} + command); }
    Run ownRun(const Device& d, const QStringList& command) { return run(d, QStringList{QStringLiteral("--user-type"), QStringLiteral("admin")} + command); }
    // The shop's cash and bank accounts, as the company-data pull brings them to the first device.
    void pullShopAccounts()
    {
        for (const auto& [id, type, name] : {std::tuple{"acc-cash", 2, "Cash"}, std::tuple{"acc-bank", 1, "HDFC Bank"}}) {
            testserver::ServerStore::Record r;
            r.type = QStringLiteral("account");
            r.id = QString::fromLatin1(id);
            r.companyId = kCompanyId;
            r.data = Json{{"id", id},
                          {"company_id", kCompanyId.toStdString()},
                          {"type", type},
                          {"name", name},
                          {"opening_balance", 0},
                          {"current_balance", 0},
                          {"is_default", true},
                          {"initial_balance_date", "2026-04-01T00:00:00.000Z"},
                          {"created_at", "2026-04-01T00:00:00.000Z"},
                          {"updated_at", "2026-04-01T00:00:00.000Z"},
                          {"deleted_at", nullptr}};
            server->store().putRecord(r);
        }
        own(a, {QStringLiteral("pull-reference")});
        own(a, {QStringLiteral("pull")});
    }
    static QString str(const Json& j, const char* key) { return QString::fromStdString(j.at(key).get<std::string>()); }
};

} // namespace

TEST_F(PosDevices, TheSecondDeviceCannotOpenATerminalTheFirstHolds)
{
    const Json added = own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1"),
                              QStringLiteral("Front"), QStringLiteral("default")});
    const QString terminal = str(added["terminal"], "id");
    EXPECT_EQ(added["terminal"]["is_synced"], true);
    // The second device learns of the terminal, then the first opens a session on it.
    const Json listed = own(b, {QStringLiteral("pos-terminal"), QStringLiteral("list")});
    ASSERT_EQ(listed["terminals"].size(), 1u);
    EXPECT_EQ(listed["terminals"][0]["occupied"], false);

    const Json opened = own(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("1000")});
    EXPECT_EQ(opened["outcome"], "accepted");
    EXPECT_EQ(opened["session"]["is_synced"], true);

    // The second device has not pulled since: the server refuses its opening, and no active row stays.
    const Run refused = ownRun(b, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("500")});
    EXPECT_EQ(refused.exitCode, 1) << refused.result.dump();
    EXPECT_EQ(refused.result["outcome"], "refused");
    EXPECT_EQ(refused.result["error"], "This terminal is already in use on another device.");
    EXPECT_EQ(own(b, {QStringLiteral("queue-size")})["size"], 0);

    // Its list now shows the terminal occupied, by the other device's session, none of its own.
    const Json after = own(b, {QStringLiteral("pos-terminal"), QStringLiteral("list")});
    EXPECT_EQ(after["terminals"][0]["occupied"], true);
    EXPECT_TRUE(after["own_session"].is_null());
    const Json shown = own(b, {QStringLiteral("show-session"), terminal});
    EXPECT_EQ(shown["active"], true);
    EXPECT_EQ(shown["session"]["id"], opened["session"]["id"]);
    EXPECT_NE(shown["session"]["device_id"], shown["device_id"]);

    // A terminal with an open session cannot be deleted.
    EXPECT_EQ(ownRun(a, {QStringLiteral("pos-terminal"), QStringLiteral("delete"), terminal}).exitCode, 1);
}

TEST_F(PosDevices, WithoutAnAccountTheCartsAreRefusedAndTheSessionClosesShort)
{
    own(a, {QStringLiteral("pull-reference")});
    const QString soap = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("500")})["item"]);
    const QString oil = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Oil"), QStringLiteral("--price"), QStringLiteral("250")})["item"]);
    const QString tea = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Tea"), QStringLiteral("--price"), QStringLiteral("300")})["item"]);
    const QString terminal = str(own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1")})["terminal"], "id");
    own(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("1000")});

    // Three carts started together: two paid in cash, one by UPI.
    const Json carts{{"terminal", terminal.toStdString()},
                     {"carts", Json::array({Json{{"lines", Json::array({Json{{"item", soap.toStdString()}, {"quantity", 1}}})}, {"payment", "cash"}},
                                            Json{{"lines", Json::array({Json{{"item", oil.toStdString()}, {"quantity", 1}}})}, {"payment", "cash"}},
                                            Json{{"lines", Json::array({Json{{"item", tea.toStdString()}, {"quantity", 1}}})}, {"payment", "upi"}}})}};
    // This instance has no cash or bank account yet: every cart is refused by the document store
    // with its reason (a refusal, not a failed payment) and nothing is stored, so the session
    // counts nothing.
    const Run checked = ownRun(a, {QStringLiteral("pos-checkout"), QString::fromStdString(carts.dump())});
    EXPECT_EQ(checked.exitCode, 1);
    ASSERT_EQ(checked.result["carts"].size(), 3u);
    for (const auto& cart : checked.result["carts"])
        EXPECT_EQ(cart["error"], "A cash or bank payment needs an account");
    EXPECT_EQ(checked.result["session"]["total_transactions"], 0);

    const Json closed = own(a, {QStringLiteral("pos-close-session"), terminal, QStringLiteral("950"), QStringLiteral("short"), QStringLiteral("by 50")});
    EXPECT_EQ(closed["accepted"], true);
    EXPECT_EQ(closed["session"]["expected_cash"], 1000.0);
    EXPECT_EQ(closed["session"]["cash_discrepancy"], -50.0);
    EXPECT_EQ(closed["session"]["notes"], "short by 50");
    EXPECT_EQ(own(a, {QStringLiteral("show-session"), terminal})["active"], false);

    // An unreadable amount is refused before anything is stored.
    const Run bad = ownRun(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("abc")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(own(a, {QStringLiteral("show-session"), terminal})["active"], false);
}

TEST_F(PosDevices, CartsCheckedOutTogetherAreStoredAndCountedInTheSession)
{
    pullShopAccounts();
    const QString soap = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("500")})["item"]);
    const QString tea = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Tea"), QStringLiteral("--price"), QStringLiteral("300")})["item"]);
    const QString terminal = str(own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1")})["terminal"], "id");
    own(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("1000")});

    // Two carts started together: 2 soaps with 100 off paid in cash, one tea by UPI.
    const Json carts{{"terminal", terminal.toStdString()},
                     {"carts", Json::array({Json{{"lines", Json::array({Json{{"item", soap.toStdString()}, {"quantity", 2}, {"discount", 100}}})},
                                                 {"payment", "cash"}},
                                            Json{{"lines", Json::array({Json{{"item", tea.toStdString()}, {"quantity", 1}}})}, {"payment", "upi"}}})}};
    const Json checked = own(a, {QStringLiteral("pos-checkout"), QString::fromStdString(carts.dump())});
    ASSERT_EQ(checked["carts"].size(), 2u) << checked.dump();
    EXPECT_EQ(checked["ok"], true) << checked.dump();
    EXPECT_EQ(checked["carts"][0]["total"], 900.0);
    EXPECT_EQ(checked["carts"][1]["total"], 300.0);
    EXPECT_NE(checked["carts"][0]["order_no"], checked["carts"][1]["order_no"]);
    EXPECT_EQ(checked["session"]["total_transactions"], 2);
    EXPECT_EQ(checked["session"]["total_sales"], 1200.0);
    EXPECT_EQ(checked["session"]["total_cash_sales"], 900.0);
    EXPECT_EQ(checked["session"]["total_upi_sales"], 300.0);

    // Both bills are stored as POS bills of the terminal, and the server has them.
    for (const auto& cart : checked["carts"]) {
        const QString saleId = QString::fromStdString(cart["sale_id"].get<std::string>());
        const Json shown = own(a, {QStringLiteral("show-document"), QStringLiteral("sale"), saleId});
        EXPECT_EQ(shown.dump().find("\"is_pos_entry\":true") != std::string::npos, true) << shown.dump();
        EXPECT_TRUE(server->store().record(QStringLiteral("sale"), saleId).has_value()) << saleId.toStdString();
    }
    // The books of every stored sale hold (stock, ledger, party, payments).
    const Json books = own(a, {QStringLiteral("check-documents")});
    EXPECT_EQ(books["ok"], true) << books.dump();
    const Json session = own(a, {QStringLiteral("show-session"), terminal});
    EXPECT_EQ(session["session"]["total_transactions"], 2);
    // The drawer: 1,000 + 900 expected.
    const Json closed = own(a, {QStringLiteral("pos-close-session"), terminal, QStringLiteral("1900")});
    EXPECT_EQ(closed["session"]["expected_cash"], 1900.0);
    EXPECT_EQ(closed["session"]["cash_discrepancy"], 0.0);
}

// A refusal before anything is stored sends and queues nothing, and says so: the outcome is
// "refused" with its reason, never "queued".
TEST_F(PosDevices, AnOpeningRefusedHereQueuesNothingAndAnswersTheRefusal)
{
    const QString counter1 = str(own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1")})["terminal"], "id");
    const QString counter2 = str(own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 2"), QStringLiteral("wh-1")})["terminal"], "id");
    EXPECT_EQ(own(a, {QStringLiteral("pos-open-session"), counter1, QStringLiteral("1000")})["outcome"], "accepted");
    const int sent = requestsTo(QStringLiteral("/pos-terminal-sessions/sync"));
    struct Case {
        const char* what;
        QString userType;
        QString terminal;
        bool online;
        const char* error;
    };
    const Case cases[] = {
        {"the terminal in use", QStringLiteral("admin"), counter1, true, "This terminal is already in use"},
        {"this device open elsewhere", QStringLiteral("admin"), counter2, true, "This device already has an open session on another terminal"},
        {"no right", QStringLiteral("staff"), counter2, true, "You do not have permission for this action"},
    };
    for (const Case& c : cases) {
        const Run r = run(a, {QStringLiteral("--user-type"), c.userType, QStringLiteral("pos-open-session"), c.terminal, QStringLiteral("500")}, c.online);
        EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.result.dump();
        EXPECT_EQ(r.result["outcome"], "refused") << c.what << ": " << r.result.dump();
        EXPECT_EQ(r.result["error"], c.error) << c.what;
        EXPECT_EQ(r.result["accepted"], false) << c.what;
        EXPECT_FALSE(r.result.contains("session")) << c.what;
        EXPECT_EQ(own(a, {QStringLiteral("queue-size")})["size"], 0) << c.what;
    }
    EXPECT_EQ(requestsTo(QStringLiteral("/pos-terminal-sessions/sync")), sent) << "nothing was sent";
    EXPECT_EQ(own(a, {QStringLiteral("show-session"), counter2})["active"], false);
}

// A session the server could not take yet waits in the queue: until the server has accepted it no bill is
// stored on it and its totals stay as they were; once the replay brings the acceptance, the same
// cart goes through.
TEST_F(PosDevices, NoBillIsStoredOnASessionTheServerHasNotAccepted)
{
    pullShopAccounts();
    const QString terminal = str(own(a, {QStringLiteral("pos-terminal"), QStringLiteral("add"), QStringLiteral("Counter 1"), QStringLiteral("wh-1")})["terminal"], "id");
    const QString soap = idOf(own(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("500")})["item"]);
    // The server cannot take sessions for now: the opening is kept and queued.
    server->addRoute("POST", QStringLiteral("/pos-terminal-sessions/sync"),
                     [](const testserver::ServerRequest&) { return testserver::ServerReply::failure(503, QStringLiteral("Service unavailable")); });
    Json opened = ownRun(a, {QStringLiteral("pos-open-session"), terminal, QStringLiteral("1000")}).result;
    ASSERT_EQ(opened["outcome"], "queued") << opened.dump();
    ASSERT_EQ(opened["session"]["is_synced"], false) << opened.dump();

    const Json cart{{"terminal", terminal.toStdString()},
                    {"carts", Json::array({Json{{"lines", Json::array({Json{{"item", soap.toStdString()}, {"quantity", 1}}})}, {"payment", "cash"}}})}};
    const Json refused = ownRun(a, {QStringLiteral("pos-checkout"), QString::fromStdString(cart.dump())}).result;
    EXPECT_NE(refused.value("ok", true), true) << refused.dump();
    EXPECT_NE(refused.dump().find("The server has not accepted this session yet"), std::string::npos) << refused.dump();
    EXPECT_EQ(own(a, {QStringLiteral("check-documents")})["sales"].size(), 0u);
    Json waiting = own(a, {QStringLiteral("show-session"), terminal});
    EXPECT_EQ(waiting["session"]["total_transactions"], 0);
    EXPECT_EQ(waiting["session"]["total_sales"], 0.0);

    // The server takes sessions again; the replay sends the opening, it is accepted and the counter sells.
    testserver::addPosRoutes(*server);
    own(a, {QStringLiteral("replay")});
    EXPECT_EQ(own(a, {QStringLiteral("show-session"), terminal})["session"]["is_synced"], true);
    Json sold = own(a, {QStringLiteral("pos-checkout"), QString::fromStdString(cart.dump())});
    EXPECT_EQ(sold["session"]["total_transactions"], 1) << sold.dump();
    EXPECT_EQ(sold["session"]["total_sales"], 500.0);
}
