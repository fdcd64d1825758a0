/*
 * Saves, converts, edits and deletes sale and purchase documents through their cubits, then reads
 * the stored rows, balances and queue to see what each step left behind. One group of tests covers
 * bill numbers: how the next one is found, held and given back. Another follows orders,
 * quotations, customers and batches through a save and its undoing. The list tests let one holder
 * write while another shows a page, so the change arrives through the event loop. Those tests
 * therefore pump the loop and wait for a state, with fixed pauses where they must show that
 * nothing more follows.
 */
#include "document_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_repository.h"
#include "db/tables/account_transactions_table.h"
#include "composition/transaction_sync_types.h"
#include "support/statement_plans.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Processes events for at least `ms`. A plain sleep would hold up the timers and queued work the
// lists depend on.
void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Pumps the loop into the next second of the clock.
void nextSecond()
{
    // Waits for the clock's second to turn and not for a full second, so it may return almost at
    // once.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Pumps the loop until `done` holds (15 s at most); true when it does.
bool waitUntil(const std::function<bool()>& done)
{
    // The condition is asked before the first pump, so one that already holds returns without
    // processing any event.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met during the last pump still counts.
    return done();
}

// A read of a page of the list of `table`: the one statement on it that joins the prefix settings
// in and limits its rows (the activity log looks a prefix's name up by itself).
bool isListPageRead(const QString& sql, const QString& table)
{
    // All four pieces must be present. The names are matched with their quotes, as they stand in
    // the statement's text, and a count of the same table without LIMIT does not match.
    return sql.startsWith(QLatin1String("SELECT")) && sql.contains(QStringLiteral("FROM \"%1\"").arg(table))
        && sql.contains(QLatin1String("JOIN \"prefix_settings\"")) && sql.contains(QLatin1String("LIMIT"));
}

} // namespace

// Adds short ways to store a document. A save that fails is reported by a non-fatal check, so the
// test goes on with whatever id the cubit last held, or an empty one.
class DocumentRules : public DocumentTest {
protected:
    QString createSale(SaleCubit& cubit, qint64 type, const QString& number, double total = 500,
                       std::optional<QString> source = std::nullopt, std::vector<TransactionPaymentModel> payments = {})
    {
        // The total is spread over five pieces: the default 500 gives 5 at 100 each, which matters
        // where stock is checked.
        SaleModel header = saleHeader(type, total, number);
        // The order or quotation this document is made from; none for a document entered by
        // itself.
        header.saleOrderId = source;
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 5, total / 5)}, Json::array(), std::move(payments), header,
                                          std::vector<AdditionalChargeModel>{}));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
        return cubit.lastSavedId().value_or(QString());
    }

    // A purchase bill of one line through the fixture's purchase holder; its id.
    QString createPurchaseBill(const QString& number)
    {
        // 2 at 50 makes the 100 of the header.
        waitForTask(purchases().createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 2, 50)}, Json::array(), {},
                                                    purchaseHeader(2, 100, number)));
        EXPECT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases().state())) << failureOfPurchase(purchases()).toStdString();
        return purchases().lastSavedId().value_or(QString());
    }

    // Numbering asks for the current year, so a test that generates numbers without giving a year
    // calls this first.
    void addCurrentYear()
    {
        FinancialYearModel year{.id = kYear, .year = QStringLiteral("2026-27"), .isCurrentYear = true,
                                .createdAt = QDateTime::currentDateTimeUtc()};
        repo<FinancialYearRepository>()->insert(year);
    }
};

TEST_F(DocumentRules, AStoredBillNumberIsRefusedAtSaveAndNothingIsWritten)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    createSale(cubit, 2, QStringLiteral("007"));
    // Counted after the first save, so it includes that save's own rows; the refused save must add
    // none.
    const int queued = queueRows();
    waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 10)}, Json::array(), {}, saleHeader(2, 10, QStringLiteral("007"))));
    ASSERT_TRUE(std::holds_alternative<SaleFailure>(cubit.state()));
    // The message must name the number that is taken, so the user can see which one to change.
    EXPECT_TRUE(failureOf(cubit).contains(QStringLiteral("007")));
    EXPECT_EQ(queueRows(), queued);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    // The same number in another series (a return) is free.
    createSale(cubit, 3, QStringLiteral("007"));
    expectBooksConsistent("after both");
}

// Two calls without a save between them stand for two open forms. Each call holds the number it
// returns until it is released.
TEST_F(DocumentRules, TwoOpenFormsNeverShareANumberAndAReleasedNumberComesBack)
{
    addCurrentYear();
    auto generator = repo<OrderNumberGenerator>();
    // No prefix and type 2, so every call draws from the same series.
    auto next = [&] { return *waitForTask(generator->generateOrderNumber(std::nullopt, 2, QStringLiteral("sale"))).at(QStringLiteral("orderNo")); };
    EXPECT_EQ(next(), QStringLiteral("001"));
    EXPECT_EQ(next(), QStringLiteral("002"));
    // The release must name the same series as the call that held the number: kind, type, year and
    // prefix. The year is kYear because the generator chose the current one.
    OrderNumberGenerator::releaseReservation(QStringLiteral("sale"), 2, kYear, std::nullopt, QStringLiteral("001"));
    // 001 comes back although 002 is still held, so a released number is used before the series
    // goes on.
    EXPECT_EQ(next(), QStringLiteral("001"));

    // With stored numbers (001, INV-014, 7) the series goes on from the largest, still reserving.
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    createSale(cubit, 2, QStringLiteral("INV-014"));
    createSale(cubit, 2, QStringLiteral("7"));
    // The numeric parts stored are 14 and 7. The largest gives 15, padded to three digits,
    // although INV-014 was stored before 7.
    EXPECT_EQ(next(), QStringLiteral("015"));
    EXPECT_EQ(next(), QStringLiteral("016"));
    // NONE asks for no prefix at all: the answer carries no prefix id but still names the year.
    const auto none = waitForTask(generator->generateOrderNumber(QStringLiteral("NONE"), 2, QStringLiteral("sale")));
    EXPECT_FALSE(none.at(QStringLiteral("prefixId")).has_value());
    EXPECT_EQ(*none.at(QStringLiteral("financialYearId")), kYear);

    // The digits are joined across the slash: 2024 and 15 read as 202415, not as 2024.
    EXPECT_EQ(OrderNumberGenerator::extractNumericPart(QStringLiteral("2024/15")), 202415);
    // Padding fills up to three digits and leaves longer numbers whole.
    EXPECT_EQ(OrderNumberGenerator::numberText(1000), QStringLiteral("1000"));
    // Twenty nines do not fit a 64-bit integer, and such a number reads as 0 and not as a wrapped
    // value.
    EXPECT_EQ(OrderNumberGenerator::extractNumericPart(QStringLiteral("99999999999999999999")), 0);
}

// Gives a held number back while the process exits, after main has returned, as a form whose
// holder is kept by an object destroyed with the statics does. Made before main, so before the
// reservations are first used, and so destroyed after them were they statics of their own.
struct GivenBackAtExit {
    // The object exists in every run of the program, also when its test is filtered out, so the
    // destructor acts only once the test has armed it.
    bool armed = false;
    // A copy of its own, since the test's fixture is gone by the time the destructor runs.
    QString yearId;
    ~GivenBackAtExit()
    {
        if (armed)
            OrderNumberGenerator::releaseReservation(QStringLiteral("sale"), 2, yearId, std::nullopt, QStringLiteral("001"));
    }
};
GivenBackAtExit g_givenBackAtExit;

// The expectation covers the first half only. The real check is the release at exit: trouble there
// shows as the process ending badly, not as a failed expectation in this test.
TEST_F(DocumentRules, ANumberGivenBackDuringTheProgramsExitFindsTheReservations)
{
    addCurrentYear();
    auto generator = repo<OrderNumberGenerator>();
    EXPECT_EQ(*waitForTask(generator->generateOrderNumber(std::nullopt, 2, QStringLiteral("sale"))).at(QStringLiteral("orderNo")),
              QStringLiteral("001"));
    // The number stays held until the exit gives it back (the sanitizer stops the exit otherwise).
    g_givenBackAtExit.yearId = kYear;
    g_givenBackAtExit.armed = true;
}

// Each case stores its numbers as bills and asks for the next one. The answer is the largest
// numeric part plus one, padded to three digits.
TEST_F(DocumentRules, TheNextNumberFollowsTheLargestNumericPartOfAllTheSeriesNumbers)
{
    addCurrentYear();
    struct Case {
        const char* name;
        QStringList numbers;
        const char* next;
    };
    // The first case reads as 9, 99, 100 and 101, so the next is 102; compared as text, 99 would
    // win. In the third, 2024/15 reads as 202415 and A1B2 as 12, so 9999 is not the largest. In
    // the script case the foreign digits add nothing, and 5 leads to 006.
    const std::vector<Case> cases = {
        {"more digits beat a larger first digit", {QStringLiteral("009"), QStringLiteral("99"), QStringLiteral("100"), QStringLiteral("0101")}, "102"},
        {"leading zeros do not count", {QStringLiteral("0000000000000000000000000042"), QStringLiteral("41")}, "043"},
        {"letters and other characters keep only the digits",
         {QStringLiteral("INV-7"), QStringLiteral("2024/15"), QStringLiteral("9999"), QStringLiteral("A1B2")}, "202416"},
        {"a number too large to read counts as none", {QStringLiteral("99999999999999999999"), QStringLiteral("12")}, "013"},
        {"the largest of 19 digits", {QStringLiteral("1000000000000000000"), QStringLiteral("999999999999999999")}, "1000000000000000001"},
        {"digits of another script are not digits", {QStringLiteral("\u0967\u0968"), QStringLiteral("5")}, "006"},
        {"only zeros", {QStringLiteral("000")}, "001"},
    };
    auto generator = repo<OrderNumberGenerator>();
    // The bills are inserted directly, so unusual numbers are stored as they are and no stock,
    // ledger or duplicate check comes into it.
    auto sales = repo<SaleRepository>();
    // Runs on across all the cases and the deleted bills below, because they share one table and
    // need distinct ids.
    int n = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // Each case its own series (prefix); the numbers stored as bills of it.
        const QString prefix = QStringLiteral("series-%1").arg(c);
        for (const QString& number : cases[c].numbers) {
            SaleModel bill = saleHeader(2, 100, number);
            bill.id = QStringLiteral("bill-%1").arg(++n);
            bill.prefixId = prefix;
            // Must be the current year: the generator looks at the stored numbers of that year and
            // would otherwise start at 001.
            bill.financialYearId = kYear;
            sales->insert(bill);
        }
        const auto next = waitForTask(generator->generateOrderNumber(prefix, 2, QStringLiteral("sale")));
        EXPECT_EQ(*next.at(QStringLiteral("orderNo")), QString::fromLatin1(cases[c].next)) << cases[c].name;
    }
    // Deleted bills count for nothing, plain numbers or others; the counter's own call reads the
    // series of the year it is given.
    const QString prefix = QStringLiteral("series-deleted");
    // One live 5 and two deleted bills. Were the deleted ones counted, the next number would be
    // 501 or 901 and not 006.
    for (const auto& [number, deleted] : {std::pair{QStringLiteral("5"), false}, std::pair{QStringLiteral("500"), true},
                                          std::pair{QStringLiteral("X-900"), true}}) {
        SaleModel bill = saleHeader(2, 100, number);
        bill.id = QStringLiteral("bill-%1").arg(++n);
        bill.prefixId = prefix;
        bill.financialYearId = kYear;
        if (deleted)
            bill.deletedAt = QDateTime::currentDateTimeUtc();
        sales->insert(bill);
    }
    EXPECT_EQ(generator->nextSaleNumber(kYear, prefix, 2), QStringLiteral("006"));
    EXPECT_EQ(generator->nextSaleNumber(kYear, prefix, 2), QStringLiteral("007")); // the first is held
    // That year has no bills and no held numbers, so its series begins at 001 even though the
    // prefix and type are the same.
    EXPECT_EQ(generator->nextSaleNumber(QStringLiteral("another-year"), prefix, 2), QStringLiteral("001"));
}

// addCurrentYear() is left out on purpose: without a stored year there is none to number in.
TEST_F(DocumentRules, NoCurrentFinancialYearIsReported)
{
    auto generator = repo<OrderNumberGenerator>();
    try {
        // The task's failure comes out of the wait as an exception, so the line after it is
        // reached only when the call wrongly succeeded.
        waitForTask(generator->generateOrderNumber(std::nullopt, 2, QStringLiteral("sale")));
        ADD_FAILURE() << "expected a failure";
    } catch (const std::exception& e) {
        // Compares the characters; an ordinary equality check on two C strings would compare their
        // addresses.
        EXPECT_STREQ(e.what(), "No active financial year found");
    }
}

// Type 1 is an order and type 2 a bill. The advance is followed through both, as it must be in the
// account exactly once at every step.
TEST_F(DocumentRules, ConvertingAnOrderMarksItAndDeletingTheBillGivesItBack)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    const QString order = createSale(cubit, 1, QStringLiteral("SO-1"), 500, std::nullopt, {pay(1, 100, QStringLiteral("acc-cash"))});
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 100);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 0);  // orders move no stock
    // The same 100 is passed again with the bill. Had the order's advance stayed as well, the
    // account would show 200.
    const QString bill = createSale(cubit, 2, QStringLiteral("INV-1"), 500, order, {pay(1, 100, QStringLiteral("acc-cash"))});
    EXPECT_EQ(repo<SaleRepository>()->getById(order)->status, DocumentStatus::completed);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 100); // the advance moved to the bill
    // The stock starts at 0 and the bill sells 5, so it goes below zero; the sale is not refused
    // for that.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), -5);
    expectBooksConsistent("after conversion");
    ASSERT_TRUE(waitForTask(cubit.deleteSaleOrder(bill)).has_value());
    // Deleting the bill undoes the conversion: the order goes from completed back to active and
    // can be billed again.
    EXPECT_EQ(repo<SaleRepository>()->getById(order)->status, DocumentStatus::active);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 100); // the order's advance is back
    // -5 + 5 = 0, so the pieces return once.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 0);
    expectBooksConsistent("after deleting the bill");
}

// Type 4 is the quotation. It is saved with a charge, edited, billed, and then loses its bill
// again.
TEST_F(DocumentRules, AQuotationKeepsItsChargesOnEditAndWritesNoLedger)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    AdditionalChargeModel c;
    c.id = QStringLiteral("ch-1");
    c.name = QStringLiteral("Packing");
    c.amount = 40;
    // A line of 100 and a charge of 40 make the 140 of the header.
    waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {}, saleHeader(4, 140, QStringLiteral("Q-1")),
                                      std::vector<AdditionalChargeModel>{c}));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const QString id = *cubit.lastSavedId();
    EXPECT_FALSE(repo<TransactionRepository>()->getBySaleId(id).has_value());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_transaction")), 0);
    // The same charge, with the same id, goes in at a new amount.
    c.amount = 60;
    SaleModel header = *repo<SaleRepository>()->getById(id);
    waitForTask(cubit.updateSale(header, repo<SaleItemRepository>()->getBySaleId(id), {}, Json::array(), {c}));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const auto charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(id);
    // One row and not two: the edit must replace the stored charge, not add a second one beside
    // it.
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_DOUBLE_EQ(charges[0].amount, 60);
    const QString bill = createSale(cubit, 2, QStringLiteral("INV-9"), 100, id);
    // A billed quotation becomes converted, where a billed order becomes completed.
    EXPECT_EQ(repo<SaleRepository>()->getById(id)->status, DocumentStatus::converted);
    ASSERT_TRUE(waitForTask(cubit.deleteSaleOrder(bill)).has_value());
    // The way back differs as well: a quotation returns to accepted, while an order returns to
    // active.
    EXPECT_EQ(repo<SaleRepository>()->getById(id)->status, DocumentStatus::accepted);
    expectBooksConsistent("after the quotation's bill is gone");
}

TEST_F(DocumentRules, RefusedLinksAndShortBatchesFailTheSaveWithTheirMessage)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    // Every case fails for a reason of its own and must be refused whole. For instance, 250 is
    // more than the 200 left on pay-in-2, and 5 pieces are more than the 3 in batch-2.
    struct Case {
        const char* name;
        Json links;
        BatchSelections picks;
        qint64 type;
        const char* message;
    } cases[] = {
        {"link above the payment's balance", links({{"pay-in-2", 250}}), {}, 2, "more than"},
        {"link to an unknown payment", links({{"nope", 10}}), {}, 2, "no longer exists"},
        {"link id that is not text", Json::array({Json{{"transactionId", 5}, {"amount", 1}}}), {}, 2, "must be text"},
        {"bill picking more than the batch holds", Json::array(), {{QStringLiteral("l1"), {pick(QStringLiteral("batch-2"), 5)}}}, 2,
         "Item \"item-a\" — batch \"BATCH-2\" has only 3 available, but 5 is entered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is given the id l1 because the picks are keyed by line id; a pick under another
        // key would not belong to this line.
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 5, 20, QStringLiteral("u-box"), QStringLiteral("l1"))}, c.links, {},
                                          saleHeader(c.type, 100, QStringLiteral("X-1")), std::vector<AdditionalChargeModel>{}, c.picks));
        ASSERT_TRUE(std::holds_alternative<SaleFailure>(cubit.state()));
        // The expected text is read as UTF-8, since the batch message contains a dash outside
        // ASCII.
        EXPECT_TRUE(failureOf(cubit).contains(QString::fromUtf8(c.message))) << failureOf(cubit).toStdString();
        // Checked after each case. All of them use X-1, which stays free only because none of the
        // saves was stored.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
        EXPECT_EQ(queueRows(), 0);
    }
    // After all the refusals the batch still holds its 3 and the payment its 200, so no case took
    // anything before it failed.
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 3);
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QStringLiteral("pay-in-2"))->balanceAmount, 200);
}

TEST_F(DocumentRules, AChangedCustomerMovesBothBalancesOnce)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    const QString id = createSale(cubit, 2, QStringLiteral("INV-1"), 700);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-1")), 700);
    SaleModel header = *repo<SaleRepository>()->getById(id);
    header.customerId = QStringLiteral("cust-2");
    // The total changes in the same save as the customer, so mixing up old and new figures cannot
    // go unseen.
    header.totalAmount = header.totalAmountWithTax = 800;
    waitForTask(cubit.updateSale(header, repo<SaleItemRepository>()->getBySaleId(id), {}, Json::array(), {}));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    // The old customer is relieved of the old total, 700 - 700 = 0. Taking off the new 800 would
    // leave -100.
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-1")), 0);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-2")), 800);
    expectBooksConsistent("after the customer changed");
}

TEST_F(DocumentRules, TheShownListTakesANewBillOnceAndDropsADeletedOne)
{
    // Two holders over the same stores. `list` is not told of the writer's saves; it learns of
    // them through its live query.
    SaleCubit writer(documentHolderStoresOf(getIt()));
    const QString first = createSale(writer, 2, QStringLiteral("INV-1"));
    SaleCubit list(documentHolderStoresOf(getIt()));
    waitForTask(list.loadPaginatedSales(0, 15, std::nullopt, std::nullopt, DocumentType::bill, false));
    ASSERT_TRUE(std::holds_alternative<SaleListLoaded>(list.state()));
    EXPECT_EQ(std::get<SaleListLoaded>(list.state()).rows.size(), 1u);
    pumpFor(400); // the first emission of the live query is merged
    // Counting begins after the pause above, so changes from the load itself are not included.
    int published = 0;
    QObject::connect(&list, &CubitBase::changed, [&] { ++published; });
    const QString second = createSale(writer, 2, QStringLiteral("INV-2"));
    // The debounced live query brings the new bill; then one more debounce passes for any
    // second publication of the same save.
    QElapsedTimer clock;
    clock.start();
    // The kind of state is tested before its rows are read, because std::get throws when another
    // state is held.
    while (!(std::holds_alternative<SaleListLoaded>(list.state()) && std::get<SaleListLoaded>(list.state()).rows.size() == 2u)
           && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    pumpFor(450);
    ASSERT_TRUE(std::holds_alternative<SaleListLoaded>(list.state()));
    // Refers into the cubit's own state, so the checks that need it are done before the delete
    // below changes that state.
    const auto& shown = std::get<SaleListLoaded>(list.state());
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows.front().sale.id, second);
    EXPECT_EQ(shown.totalCount, 2);
    EXPECT_EQ(published, 1); // one merge for the whole save
    // This time the list holder deletes the bill itself, so the row and the count must be right as
    // soon as the task ends, with no pause.
    ASSERT_TRUE(waitForTask(list.deleteSaleOrder(first)).has_value());
    ASSERT_TRUE(std::holds_alternative<SaleListLoaded>(list.state()));
    EXPECT_EQ(std::get<SaleListLoaded>(list.state()).rows.size(), 1u);
    EXPECT_EQ(std::get<SaleListLoaded>(list.state()).totalCount, 1);
    list.close();
}

// A page on screen (the desktop lists) and a bill deleted by another holder: the page drops it
// once the pause after the change ends, read once then; the deletion's own turn reads no list.
TEST_F(DocumentRules, AShownPageDropsABillDeletedElsewhereReadingItOnce)
{
    struct Side {
        const char* name;
        // Table whose page reads are counted by isListPageRead.
        const char* table;
        std::function<QString(const QString& number)> create;
        std::function<bool(const QString& id)> remove;
        std::function<void()> load;
        // Returns the ids as a copy, so they stay valid when the page is replaced.
        std::function<std::optional<std::vector<QString>>()> shown; // the ids on the page, none while no page is shown
    };
    SaleCubit saleWriter(documentHolderStoresOf(getIt()));
    SaleCubit saleList(documentHolderStoresOf(getIt()));
    PurchaseCubit purchaseList(documentHolderStoresOf(getIt()));
    // Makes the lists read their page anew on a change instead of merging rows into it, which is
    // what the single read below is about.
    saleList.setReplaceShownPageOnChange(true);
    purchaseList.setReplaceShownPageOnChange(true);
    // The functions refer to the holders above, which is why the holders are declared first and
    // outlive this table. Purchases are written by the fixture's own holder and shown by another.
    const std::vector<Side> sides{
        {"sale", "sales", [&](const QString& number) { return createSale(saleWriter, 2, number); },
         [&](const QString& id) { return waitForTask(saleWriter.deleteSaleOrder(id)).has_value(); },
         [&] { waitForTask(saleList.loadPaginatedSales(0, 15, std::nullopt, std::nullopt, DocumentType::bill, false)); },
         [&]() -> std::optional<std::vector<QString>> {
             // Null while the holder is in another state, such as loading, which the caller sees
             // as no page.
             const auto* page = std::get_if<SaleListLoaded>(&saleList.state());
             if (!page)
                 return std::nullopt;
             std::vector<QString> ids;
             for (const auto& r : page->rows)
                 ids.push_back(r.sale.id.value_or(QString()));
             return ids;
         }},
        {"purchase", "purchases",
         [&](const QString& number) { return createPurchaseBill(number); },
         [&](const QString& id) { return waitForTask(purchases().deletePurchaseOrder(id)).has_value(); },
         [&] { waitForTask(purchaseList.loadPaginatedPurchases(0, 15, std::nullopt, DocumentType::bill, false)); },
         [&]() -> std::optional<std::vector<QString>> {
             const auto* page = std::get_if<PurchaseSide::States::ListLoaded>(&purchaseList.state());
             if (!page)
                 return std::nullopt;
             std::vector<QString> ids;
             for (const auto& r : page->rows)
                 ids.push_back(r.purchase.id.value_or(QString()));
             return ids;
         }},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        const QString first = side.create(QStringLiteral("B-1"));
        const QString second = side.create(QStringLiteral("B-2"));
        side.load();
        ASSERT_TRUE(side.shown());
        ASSERT_EQ(side.shown()->size(), 2u);
        // Lets any read that follows the load pass now, so it is not counted with the reads of the
        // deletion.
        pumpFor(400); // a pause passes after the load
        // Collects the statements accepted by the filter while the action runs. The wait and the
        // pause belong inside the action, or a late second read would go uncounted.
        const auto reads = test_support::statementsRunBy(*database, [&](const QString& sql) { return isListPageRead(sql, QString::fromLatin1(side.table)); }, [&] {
            ASSERT_TRUE(side.remove(first));
            // The page disappears for a moment if the holder passes through another state, so the
            // check for a page comes before its size is read.
            ASSERT_TRUE(waitUntil([&] { return side.shown() && side.shown()->size() == 1u; }));
            pumpFor(450); // no second read follows
        });
        // Checked again out here, because an ASSERT inside the lambda above leaves only the lambda
        // and not the test.
        ASSERT_TRUE(side.shown());
        EXPECT_EQ(*side.shown(), std::vector<QString>{second});
        // Two would mean that the page was read twice for one deletion; none would mean that the
        // row left without a read.
        EXPECT_EQ(reads.size(), 1u);
    }
    saleList.close();
    purchaseList.close();
}

// A list that merges the newest rows (the phone lists): a bill deleted by another holder leaves
// it once the pause after the change ends, from the first page or from below it, and a live bill
// that only slid below the newest rows stays.
TEST_F(DocumentRules, AMergedListDropsABillDeletedElsewhereAndKeepsOneThatSlidDown)
{
    struct Side {
        const char* name;
        std::function<QString(const QString& number)> create;
        std::function<bool(const QString& id)> remove;
        // The page size of 2 is what makes a third bill push the oldest one out of the newest
        // rows.
        std::function<void()> load; // the newest page of two
        std::function<std::optional<std::pair<std::vector<QString>, qint64>>()> shown; // the ids and the count
    };
    SaleCubit saleWriter(documentHolderStoresOf(getIt()));
    SaleCubit saleList(documentHolderStoresOf(getIt()));
    PurchaseCubit purchaseList(documentHolderStoresOf(getIt()));
    // Sale and purchase rows hold their document under different names, so the caller passes the
    // way to its id.
    const auto idsOf = [](const auto& rows, auto id) {
        std::vector<QString> ids;
        for (const auto& r : rows)
            ids.push_back(id(r).value_or(QString()));
        return ids;
    };
    const std::vector<Side> sides{
        {"sale", [&](const QString& number) { return createSale(saleWriter, 2, number); },
         [&](const QString& id) { return waitForTask(saleWriter.deleteSaleOrder(id)).has_value(); },
         [&] { waitForTask(saleList.loadPaginatedSales(0, 2, std::nullopt, std::nullopt, DocumentType::bill, false)); },
         [&]() -> std::optional<std::pair<std::vector<QString>, qint64>> {
             const auto* page = std::get_if<SaleListLoaded>(&saleList.state());
             if (!page)
                 return std::nullopt;
             // The ids are the rows held by the list and the count is its reported total; both
             // must move with each change.
             return std::pair{idsOf(page->rows, [](const auto& r) { return r.sale.id; }), page->totalCount};
         }},
        {"purchase",
         [&](const QString& number) { return createPurchaseBill(number); },
         [&](const QString& id) { return waitForTask(purchases().deletePurchaseOrder(id)).has_value(); },
         [&] { waitForTask(purchaseList.loadPaginatedPurchases(0, 2, std::nullopt, DocumentType::bill, false)); },
         [&]() -> std::optional<std::pair<std::vector<QString>, qint64>> {
             const auto* page = std::get_if<PurchaseSide::States::ListLoaded>(&purchaseList.state());
             if (!page)
                 return std::nullopt;
             return std::pair{idsOf(page->rows, [](const auto& r) { return r.purchase.id; }), page->totalCount};
         }},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        const QString first = side.create(QStringLiteral("M-1"));
        nextSecond(); // the list's order keys are whole seconds: each bill is newer than the last
        const QString second = side.create(QStringLiteral("M-2"));
        side.load();
        ASSERT_TRUE(side.shown());
        // Newest first, which the second's wait between the two saves makes certain.
        ASSERT_EQ(side.shown()->first, (std::vector<QString>{second, first}));
        pumpFor(400); // a pause passes after the load
        // The third bill must fall in a later second than the second one, or their order would be
        // left to chance.
        nextSecond();
        // A third bill pushes the first below the newest two: it stays, as it still is.
        const QString third = side.create(QStringLiteral("M-3"));
        ASSERT_TRUE(waitUntil([&] { return side.shown() && side.shown()->first.size() == 3u; }));
        // The third bill has arrived; this pause gives a later update the time to wrongly drop the
        // first bill.
        pumpFor(450);
        EXPECT_EQ(side.shown()->first, (std::vector<QString>{third, second, first}));
        // The list holds three rows although a page is two, and the count agrees with the rows.
        EXPECT_EQ(side.shown()->second, 3);
        // The one below the newest two, deleted by another holder, leaves the list too.
        ASSERT_TRUE(side.remove(first));
        // The newest two rows are the same before and after this deletion, so looking at them
        // alone would not reveal it.
        ASSERT_TRUE(waitUntil([&] { return side.shown() && side.shown()->first.size() == 2u; }));
        pumpFor(450);
        EXPECT_EQ(side.shown()->first, (std::vector<QString>{third, second}));
        EXPECT_EQ(side.shown()->second, 2);
        // The newest, deleted by another holder, leaves the list; the rest stay.
        ASSERT_TRUE(side.remove(third));
        // After this deletion one live bill is left, fewer than a page.
        ASSERT_TRUE(waitUntil([&] { return side.shown() && side.shown()->first.size() == 1u; }));
        pumpFor(450);
        EXPECT_EQ(side.shown()->first, std::vector<QString>{second});
        EXPECT_EQ(side.shown()->second, 1);
    }
    saleList.close();
    purchaseList.close();
}

// The stored entry belongs to an account that has no row here. Preparing the queued body must get
// past that and still correct the entry's type.
TEST_F(DocumentRules, AQueuedBodyWhoseEntryNamesAnUnknownAccountIsStillPrepared)
{
    // The account id is made up for this test, and the entry gets a fixed id so that the body
    // below can point to it.
    auto row = AccountTransactionsCompanion::insert(QStringLiteral("acc-elsewhere"), QDateTime::currentDateTimeUtc(), 0, 75, kUser);
    row.id = QStringLiteral("entry-x");
    database->insert(database->accountTransactions(), row);
    const Json body{{"id", "s-1"}, {"type", 2}, {"account_transactions", Json::array({Json{{"id", "entry-x"}, {"type", 0}}})}};
    // Declared outside the check, so the result is still in reach after the macro's own block
    // ends.
    Json prepared;
    EXPECT_NO_THROW(prepared = fixAccountTransactionTypes(QStringLiteral("sale_order"), body));
    // The entry went in with type 0 and must come out with 1, so the body was really prepared and
    // not just passed through.
    EXPECT_EQ(prepared["account_transactions"][0]["type"], 1);
}

// A purchase bill brings batches in: a batch new to the file is written once with what its rows
// bring (two rows of it add up), a stored batch is moved by its row, and deleting the bill takes
// both back.
TEST_F(DocumentRules, APurchaseBillWritesTheBatchesItBringsInAndMovesTheStoredOnes)
{
    PurchaseCubit cubit(documentHolderStoresOf(getIt()));
    // The line ids are fixed here because the picks are keyed by them.
    const QString first = QStringLiteral("line-1");
    const QString second = QStringLiteral("line-2");
    // batch-new is picked twice, 3 + 2 = 5, and batch-1 once with 4. Each line's picks add up to
    // its quantity: 3 for the first, 2 + 4 = 6 for the second.
    const BatchSelections picks{{first, {pick(QStringLiteral("batch-new"), 3, QStringLiteral("NEW-1"))}},
                                {second, {pick(QStringLiteral("batch-new"), 2, QStringLiteral("NEW-1")), pick(QStringLiteral("batch-1"), 4)}}};
    waitForTask(cubit.createPurchaseOrder({}, picks,
                                          {purchaseLine(QStringLiteral("item-a"), 3, 100, QStringLiteral("u-box"), first),
                                           purchaseLine(QStringLiteral("item-a"), 6, 100, QStringLiteral("u-box"), second)},
                                          Json::array(), {}, purchaseHeader(2, 900, QStringLiteral("P-1"))));
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(cubit.state())) << failureOfPurchase(cubit).toStdString();
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-new")), 5);
    // The stored batch held 50 and receives the 4 of the second line.
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 54);
    const auto fresh = repo<BatchRepository>()->getById(QStringLiteral("batch-new"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->batchNumber, QStringLiteral("NEW-1"));
    // The picks give an id, a quantity and a number; the company and warehouse have to be filled
    // in by the save.
    EXPECT_EQ(fresh->companyId, kCompany);
    EXPECT_EQ(fresh->warehouseId.value_or(QString()), QStringLiteral("wh-1"));
    // One row, although two lines bring the batch in: the second must add to it and not insert it
    // again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM batches WHERE id = 'batch-new'")), 1);
    // One row for each pick, one on the first line and two on the second, so each line's share
    // stays known for the undoing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_item_batches WHERE deleted_at IS NULL")), 3);

    ASSERT_TRUE(waitForTask(cubit.deletePurchaseOrder(*cubit.lastSavedId())).has_value());
    // Both picks are taken back, 5 - 3 - 2 = 0, while the batch that was there before returns to
    // 54 - 4 = 50.
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-new")), 0);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 50);
}
