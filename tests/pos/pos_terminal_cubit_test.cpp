#include "pos_fixture.h"

namespace {

class PosTerminals : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        goOnline();
    }
    static QString errorOf(const PosTerminalCubit& c)
    {
        const auto* e = std::get_if<PosTerminalError>(&c.state());
        return e ? e->message : QString();
    }
};

} // namespace

TEST_F(PosTerminals, CreatingStoresSendsAndReloadsInThatOrder)
{
    auto cubit = getIt().create<PosTerminalCubit>();
    Recorder<PosTerminalCubit> seen(*cubit);
    waitForTask(cubit->createTerminal(kCompany, QStringLiteral("Counter 2"), QStringLiteral("wh-1"), QStringLiteral("  "),
                                      QStringLiteral("By the door"), true, true));
    ASSERT_EQ(seen.states.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<PosTerminalLoading>(seen.states[0]));
    ASSERT_TRUE(std::holds_alternative<PosTerminalCreated>(seen.states[1]));
    EXPECT_TRUE(std::holds_alternative<PosTerminalLoading>(seen.states[2]));
    ASSERT_TRUE(std::holds_alternative<PosTerminalLoaded>(seen.states[3]));
    const auto created = std::get<PosTerminalCreated>(seen.states[1]).terminal;
    EXPECT_FALSE(created.location.has_value()); // blanks store nothing
    const auto& list = std::get<PosTerminalLoaded>(seen.states[3]);
    EXPECT_EQ(list.terminals.size(), 2u);
    EXPECT_EQ(list.defaultTerminal->id, created.id);
    EXPECT_TRUE(repo<PosTerminalRepository>()->getById(*created.id)->isSynced);
    EXPECT_EQ(requestsTo(QStringLiteral("POST"), QStringLiteral("/pos-terminals")), 1);
    // The server holds it with its dates in UTC and no version.
    const auto held = server->store().record(QStringLiteral("pos_terminal"), *created.id);
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(held->data.contains("version"));
    EXPECT_TRUE(QString::fromStdString(held->data["created_at"].get<std::string>()).endsWith(QLatin1Char('Z')));

    waitForTask(cubit->createTerminal(kCompany, QStringLiteral("Counter 2"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    EXPECT_EQ(errorOf(*cubit), QStringLiteral("Terminal name already exists"));
    waitForTask(cubit->createTerminal(kCompany, QStringLiteral("counter 2"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    EXPECT_TRUE(std::holds_alternative<PosTerminalLoaded>(cubit->state()));
}

TEST_F(PosTerminals, ATerminalRefusedByTheServerIsStillReportedCreatedAndQueued)
{
    server.reset(); // nobody answers
    auto cubit = getIt().create<PosTerminalCubit>();
    Recorder<PosTerminalCubit> seen(*cubit);
    waitForTask(cubit->createTerminal(kCompany, QStringLiteral("Counter 2"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    bool created = false;
    for (const auto& s : seen.states)
        created = created || std::holds_alternative<PosTerminalCreated>(s);
    EXPECT_TRUE(created);
    EXPECT_TRUE(std::holds_alternative<PosTerminalLoaded>(cubit->state()));
    EXPECT_EQ(queueRows(QStringLiteral("pos_terminal")), 1);
    const auto row = repo<SyncQueueRepository>()->getAll().front();
    const Json body = Json::parse(row.payload.toStdString());
    EXPECT_TRUE(body.contains("pos_terminal"));
}

TEST_F(PosTerminals, EditingClearsEmptiedTextsAndMovesTheDefault)
{
    auto cubit = getIt().create<PosTerminalCubit>();
    waitForTask(cubit->createTerminal(kCompany, QStringLiteral("Counter 2"), QStringLiteral("wh-1"), QStringLiteral("Front"),
                                      QStringLiteral("Main till"), true, true));
    const auto second = *repo<PosTerminalRepository>()->getAll(kCompany, false, true).back().id;
    // None keeps, blanks clear.
    waitForTask(cubit->updateTerminal(second, QStringLiteral("Counter 2"), QStringLiteral("wh-2"), std::nullopt, QStringLiteral(""), true, true));
    auto t = *repo<PosTerminalRepository>()->getById(second);
    EXPECT_EQ(t.location, QStringLiteral("Front"));
    EXPECT_FALSE(t.description.has_value());
    EXPECT_EQ(t.warehouseId, QStringLiteral("wh-2"));
    waitForTask(cubit->updateTerminal(second, QStringLiteral("Counter 1"), QStringLiteral("wh-2"), std::nullopt, std::nullopt, true, true));
    EXPECT_EQ(errorOf(*cubit), QStringLiteral("Terminal name already exists"));
    waitForTask(cubit->updateTerminal(second, QStringLiteral("Counter 2"), QStringLiteral("wh-2"), QStringLiteral(" "), std::nullopt, true, true));
    EXPECT_FALSE(repo<PosTerminalRepository>()->getById(second)->location.has_value());

    // Making the first the default sends the one that lost the flag as well.
    waitForTask(cubit->updateTerminal(kTerminal, QStringLiteral("Counter 1"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, true));
    EXPECT_GE(requestsTo(QStringLiteral("PUT"), QStringLiteral("/pos-terminals/") + second), 3);
    EXPECT_EQ(server->store().record(QStringLiteral("pos_terminal"), second)->data["is_default"], false);
    EXPECT_TRUE(repo<PosTerminalRepository>()->getById(second)->isSynced);

    repo<PosTerminalRepository>()->remove(second);
    waitForTask(cubit->updateTerminal(second, QStringLiteral("Counter 2"), QStringLiteral("wh-2"), std::nullopt, std::nullopt, true, false));
    EXPECT_EQ(errorOf(*cubit), QStringLiteral("Terminal not found"));
}

TEST_F(PosTerminals, ATerminalWithAnOpenSessionCannotBeDeleted)
{
    auto cubit = getIt().create<PosTerminalCubit>();
    openSession(0);
    waitForTask(cubit->deleteTerminal(kTerminal));
    EXPECT_FALSE(errorOf(*cubit).isEmpty());
    EXPECT_TRUE(repo<PosTerminalRepository>()->getById(kTerminal).has_value());
    repo<PosTerminalSessionRepository>()->closeSession(kTerminal, 0);
    waitForTask(cubit->deleteTerminal(kTerminal));
    EXPECT_FALSE(repo<PosTerminalRepository>()->getById(kTerminal).has_value());
    EXPECT_EQ(requestsTo(QStringLiteral("DELETE"), QStringLiteral("/pos-terminals/") + kTerminal), 1);
    EXPECT_EQ(queueRows(QStringLiteral("delete_pos_terminal")), 1); // the stand-in never heard of it: 404, queued
}

TEST_F(PosTerminals, OnlyASessionTheServerAcceptedIsCurrent)
{
    auto cubit = getIt().create<PosTerminalCubit>();
    bool entered = false;
    const auto started = waitForTask(cubit->startSession(kTerminal, 1000, [&] { entered = true; }));
    ASSERT_TRUE(started.started) << started.message.toStdString();
    EXPECT_TRUE(entered);
    EXPECT_EQ(started.sync.outcome, SessionSyncOutcome::accepted);
    const auto& list = std::get<PosTerminalLoaded>(cubit->state());
    ASSERT_TRUE(list.ownSession.has_value());
    EXPECT_TRUE(list.ownSession->isSynced);
    EXPECT_TRUE(list.isOccupied(kTerminal));
    EXPECT_EQ(cubit->getCurrentOccupiedTerminal()->id, kTerminal);
    EXPECT_EQ(queueRows(QStringLiteral("terminal_session")), 0);
    // The same terminal again is refused here, before anything is stored.
    const auto again = waitForTask(cubit->startSession(kTerminal, 10, {}));
    EXPECT_FALSE(again.started);
    EXPECT_EQ(repo<PosTerminalSessionRepository>()->getActiveTerminalIds().size(), 1u);
}

TEST_F(PosTerminals, TheServerBindsTheTerminalToTheDeviceHoldingIt)
{
    serverHoldsSessionOfAnotherDevice(kTerminal);
    auto cubit = getIt().create<PosTerminalCubit>();
    bool entered = false;
    const auto started = waitForTask(cubit->startSession(kTerminal, 1000, [&] { entered = true; }));
    EXPECT_FALSE(started.started);
    EXPECT_FALSE(entered);
    EXPECT_EQ(started.sync.outcome, SessionSyncOutcome::refused);
    EXPECT_EQ(started.message, QStringLiteral("This terminal is already in use on another device."));
    // No active row of this device stays, nothing waits in the queue, and after the pull the
    // terminal shows as occupied by the other device.
    EXPECT_FALSE(repo<TerminalSessionService>()->getCurrentSession().has_value());
    EXPECT_EQ(queueRows(QStringLiteral("terminal_session")), 0);
    const auto& list = std::get<PosTerminalLoaded>(cubit->state());
    EXPECT_TRUE(list.isOccupied(kTerminal));
    EXPECT_FALSE(list.ownSession.has_value());
}

TEST_F(PosTerminals, AnUnansweredSessionWaitsWithRetryAndDiscard)
{
    const QString url = server->baseUrl();
    server.reset();
    auto cubit = getIt().create<PosTerminalCubit>();
    bool entered = false;
    const auto started = waitForTask(cubit->startSession(kTerminal, 500, [&] { entered = true; }));
    EXPECT_TRUE(started.started);
    EXPECT_FALSE(entered);
    EXPECT_EQ(started.sync.outcome, SessionSyncOutcome::queued);
    ASSERT_TRUE(std::holds_alternative<PosTerminalLoaded>(cubit->state()));
    const auto own = std::get<PosTerminalLoaded>(cubit->state()).ownSession;
    ASSERT_TRUE(own.has_value());
    EXPECT_FALSE(own->isSynced);
    EXPECT_EQ(queueRows(QStringLiteral("terminal_session")), 1);

    // Retry while still unanswered keeps one queued body.
    waitForTask(cubit->retrySession(own->id, {}));
    EXPECT_EQ(queueRows(QStringLiteral("terminal_session")), 1);
    // Discard removes the session and its queued send.
    waitForTask(cubit->discardSession(own->id));
    EXPECT_FALSE(repo<PosTerminalSessionRepository>()->getById(own->id).has_value());
    EXPECT_EQ(queueRows(QStringLiteral("terminal_session")), 0);
    EXPECT_FALSE(std::get<PosTerminalLoaded>(cubit->state()).ownSession.has_value());
}

TEST_F(PosTerminals, TheCustomerPickerAsksTheDatabase)
{
    for (int i = 0; i < 1100; ++i) {
        PartyModel p;
        p.id = QStringLiteral("c%1").arg(i, 4, 10, QLatin1Char('0'));
        p.companyId = kCompany;
        p.partyGroupId = QStringLiteral("g");
        p.name = QStringLiteral("Aa Customer %1").arg(i, 4, 10, QLatin1Char('0'));
        p.mobileNo = QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'));
        p.type = 1;
        p.createdAt = QDateTime::currentDateTimeUtc();
        repo<PartyRepository>()->insert(p);
    }
    auto pos = loadedPos(); // makes the walk-in customer
    auto picker = getIt().create<CustomerSearchCubit>();
    waitForTask(picker->loadCustomers());
    const auto& first = std::get<CustomerSearchLoaded>(picker->state());
    ASSERT_EQ(first.filteredCustomers.size(), 1u);
    EXPECT_EQ(first.filteredCustomers[0].name, QStringLiteral("Walking Customer"));
    EXPECT_EQ(first.customers.size(), 1000u);

    picker->searchCustomers(QStringLiteral("customer 1099"));
    auto found = std::get<CustomerSearchLoaded>(picker->state()).filteredCustomers;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, QStringLiteral("c1099"));
    picker->searchCustomers(QStringLiteral("00001077"));
    found = std::get<CustomerSearchLoaded>(picker->state()).filteredCustomers;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, QStringLiteral("c1077"));
    picker->searchCustomers(QStringLiteral("%"));
    EXPECT_TRUE(std::get<CustomerSearchLoaded>(picker->state()).filteredCustomers.empty());
    picker->searchCustomers(QString());
    EXPECT_EQ(std::get<CustomerSearchLoaded>(picker->state()).filteredCustomers.size(), 1u);
}
