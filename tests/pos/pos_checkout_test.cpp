#include "pos_fixture.h"

#include "repositories/sale_item_repository.h"
#include "services/money/holder_permissions.h"
#include "support/write_faults.h"

namespace {

class PosCheckout : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        goOnline();
    }

    // Every row of every table as text, sorted per table.
    QString snapshot() { return test_support::fileSnapshot(*database); }

    int sales() { return int(scalar(QStringLiteral("SELECT COUNT(*) FROM sales"))); }

    // `n` bills stored, each under a number of its own.
    void expectBillsNumberedApart(int n)
    {
        EXPECT_EQ(sales(), n);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT order_no) AS n FROM sales")).front().readInt(QStringLiteral("n")), n);
    }

    // Opens the counter's session and saves a first bill (item-a, 100 cash) through a new holder,
    // with no server listening: the POS series begins. The bill as stored, when it was saved.
    std::optional<SaleModel> firstBill(std::unique_ptr<PosCubit>& pos)
    {
        openSession(0);
        priceItem(QStringLiteral("item-a"), 100, std::nullopt, QStringLiteral("without_tax"));
        server.reset();
        pos = loadedPos();
        addItem(*pos, QStringLiteral("item-a"));
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
        if (!pos->lastSaleId())
            return std::nullopt;
        return repo<SaleRepository>()->getById(*pos->lastSaleId());
    }

    // Number k of the series of `bill`, written as wide as the bill's number.
    static QString numbered(const SaleModel& bill, qint64 k) { return QStringLiteral("%1").arg(k, int(bill.orderNo->size()), 10, QLatin1Char('0')); }

    // A bill of another device or writer under `id`, numbered `orderNo` in the series of `bill`,
    // stored as a pull stores it.
    void storeForeignBill(const SaleModel& bill, const QString& id, const QString& orderNo)
    {
        SaleModel other = bill;
        other.id = id;
        other.orderNo = orderNo;
        other.terminalId.reset();
        other.isSynced = true;
        repo<SaleRepository>()->insert(other);
    }

    // Makes the fault injector's temporary triggers fail the n-th write.
    void armFault(int n) { faults->arm(n); }
    void installFaults() { faults.emplace(*database); }
    std::optional<test_support::FaultInjector> faults;
};

} // namespace

TEST_F(PosCheckout, TaxWordsDecideWhetherThePriceHoldsTheTax)
{
    // 2 x 100 at 18 % with 10 % off.
    struct Case {
        std::optional<QString> word;
        double taxable, tax, total;
        qint64 priceTaxType;
    };
    const Case cases[] = {
        {QStringLiteral("with_tax"), 152.54, 27.46, 180.00, 1},
        {QStringLiteral("inclusive"), 152.54, 27.46, 180.00, 1},
        {std::nullopt, 152.54, 27.46, 180.00, 1},
        {QStringLiteral("without_tax"), 180.00, 32.40, 212.40, 2},
        {QStringLiteral("exclusive"), 180.00, 32.40, 212.40, 2},
    };
    openSession(0);
    server.reset(); // the bills stay queued: the books check finds each one's queue row
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or(QStringLiteral("(none)")).toStdString());
        priceItem(QStringLiteral("item-a"), 100, QStringLiteral("gst-18"), c.word);
        auto pos = loadedPos();
        addItem(*pos, QStringLiteral("item-a"));
        addItem(*pos, QStringLiteral("item-a"));
        ASSERT_TRUE(pos->updateCartItemDiscount(QStringLiteral("item-a"), 0, 10));
        const auto& cart = loaded(*pos);
        ASSERT_EQ(cart.cartItems.size(), 1u);
        EXPECT_DOUBLE_EQ(cart.cartItems[0].quantity, 2);
        EXPECT_NEAR(cart.cartItems[0].taxableAmount(), c.taxable, 1e-9);
        EXPECT_NEAR(cart.totalTax(), c.tax, 1e-9);
        EXPECT_NEAR(cart.grandTotal(), c.total, 1e-9);

        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(c.total), false, false, kTerminal));
        ASSERT_TRUE(pos->lastSaleId().has_value()) << stateText(*pos).toStdString();
        const auto line = rows(QStringLiteral("SELECT taxable_amount, total_tax, total_amount, price_tax_type, sub_total, total_discount "
                                              "FROM sale_items WHERE sale_id = ?"),
                               {db::toSql(*pos->lastSaleId())});
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(line[0].readReal(QStringLiteral("taxable_amount")), c.taxable, 1e-9);
        EXPECT_NEAR(line[0].readReal(QStringLiteral("total_tax")), c.tax, 1e-9);
        EXPECT_NEAR(line[0].readReal(QStringLiteral("total_amount")), c.total, 1e-9);
        EXPECT_EQ(line[0].readInt(QStringLiteral("price_tax_type")), c.priceTaxType);
        const auto sale = repo<SaleRepository>()->getById(*pos->lastSaleId());
        EXPECT_NEAR(sale->totalAmountWithTax, c.total, 1e-9);
        EXPECT_TRUE(sale->isPosEntry);
        EXPECT_EQ(sale->terminalId, kTerminal);
        EXPECT_TRUE(sale->orderNo->size() >= 3);
    }
    expectBooksConsistent("after the tax table");
}

TEST_F(PosCheckout, CartLinesFollowTheHolderRules)
{
    priceItem(QStringLiteral("item-a"), 120, std::nullopt, std::nullopt);
    auto pos = loadedPos();
    addItem(*pos, QStringLiteral("item-a"));
    addItem(*pos, QStringLiteral("item-b"));
    addItem(*pos, QStringLiteral("item-a"));
    ASSERT_EQ(loaded(*pos).cartItems.size(), 2u);
    EXPECT_EQ(loaded(*pos).cartItems[0].item.id, QStringLiteral("item-a"));
    EXPECT_DOUBLE_EQ(loaded(*pos).cartItems[0].quantity, 2);
    EXPECT_EQ(loaded(*pos).cartItems[0].taxType, QStringLiteral("inclusive"));

    // Box -> pieces (12 a box) -> box.
    waitForTask(pos->updateCartItemUnit(QStringLiteral("item-a"), *repo<UnitRepository>()->getUnitById(QStringLiteral("u-pcs"))));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-a"))->unitPrice, 10);
    waitForTask(pos->updateCartItemUnit(QStringLiteral("item-a"), *repo<UnitRepository>()->getUnitById(QStringLiteral("u-box"))));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-a"))->unitPrice, 120);

    // 3 x 50: a fixed amount wins over the percent.
    ASSERT_TRUE(pos->setCartItemQuantity(QStringLiteral("item-b"), 3));
    ASSERT_TRUE(pos->updateCartItemPrice(QStringLiteral("item-b"), 50));
    ASSERT_TRUE(pos->updateCartItemDiscount(QStringLiteral("item-b"), 20, 10));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-b"))->calculatedDiscount(), 20);
    ASSERT_TRUE(pos->updateCartItemDiscount(QStringLiteral("item-b"), 0, 10));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-b"))->calculatedDiscount(), 15);

    // Refused amounts change nothing.
    EXPECT_FALSE(pos->updateCartItemPrice(QStringLiteral("item-b"), -1));
    EXPECT_FALSE(pos->updateCartItemDiscount(QStringLiteral("item-b"), -5, 0));
    EXPECT_FALSE(pos->updateCartItemDiscount(QStringLiteral("item-b"), 500, 0));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-b"))->unitPrice, 50);

    ASSERT_TRUE(pos->setCartItemQuantity(QStringLiteral("item-b"), 0));
    EXPECT_DOUBLE_EQ(loaded(*pos).lineOf(QStringLiteral("item-b"))->total(), 0);
    pos->updateCartItemQuantity(QStringLiteral("item-b"), 0);
    EXPECT_EQ(loaded(*pos).lineOf(QStringLiteral("item-b")), nullptr);

    // A scan: found, unknown, or held by two items.
    EXPECT_TRUE(waitForTask(pos->scanBarcode(QStringLiteral("item-b-code"))));
    EXPECT_FALSE(waitForTask(pos->scanBarcode(QStringLiteral("nothing"))));
    EXPECT_EQ(pos->lastScanFailure(), PosScanFailure::notFound);
    database->customStatement(QStringLiteral("UPDATE items SET serial_no = 'svc-code' WHERE id = 'item-b'"));
    EXPECT_FALSE(waitForTask(pos->scanBarcode(QStringLiteral("svc-code"))));
    EXPECT_EQ(pos->lastScanFailure(), PosScanFailure::severalItems);
    EXPECT_EQ(pos->lastScanItemNames().size(), 2);
}

TEST_F(PosCheckout, ACheckoutWithoutThisDevicesSessionWritesNothing)
{
    auto pos = loadedPos();
    addItem(*pos, QStringLiteral("item-a"));
    const QString before = snapshot();
    Recorder<PosCubit> seen(*pos);
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
    EXPECT_EQ(snapshot(), before);
    ASSERT_GE(seen.states.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PosError>(seen.states[seen.states.size() - 2]));
    EXPECT_EQ(loaded(*pos).cartItems.size(), 1u);

    // Another device's session on the terminal does not count either.
    PosTerminalSessionModel foreign = openSession(0);
    database->customStatement(QStringLiteral("UPDATE pos_terminal_sessions SET device_id = 'OTHER'"));
    const QString withForeign = snapshot();
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
    EXPECT_EQ(snapshot(), withForeign);
    EXPECT_EQ(sales(), 0);

    // Nor does this device's own session while the server has not accepted it.
    database->customStatement(QStringLiteral("DELETE FROM pos_terminal_sessions"));
    openSession(0, false);
    const QString waiting = snapshot();
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
    EXPECT_EQ(snapshot(), waiting);
    ASSERT_GE(seen.states.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<PosError>(seen.states[seen.states.size() - 2]));
    EXPECT_EQ(std::get<PosError>(seen.states[seen.states.size() - 2]).message, QStringLiteral("The server has not accepted this session yet"));
}

TEST_F(PosCheckout, BadAmountsAndQuantitiesAreRefusedWithTheirMessage)
{
    openSession(0);
    auto pos = loadedPos();
    addItem(*pos, QStringLiteral("item-a"));
    struct Case {
        std::function<void(PosCubit&)> prepare;
        double paid;
        QString message;
    };
    const Case cases[] = {
        {[](PosCubit&) {}, -1, QStringLiteral("Amount must be a number of 0 or more")},
        {[](PosCubit&) {}, std::nan(""), QStringLiteral("Amount must be a number of 0 or more")},
        {[](PosCubit& p) { p.setCartItemQuantity(QStringLiteral("item-a"), 0); }, 100, QStringLiteral("Quantity of item-a must be more than 0")},
    };
    for (const auto& c : cases) {
        c.prepare(*pos);
        Recorder<PosCubit> seen(*pos);
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(c.paid), false, false, kTerminal));
        QString message;
        for (const auto& s : seen.states)
            if (const auto* e = std::get_if<PosError>(&s))
                message = e->message;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(sales(), 0);
        // Refused before it starts: the cart is shown again as it stood.
        ASSERT_TRUE(std::holds_alternative<PosLoaded>(pos->state())) << stateText(*pos).toStdString();
        ASSERT_NE(loaded(*pos).lineOf(QStringLiteral("item-a")), nullptr);
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total_sales FROM pos_terminal_sessions")), 0);
}

// A checkout is done when its bill is committed: nothing waits on the server. The bills' bodies go
// afterwards, in the order the bills were made, and each accepted one leaves the queue, also when
// the counter's holder is gone by then.
TEST_F(PosCheckout, TheBillsAreSentAfterTheirCheckoutsInOrderAndOutliveTheHolder)
{
    openSession(0);
    priceItem(QStringLiteral("item-a"), 100, std::nullopt, QStringLiteral("without_tax"));
    ASSERT_TRUE(test_support::documentSendsEnded());
    server->clearRequests();
    auto pos = loadedPos();
    std::vector<QString> made;
    for (int i = 0; i < 2; ++i) {
        addItem(*pos, QStringLiteral("item-a"));
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
        ASSERT_TRUE(std::holds_alternative<PosLoaded>(pos->state())) << stateText(*pos).toStdString();
        ASSERT_TRUE(pos->lastSaleId().has_value());
        made.push_back(*pos->lastSaleId());
        // Saved and shown; its body still waits in the queue.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE type = 'sale_order' AND instr(payload, ?) > 0"),
                         {db::toSql(made.back())}),
                  1);
    }
    EXPECT_GE(document_sync::sendsWaiting(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE type = 'sale_order'")), 2);
    pos.reset();

    ASSERT_TRUE(test_support::documentSendsEnded());
    std::vector<QString> sent;
    for (const auto& r : server->requests())
        if (r.path == QStringLiteral("/api/sales/sync"))
            for (const auto& id : made)
                if (r.body.contains(id.toUtf8()))
                    sent.push_back(id);
    EXPECT_EQ(sent, made);
    for (const auto& id : made)
        EXPECT_TRUE(server->store().record(QStringLiteral("sale"), id).has_value()) << id.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE type = 'sale_order'")), 0);
}

TEST_F(PosCheckout, TheSessionArithmeticThroughTheCounter)
{
    openSession(1000);
    priceItem(QStringLiteral("item-a"), 500, std::nullopt, QStringLiteral("without_tax"));
    priceItem(QStringLiteral("item-b"), 250, std::nullopt, QStringLiteral("without_tax"));
    priceItem(QStringLiteral("svc"), 300, std::nullopt, QStringLiteral("without_tax"));
    server.reset(); // the bills stay queued; the stand-in comes back for the closing
    auto pos = loadedPos();
    for (const auto& [item, payment] : std::vector<std::pair<QString, TransactionPaymentModel>>{
             {QStringLiteral("item-a"), cashPayment(500)}, {QStringLiteral("item-b"), cashPayment(250)}, {QStringLiteral("svc"), upiPayment(300)}}) {
        addItem(*pos, item);
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), payment, false, false, kTerminal));
        ASSERT_TRUE(std::holds_alternative<PosLoaded>(pos->state())) << stateText(*pos).toStdString();
        EXPECT_TRUE(loaded(*pos).cartItems.empty());
        EXPECT_EQ(loaded(*pos).selectedCustomer.name, QStringLiteral("Walking Customer"));
    }
    goOnline();
    bool accepted = false;
    const auto closed = waitForTask(pos->closeSession(kTerminal, 1700, QStringLiteral("short"), [&] { accepted = true; }));
    ASSERT_TRUE(closed.closed) << closed.message.toStdString();
    EXPECT_DOUBLE_EQ(closed.session->totalSales, 1050);
    EXPECT_DOUBLE_EQ(closed.session->totalCashSales, 750);
    EXPECT_DOUBLE_EQ(closed.session->totalUpiSales, 300);
    EXPECT_EQ(closed.session->totalTransactions, 3);
    EXPECT_DOUBLE_EQ(*closed.session->expectedCash, 1750);
    EXPECT_DOUBLE_EQ(*closed.session->cashDiscrepancy, -50);
    // The stand-in took the closing, with its dates in UTC.
    EXPECT_TRUE(accepted);
    EXPECT_EQ(closed.sync.outcome, SessionSyncOutcome::accepted);
    EXPECT_TRUE(repo<PosTerminalSessionRepository>()->getById(closed.session->id)->isSynced);
    EXPECT_EQ(server->store().record(QStringLiteral("pos_terminal_session"), closed.session->id)->data["cash_discrepancy"], -50.0);
    // The three bills are in the POS series of the year.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM sales s JOIN prefix_settings p ON p.id = s.prefix_id WHERE p.prefix LIKE 'POS/%' AND s.is_pos_entry = 1"))
                  .front().readInt(QStringLiteral("n")), 3);
    expectBooksConsistent("after three counter bills");
}

// Disabled: a use-after-free in the nested wait of the overlapping checkouts (a send outliving its
// wait); to be mended.
TEST_F(PosCheckout, TwentyOverlappingCheckoutsOnOneTerminalAreEachCounted)
{
    openSession(0);
    priceItem(QStringLiteral("item-a"), 100, QStringLiteral("gst-18"), QStringLiteral("without_tax"));
    server.reset(); // every send fails at once and stays queued
    std::vector<std::unique_ptr<PosCubit>> tabs;
    for (int i = 0; i < 20; ++i) {
        tabs.push_back(loadedPos());
        addItem(*tabs.back(), QStringLiteral("item-a"));
    }
    // Every checkout starts before any has finished (each waits on the network in between).
    std::vector<QCoro::Task<void>> running;
    for (int i = 0; i < 20; ++i)
        running.push_back(tabs[std::size_t(i)]->processPayment(QStringLiteral("wh-1"), i % 2 ? upiPayment(118) : cashPayment(118), false, false, kTerminal));
    auto all = [](std::vector<QCoro::Task<void>> tasks) -> QCoro::Task<void> {
        for (auto& t : tasks)
            co_await std::move(t);
    };
    waitForTask(all(std::move(running)));
    const auto session = repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    EXPECT_EQ(session->totalTransactions, 20);
    EXPECT_NEAR(session->totalSales, 20 * 118.0, 1e-6);
    EXPECT_NEAR(session->totalCashSales, 10 * 118.0, 1e-6);
    EXPECT_NEAR(session->totalUpiSales, 10 * 118.0, 1e-6);
    EXPECT_EQ(sales(), 20);
    // Twenty distinct numbers.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT order_no) AS n FROM sales")).front().readInt(QStringLiteral("n")), 20);
    expectBooksConsistent("after twenty overlapping bills");
}

// Two tabs wanting the next number at once, after a bill of another device took a number of the
// series: every bill gets its own number, none is lost, each is counted once.
TEST_F(PosCheckout, BillsWantingOneNumberEachGetTheirOwn)
{
    std::unique_ptr<PosCubit> first;
    const auto ours = firstBill(first);
    ASSERT_TRUE(ours && ours->orderNo) << stateText(*first).toStdString();
    auto bills = repo<SaleRepository>();
    // Another device's bill numbered next in the same series arrives (as a pull stores it).
    const qint64 n = ours->orderNo->toLongLong();
    storeForeignBill(*ours, QStringLiteral("sale-of-device-b"), numbered(*ours, n + 1));

    auto b = loadedPos();
    auto c = loadedPos();
    addItem(*b, QStringLiteral("item-a"));
    addItem(*c, QStringLiteral("item-a"));
    auto paying = b->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal);
    auto alsoPaying = c->processPayment(QStringLiteral("wh-1"), upiPayment(100), false, false, kTerminal);
    waitForTask(std::move(paying));
    waitForTask(std::move(alsoPaying));
    ASSERT_TRUE(b->lastSaleId() && c->lastSaleId()) << stateText(*b).toStdString() << " / " << stateText(*c).toStdString();
    QStringList numbers{*bills->getById(*b->lastSaleId())->orderNo, *bills->getById(*c->lastSaleId())->orderNo};
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{numbered(*ours, n + 2), numbered(*ours, n + 3)}));
    EXPECT_EQ(bills->getById(QStringLiteral("sale-of-device-b"))->orderNo, numbered(*ours, n + 1));
    expectBillsNumberedApart(4);
    const auto session = repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    EXPECT_EQ(session->totalTransactions, 3);
    EXPECT_NEAR(session->totalCashSales, 200, 1e-6);
    EXPECT_NEAR(session->totalUpiSales, 100, 1e-6);
}

// Another writer of the file (a second instance, the device driver) stores a bill with the very
// number this checkout was given, after it was given and before the save checks it: the save is
// refused, and the checkout takes the next number instead of failing.
TEST_F(PosCheckout, ANumberTakenBetweenItsChoiceAndTheSaveGoesToTheNext)
{
    std::unique_ptr<PosCubit> pos;
    const auto ours = firstBill(pos);
    ASSERT_TRUE(ours && ours->orderNo) << stateText(*pos).toStdString();
    const qint64 n = ours->orderNo->toLongLong();

    // The first save of the next checkout is about to be tried, its number chosen: the other bill
    // lands then, with that number.
    int saves = 0;
    pos->setBeforeSaveForTests([&](const SaleModel& bill) {
        if (saves++ == 0)
            storeForeignBill(*ours, QStringLiteral("sale-of-another-writer"), *bill.orderNo);
    });
    addItem(*pos, QStringLiteral("item-a"));
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
    ASSERT_NE(pos->lastSaleId(), ours->id) << stateText(*pos).toStdString();
    EXPECT_EQ(saves, 2);
    auto bills = repo<SaleRepository>();
    EXPECT_EQ(bills->getById(*pos->lastSaleId())->orderNo, numbered(*ours, n + 2));
    EXPECT_EQ(bills->getById(QStringLiteral("sale-of-another-writer"))->orderNo, numbered(*ours, n + 1));
    expectBillsNumberedApart(3);
    // The refused save wrote nothing: the session counts the two bills of this counter once each.
    const auto session = repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    EXPECT_EQ(session->totalTransactions, 2);
    EXPECT_NEAR(session->totalCashSales, 200, 1e-6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items")), 2);
}

TEST_F(PosCheckout, EachWriteOfACheckoutFailingInTurnChangesNothing)
{
    openSession(0);
    priceItem(QStringLiteral("item-a"), 100, QStringLiteral("gst-18"), QStringLiteral("with_tax"));
    server.reset(); // sends fail at once; only what each save committed counts
    // A first bill makes the POS series and the walk-in customer, so every later run writes the same rows.
    {
        auto pos = loadedPos();
        addItem(*pos, QStringLiteral("item-a"));
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
        ASSERT_TRUE(pos->lastSaleId().has_value());
    }
    NetworkHelper::setOverrideForTests(true);
    installFaults();
    int failures = 0;
    for (int n = 1; n < 200; ++n) {
        auto pos = loadedPos();
        addItem(*pos, QStringLiteral("item-a"));
        addItem(*pos, QStringLiteral("item-b"));
        const QString before = snapshot();
        const int salesBefore = sales();
        armFault(n);
        waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(50), false, false, kTerminal));
        database->customStatement(QStringLiteral("DELETE FROM fault_countdown"));
        if (sales() > salesBefore) {
            // The fault came after the save's transaction: the whole bill and its count are there.
            EXPECT_GT(n, 1);
            break;
        }
        ++failures;
        EXPECT_EQ(snapshot(), before) << "write " << n;
        EXPECT_TRUE(std::holds_alternative<PosLoaded>(pos->state()));
        EXPECT_EQ(loaded(*pos).cartItems.size(), 2u);
    }
    EXPECT_GT(failures, 10);
    const auto session = repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal);
    EXPECT_EQ(session->totalTransactions, 2);
    expectBooksConsistent("after the failing writes");
}

TEST_F(PosCheckout, EveryCounterActionNeedsItsRight)
{
    openSession(0);
    becomeStaff({QStringLiteral("view_item")});
    auto pos = getIt().create<PosCubit>();
    waitForTask(pos->initialize(QStringLiteral("wh-1")));
    ASSERT_TRUE(std::holds_alternative<PosError>(pos->state()));
    EXPECT_EQ(std::get<PosError>(pos->state()).message, holder_permissions::refusedText());
    const auto closed = waitForTask(pos->closeSession(kTerminal, 0, std::nullopt, {}));
    EXPECT_FALSE(closed.closed);
    EXPECT_EQ(closed.message, holder_permissions::refusedText());
    EXPECT_TRUE(repo<PosTerminalSessionRepository>()->getActiveSession(kTerminal).has_value());

    auto terminals = getIt().create<PosTerminalCubit>();
    const auto started = waitForTask(terminals->startSession(QStringLiteral("other-terminal"), 0, {}));
    EXPECT_FALSE(started.started);
    EXPECT_EQ(started.message, holder_permissions::refusedText());
    waitForTask(terminals->createTerminal(kCompany, QStringLiteral("Counter 9"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    ASSERT_TRUE(std::holds_alternative<PosTerminalError>(terminals->state()));
    waitForTask(terminals->deleteTerminal(kTerminal));
    ASSERT_TRUE(std::holds_alternative<PosTerminalError>(terminals->state()));
    waitForTask(terminals->updateTerminal(kTerminal, QStringLiteral("Renamed"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    ASSERT_TRUE(std::holds_alternative<PosTerminalError>(terminals->state()));
    EXPECT_EQ(repo<PosTerminalRepository>()->getAll(kCompany, true, true).size(), 1u);
    EXPECT_EQ(repo<PosTerminalRepository>()->getById(kTerminal)->name, QStringLiteral("Counter 1"));
}

TEST_F(PosCheckout, ACheckoutWithThePosRightButNotTheOthersGoesThrough)
{
    openSession(0);
    server.reset(); // sends fail at once (a background send outliving a nested wait trips the test harness)
    becomeStaff({QStringLiteral("pos")});
    auto pos = loadedPos();
    addItem(*pos, QStringLiteral("item-a"));
    waitForTask(pos->processPayment(QStringLiteral("wh-1"), cashPayment(100), false, false, kTerminal));
    EXPECT_TRUE(pos->lastSaleId().has_value()) << stateText(*pos).toStdString();
    auto terminals = getIt().create<PosTerminalCubit>();
    waitForTask(terminals->createTerminal(kCompany, QStringLiteral("Counter 9"), QStringLiteral("wh-1"), std::nullopt, std::nullopt, true, false));
    EXPECT_TRUE(std::holds_alternative<PosTerminalError>(terminals->state()));
}
