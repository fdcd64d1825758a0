/*
 * Writes documents, movements and lines through the sale and purchase cubits, the repositories and
 * plain SQL, then compares the derived tables with the rows they are summed from. The steps of a
 * test run in order on one database and build on each other: an id saved by one step is edited or
 * deleted by a later one. Comparisons run right after a write, so a mismatch is reported under the
 * write that caused it. Some tests damage or age the schema and open the file a second time
 * through a new AppDatabase. Others read query plans, or compare a small insert with the same rows
 * inside a large one.
 */
#include "stock_report_fixture.h"

#include "composition/document_registrations.h"
#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "repositories/sale_item_repository.h"

// After every write of the program (bills, returns, orders, edits, deletions, adjustments,
// transfers, the pull's writes) the movement totals are the sums of the movements and the line
// totals the sums of the bills' and returns' lines; each failing step of a save leaves them as
// they were.
class StockTotalsTest : public StockReportTest {
protected:
    // Gives `file` to both comparisons. The tests that reopen the file hand in the second
    // connection here, to check what that opening left in the tables.
    void expectBothMatch(const std::string& where, AppDatabase* file = nullptr)
    {
        expectTotalsMatchMovements(where, file);
        expectLineTotalsMatchLines(where, file);
    }

    // Each document's line sums as kept, against the same sums made again from its lines (the
    // rows of `where`, an SQL condition).
    void expectLineSumsMatchLines(const std::string& step, const QString& where = QStringLiteral("1"))
    {
        // The helper runs after many steps of one test, so the trace is what tells in a failure
        // which step it belongs to.
        SCOPED_TRACE(step);
        // The order by document_id lets the two readings be compared by index. `where` goes into
        // the SQL as it stands, and its default of 1 takes in all rows.
        const QString sql = QStringLiteral("SELECT * FROM document_line_sums WHERE %1 ORDER BY document_id").arg(where);
        // Has to be read before the rebuild: the rebuilt sums are read from the same table, so
        // afterwards the kept ones can no longer be seen.
        const auto kept = rows(sql);
        // The rebuilt sums stay in the table. Later writes of the test start from them, so a wrong
        // sum is reported once, at the step that made it, and is not carried into the steps after
        // it.
        document_line_sums::rebuild(*database);
        const auto made = rows(sql);
        // Ends the helper on a difference in size, since the loop below indexes `made` by the size
        // of `kept`.
        ASSERT_EQ(kept.size(), made.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].values(), made[i].values()) << i;
    }
};

// One long story on a single file: later steps need the documents, months and units that earlier
// ones left, so a step cannot be moved or taken out without looking at those after it.
TEST_F(StockTotalsTest, TheTotalsEqualTheMovementsAfterEveryKindOfWrite)
{
    // Filled by the step that saves the sale bill. The lambdas capture by reference, so the edit,
    // the change of date and the deletion further down see the id although the list is built
    // before any step has run.
    QString bill;
    QString purchase;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // An ASSERT inside a step returns from that lambda alone. The loop below still makes its
    // comparison and goes on to the next step.
    const std::vector<Step> steps = {
        {"purchase bill of 10 boxes and 24 pieces",
         [&] {
             // A cubit of its own for the step, so that the state and the last saved id read below
             // can come from no other save.
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             // The header total is the sum of the lines: 10 boxes at 50 and 24 pieces at 5 make
             // 500 + 120 = 620.
             waitForTask(c.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 10, 50), purchaseLine(QStringLiteral("item-b"), 24, 5, QStringLiteral("u-pcs"))},
                                               Json::array(), {}, purchaseHeader(2, 620, QStringLiteral("PB-1"))));
             // Comes before the read of lastSavedId(), which is dereferenced without a check of
             // its own. The failure text of the cubit is added to the message.
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
             purchase = *c.lastSavedId();
         }},
        {"sale bill of 3 boxes",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 3, 100)}, Json::array(), {}, saleHeader(2, 300, QStringLiteral("INV-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
             bill = *c.lastSavedId();
         }},
        {"sale order (no stock)",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             // The first argument of saleHeader sets the kind of document: the steps here use 1
             // for an order, 2 for a bill and 3 for a return.
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 4, 100)}, Json::array(), {}, saleHeader(1, 400, QStringLiteral("SO-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"sale return of 1 box",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {}, saleHeader(3, 100, QStringLiteral("SR-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"the bill edited to 2 boxes",
         [&] {
             // Header and lines are read back from the file and then changed, so the update
             // carries the ids of the stored rows.
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             auto lines = repo<SaleItemRepository>()->getBySaleId(bill);
             // From 3 boxes to 2, and the header total follows with 2 x 100 = 200. The totals must
             // lose the difference of one box and not gain a second line.
             lines[0].quantity = 2;
             header.totalAmount = header.totalAmountWithTax = 200;
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.updateSale(header, lines, {}, Json::array(), {}));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"adjustment of 6 pieces out", [&] { adjust(QStringLiteral("item-b"), QStringLiteral("out"), 6, QStringLiteral("u-pcs")); }},
        {"transfer of 2 boxes to the second godown",
         [&] { transfer(QStringLiteral("item-a"), 2); }},
        {"the purchase deleted",
         [&] {
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             ASSERT_TRUE(waitForTask(c.deletePurchaseOrder(purchase)).has_value());
         }},
        {"a movement pulled from the server, then its deletion",
         [&] {
             // Dated two months back, so the movement falls in an earlier month than the documents
             // saved so far, which affects the months after it.
             StockTransactionModel m = movement(QStringLiteral("mv-pulled"), QStringLiteral("item-b"), QStringLiteral("in"), 5, 7,
                                                QStringLiteral("stock_adjustment"), QDateTime::currentDateTimeUtc().addMonths(-2));
             repo<StockTransactionRepository>()->upsertStockTransaction(m);
             // The loop compares once a step is over; the two states in between are compared here,
             // because the next write would hide them.
             expectBothMatch("pulled");
             // Same id with a new quantity and date: the old month has to lose its 5 and the
             // current month has to gain 8. Adding just the difference of 3 to one of the months
             // would leave both wrong.
             m.quantity = 8;
             m.transactionDate = QDateTime::currentDateTimeUtc();
             repo<StockTransactionRepository>()->upsertStockTransaction(m);
             expectBothMatch("pulled again, moved to this month");
             // The last write of the step is compared by the loop, with the movement gone from the
             // month it was moved to.
             repo<StockTransactionRepository>()->applyServerDeletion(m.id, QDateTime::currentDateTimeUtc());
         }},
        {"an undated movement", [&] {
             StockTransactionModel m = movement(QStringLiteral("mv-undated"), QStringLiteral("item-a"), QStringLiteral("in"), 1, 9,
                                                QStringLiteral("stock_adjustment"), QDateTime::currentDateTimeUtc());
             m.transactionDate.reset();
             repo<StockTransactionRepository>()->insertTransaction(m);
             // Sets the date to NULL in the table itself, so the row is undated whatever the
             // insert stored for a missing date.
             database->customStatement(QStringLiteral("UPDATE stock_transaction SET transaction_date = NULL WHERE id = 'mv-undated'"));
         }},
        {"a purchase return of 2 boxes",
         [&] {
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 2, 50)}, Json::array(), {},
                                               purchaseHeader(3, 100, QStringLiteral("PR-1"))));
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
         }},
        {"the bill dated back two months (later months of its products are there)",
         [&] {
             // Changes the document row and none of its lines, so the line totals must react to a
             // write on sales alone and carry the lines of the bill to another month.
             database->customStatement(QStringLiteral("UPDATE sales SET order_date = ? WHERE id = ?"),
                                       {db::toSql(QDateTime::currentDateTime().addMonths(-2)), db::toSql(bill)});
         }},
        {"a line of the bill moved to item-b in pieces (a pulled change)",
         [&] {
             // Product, unit and quantity change in one update. The old product and unit must lose
             // the old quantity and the new ones gain 7; taking the new quantity off the old key
             // would spoil both.
             database->customStatement(QStringLiteral("UPDATE sale_items SET product_id = 'item-b', unit_id = 'u-pcs', quantity = 7 WHERE sale_id = ?"),
                                       {db::toSql(bill)});
         }},
        {"the bill written again over itself, as a bill of last month",
         [&] {
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             // The header keeps its id, so insert() meets a row that is already there. The step
             // before last put the bill two months back; this one brings it to last month, so its
             // lines change month again.
             header.orderDate = QDateTime::currentDateTime().addMonths(-1);
             repo<SaleRepository>()->insert(header);
         }},
        {"lines pulled before their bill, then the bill",
         [&] {
             SaleItemModel line = saleLine(QStringLiteral("item-a"), 5, 40, QStringLiteral("u-box"), QStringLiteral("line-pulled"));
             // Names a bill that is not in the file yet. With no bill there is no date or kind to
             // count the line under.
             line.saleId = QStringLiteral("bill-pulled");
             line.createdAt = QDateTime::currentDateTimeUtc();
             repo<SaleItemRepository>()->upsert(line);
             // Compared while the line has no bill. The upsert of the header below then has to
             // bring in a line that was written earlier: 5 x 40 = 200.
             expectBothMatch("the line alone counts nowhere");
             SaleModel header = saleHeader(2, 200, QStringLiteral("INV-P"));
             header.id = QStringLiteral("bill-pulled");
             header.createdBy = kUser;
             header.createdAt = QDateTime::currentDateTimeUtc();
             // No line is written after this. The arrival of the header is the only event from
             // which the waiting line can be counted.
             repo<SaleRepository>()->upsert(header);
         }},
        {"the sale bill deleted", [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             ASSERT_TRUE(waitForTask(c.deleteSaleOrder(bill)).has_value());
         }},
        {"every movement of item-a removed for good",
         [&] { database->customStatement(QStringLiteral("DELETE FROM stock_transaction WHERE item_id = 'item-a'")); }},
    };
    // Runs the steps in list order, with both comparisons after each one.
    for (const auto& step : steps) {
        step.act();
        expectBothMatch(step.what);
    }
    // The steps left lines counted in several months, returns among them.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(DISTINCT month_start) FROM document_line_totals")), 2);
    // Neither the sale return nor the purchase return is deleted by a later step, so rows of kind
    // 3 must remain. Without them the comparisons above would have said nothing about returns.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM document_line_totals WHERE kind = 3")), 1);
}

// The failure moves on by one write with each try, first through a save and then through the
// deletion of the saved bill, so the totals are compared after a stop at each point of both.
TEST_F(StockTotalsTest, EachFailingWriteOfASaveLeavesTheTotalsEqualToTheMovements)
{
    StockFaultInjector faults(*database);
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    int failed = 0;
    // The loop ends with the first save that gets through, when n has passed the last write a save
    // makes. 400 is just a bound for the case that none succeeds; the ASSERT after the loop then
    // fails.
    for (int n = 1; n < 400; ++n) {
        faults.arm(n);
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100), saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                          Json::array(), {}, saleHeader(2, 800, QStringLiteral("INV-7"))));
        // Disarmed before the comparison, so that no statement of the comparison itself can meet
        // the armed failure.
        faults.disarm();
        expectBothMatch("after write " + std::to_string(n));
        // The cubit is shared by all tries, so its state tells how the latest one ended.
        if (std::holds_alternative<SaleSuccess>(cubit.state()))
            break;
        ++failed;
    }
    // Shows that failures did reach the save. Had the first try succeeded, the loop would have
    // ended at once without testing anything.
    EXPECT_GT(failed, 5);
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state()));
    const QString id = *cubit.lastSavedId();
    // The successful save moved 2 boxes out. One failed try that left its movement behind would
    // make this 4, even if totals and movements still agreed with each other.
    EXPECT_NEAR(scalar(QStringLiteral("SELECT TOTAL(quantity_out) FROM stock_movement_totals WHERE item_id = 'item-a'")), 2, 1e-9);

    // Uses the same id on each try, so a deletion that failed must leave the bill in place for the
    // next one to find.
    for (int n = 1; n < 400; ++n) {
        faults.arm(n);
        const auto result = waitForTask(cubit.deleteSaleOrder(id));
        faults.disarm();
        expectBothMatch("delete, after write " + std::to_string(n));
        if (result)
            break;
    }
    // TOTAL gives 0 where SUM would give NULL, so this holds whether the month rows of item-a are
    // gone or stand at zero. If no deletion got through, the 2 boxes are still there and the check
    // fails.
    EXPECT_NEAR(scalar(QStringLiteral("SELECT TOTAL(quantity_out) FROM stock_movement_totals WHERE item_id = 'item-a'")), 0, 1e-9);
}

// Whatever part of the totals a file lost, opening it builds them again from the movements.
TEST_F(StockTotalsTest, OpeningAFileThatLostItsTotalsBuildsThemAgain)
{
    SaleCubit sales(documentHolderStoresOf(getIt()));
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100)}, Json::array(), {}, saleHeader(2, 200, QStringLiteral("INV-1"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state()));
    // Puts movements of a second item in the file, beside those of the bill, so a rebuild has more
    // than one item and unit to make again.
    adjust(QStringLiteral("item-b"), QStringLiteral("in"), 30, QStringLiteral("u-pcs"));

    struct Case {
        const char* what;
        QString damage;
        bool writeWhileDamaged; // a movement changes before the file is opened again
    };
    // The cases share one file: what an opening repairs is the starting point for the next damage,
    // so a bad repair shows up in the following cases too.
    const std::vector<Case> cases = {
        {"the totals table dropped", QStringLiteral("DROP TABLE stock_movement_totals"), false},
        {"the offset row dropped", QStringLiteral("DROP TABLE stock_movement_totals_meta"), false},
        {"the insert and update triggers dropped, then a movement changed",
         QStringLiteral("DROP TRIGGER stock_movement_totals_after_update"), true},
        {"the index dropped", QStringLiteral("DROP INDEX idx_stock_movement_totals_key"), false},
        {"the list of items and units dropped", QStringLiteral("DROP TABLE stock_movement_keys"), false},
        {"the line totals dropped", QStringLiteral("DROP TABLE document_line_totals"), false},
        {"the listing of documents dropped", QStringLiteral("DROP TABLE document_line_bills"), false},
        {"a line trigger dropped, then a line changed", QStringLiteral("DROP TRIGGER document_line_totals_sale_line_update"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(c.damage);
        if (c.writeWhileDamaged) {
            // With a trigger missing, the row changes and its total stays as it was. All tables
            // are present then, so a stale figure can be put right only if the opening notices the
            // missing trigger and builds the totals again. Both kinds of rows are changed,
            // whichever trigger is gone.
            database->customStatement(QStringLiteral("UPDATE stock_transaction SET quantity = quantity + 1 WHERE item_id = 'item-b'"));
            database->customStatement(QStringLiteral("UPDATE sale_items SET quantity = quantity + 1"));
        }
        // The same file opened again (as at the next start).
        AppDatabase reopened;
        // Compares through the new connection. It is closed at the end of each turn of the loop,
        // before the next damage is done.
        expectBothMatch(c.what, &reopened);
        // Matching totals show that the rows were summed again, but not that the next write will
        // be followed. So the triggers are looked up by name as well.
        QStringList triggers = stock_totals::triggerNames() + line_totals::triggerNames();
        for (const QString& name : triggers)
            EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {db::toSql(name)}).size(), 1u)
                << name.toStdString();
    }
    // The first connection keeps writing through the rebuilt triggers.
    adjust(QStringLiteral("item-a"), QStringLiteral("out"), 1);
    // 3 pieces at 10 make the 30 of the header. The cubit was made before all the damage and still
    // writes through the first connection.
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-b"), 3, 10, QStringLiteral("u-pcs"))}, Json::array(), {},
                                      saleHeader(2, 30, QStringLiteral("INV-2"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state()));
    expectBothMatch("a write after the rebuild");
}

// Writes of every case straight to the movements, each statement on its own and several rows at
// once: the totals the triggers keep equal the totals worked out from the movements by plain SQL
// after each step.
TEST_F(StockTotalsTest, TheTotalsEqualTheMovementsAfterRawWritesOfEveryCase)
{
    // Taken once, so all dates of the test are reckoned from the same second.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // 31 days, the length of the longest calendar month: from 31 March it leads to 28 or 29
    // February, while 30 days back would still be in March. Steps of this length give each
    // movement a month of its own where the test needs one.
    const qint64 month = 31LL * 86400;
    // One movement row as VALUES: id, item, quantity, type, price, kind, unit, conversion, date, batch.
    auto row = [&](const QString& id, const QString& item, double quantity, const QString& type, double price, const QString& kind,
                   const QString& unit, const QString& conversion, std::optional<qint64> date, const QString& batch = {}) {
        // An empty text becomes SQL NULL, which is how a row without a batch or a conversion is
        // written. Other texts go between quotes unescaped, so the values passed in must contain
        // no quote.
        auto text = [](const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v); };
        // The warehouse and the stock value of 0 are fixed. The last value fills both created_at
        // and updated_at. The placeholders follow the column list in `insert` below, so a change
        // of order there has to be made here too.
        return QStringLiteral("(%1, 'wh-1', %2, %3, %4, 0, %5, %6, %7, %8, %9, %10, %11, %11)")
            .arg(text(id), text(item), QString::number(quantity), text(type), QString::number(price), text(kind), text(unit), text(conversion),
                 date ? QString::number(*date) : QStringLiteral("NULL"), text(batch), QString::number(now));
    };
    // Joins all rows into one statement. The triggers then fire for several rows before the
    // statement ends, which separate inserts would not bring about.
    auto insert = [&](const QStringList& rows) {
        return QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                              "transaction_type, unit_id, unit_conversation_id, transaction_date, batch_id, created_at, updated_at) VALUES ")
            + rows.join(QStringLiteral(", "));
    };
    const QString box = QStringLiteral("u-box");
    const QString pcs = QStringLiteral("u-pcs");
    const QString conv = QStringLiteral("conv-1");
    const QString adj = QStringLiteral("stock_adjustment");
    struct Step {
        const char* what;
        QString sql;
    };
    // Each statement works on what the earlier ones left. Movement m10, for one, comes in as 3
    // boxes in a month of its own, is turned to out, loses its price and is deleted, which empties
    // that month. Taking a step out changes what the later ones test.
    const std::vector<Step> steps = {
        {"one movement in this month", insert({row("m1", "item-a", 10, "in", 5, adj, box, conv, now)})},
        {"several rows at once: three months, both units, an undated one, an unpriced one, a batch",
         insert({row("m2", "item-a", 4, "out", 0, "sale", box, conv, now - month), row("m3", "item-a", 24, "in", 2, "purchase", pcs, conv, now - 3 * month),
                 row("m4", "item-a", 6, "out", 3, "sale", pcs, conv, now - 3 * month), row("m5", "item-a", 1, "in", 9, adj, box, conv, std::nullopt),
                 row("m6", "item-b", 7, "in", 4, "purchase", box, {}, now - 2 * month, "batch-1"),
                 row("m7", "item-b", 2, "out", 4, "sale", box, {}, now - 2 * month, "batch-1")})},
        {"orders and quotations move nothing",
         insert({row("m8", "item-a", 50, "out", 5, "sale_order", box, conv, now), row("m9", "item-a", 50, "in", 5, "purchase_order", box, conv, now)})},
        {"a movement between two months of its item dated in a month of its own",
         insert({row("m10", "item-a", 3, "in", 8, adj, box, conv, now - 2 * month)})},
        {"the quantity changed", QStringLiteral("UPDATE stock_transaction SET quantity = 12 WHERE id = 'm1'")},
        {"in turned to out", QStringLiteral("UPDATE stock_transaction SET type = 'out' WHERE id = 'm10'")},
        {"the price set to nothing (the last priced movement is found again)",
         QStringLiteral("UPDATE stock_transaction SET price_per_unit = 0 WHERE id = 'm10'")},
        {"moved to the other unit", QStringLiteral("UPDATE stock_transaction SET unit_id = 'u-pcs' WHERE id = 'm2'")},
        {"the conversion taken off", QStringLiteral("UPDATE stock_transaction SET unit_conversation_id = NULL WHERE id = 'm4'")},
        {"dated back a year (before every month of its item)",
         QStringLiteral("UPDATE stock_transaction SET transaction_date = transaction_date - 365 * 86400 WHERE id = 'm1'")},
        {"the undated one dated, and a dated one undated",
         QStringLiteral("UPDATE stock_transaction SET transaction_date = CASE id WHEN 'm5' THEN %1 ELSE NULL END WHERE id IN ('m5', 'm3')")
             .arg(now - month)},
        {"an order turned into a sale", QStringLiteral("UPDATE stock_transaction SET transaction_type = 'sale' WHERE id = 'm8'")},
        {"moved to the other item", QStringLiteral("UPDATE stock_transaction SET item_id = 'item-b' WHERE id = 'm7'")},
        {"soft deleted", QStringLiteral("UPDATE stock_transaction SET deleted_at = %1 WHERE id IN ('m6', 'm2')").arg(now)},
        {"brought back", QStringLiteral("UPDATE stock_transaction SET deleted_at = NULL WHERE id = 'm6'")},
        {"a change of nothing that counts", QStringLiteral("UPDATE stock_transaction SET is_synced = 1, adjust_detail = 'x'")},
        {"the only movement of a month deleted", QStringLiteral("DELETE FROM stock_transaction WHERE id = 'm10'")},
        {"written again over itself (a pull's upsert)",
         QStringLiteral("INSERT INTO stock_transaction SELECT * FROM stock_transaction WHERE id = 'm4' "
                        "ON CONFLICT (id) DO UPDATE SET quantity = excluded.quantity + 1, transaction_date = excluded.transaction_date - 86400")},
        {"a copy of every movement in one statement",
         QStringLiteral("INSERT INTO stock_transaction SELECT 'copy-' || id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                        "transaction_type, unit_id, unit_conversation_id, transaction_date - 86400, stock_internal_transfer_id, adjust_detail, "
                        "purchase_id, sale_id, batch_id, is_synced, created_at, updated_at, deleted_at, version, has_conflict FROM stock_transaction "
                        "WHERE id LIKE 'm%'")},
        {"every movement changed at once", QStringLiteral("UPDATE stock_transaction SET quantity = quantity * 2, transaction_date = transaction_date + 3600")},
        {"half of them deleted at once", QStringLiteral("DELETE FROM stock_transaction WHERE id LIKE 'copy-%'")},
        {"every movement deleted", QStringLiteral("DELETE FROM stock_transaction")},
        {"a movement after everything went", insert({row("m11", "item-b", 5, "in", 6, adj, pcs, conv, now)})},
    };
    for (const auto& step : steps) {
        database->customStatement(step.sql);
        // Compares the movement totals alone, since the statements of this test write no bill or
        // return lines.
        expectTotalsMatchMovements(step.what);
    }
    // The last step left one month of one item and unit.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movement_totals")), 1);
    // Item-b came in boxes in all steps before the last, so its entry for pieces can only come
    // from the last movement. Exactly one also means that it was not listed twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movement_keys WHERE item_id = 'item-b' AND unit_id = 'u-pcs'")), 1);
}

// A file whose totals were kept by the triggers of an earlier layout (one trigger for every case
// of an insert) has them made again, with today's triggers only, when it is opened.
TEST_F(StockTotalsTest, AFileOfTheEarlierTriggersGetsTodaysWhenOpened)
{
    // Gives the totals a row with a known movement, which the planted figure below can then
    // overwrite.
    adjust(QStringLiteral("item-a"), QStringLiteral("in"), 5);
    // The body does nothing; what counts is that a trigger of this name, which is not among the
    // current ones, is on the table when the file is opened.
    database->customStatement(QStringLiteral("CREATE TRIGGER stock_movement_totals_before_insert BEFORE INSERT ON stock_transaction "
                                             "BEGIN SELECT 1; END"));
    // Makes the stored layout differ from the one the program writes, which is how a file of
    // another layout looks on opening.
    database->customStatement(QStringLiteral("UPDATE stock_movement_totals_meta SET layout = 'earlier'"));
    // A wrong figure on purpose: 5 boxes came in and the table says 99. If opening replaced the
    // triggers and left the rows, the comparison below would find it.
    database->customStatement(QStringLiteral("UPDATE stock_movement_totals SET quantity_in = 99"));
    AppDatabase reopened;
    expectTotalsMatchMovements("reopened", &reopened);
    QStringList triggers;
    // Reads all triggers with the prefix instead of asking for the expected names, so that one
    // left over is found as well as one that is missing.
    for (const auto& r : reopened.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'stock_movement_totals_%' "
                                                              "ORDER BY name")))
        triggers << r.readText(QStringLiteral("name"));
    QStringList expected = stock_totals::triggerNames();
    // The names from the file come sorted by the query, so the expected list is sorted too before
    // the two are compared whole.
    expected.sort();
    EXPECT_EQ(triggers, expected);
    // A write after the exchange of the triggers, made through the connection that was open before
    // it.
    adjust(QStringLiteral("item-a"), QStringLiteral("out"), 2);
    expectTotalsMatchMovements("a write after the opening");
}

// Documents of many lines, written the way the program writes them (a document's lines and
// movements one statement or many, the lines' and movements' figures followed up once per run of
// inserts), and rows written by plain statements: after each step the movement totals, the line
// totals and each document's line sums are the sums of the rows they are made from.
TEST_F(StockTotalsTest, TheDerivedStoresEqualTheRowsAfterEveryWriteOfManyLines)
{
    QString bill;
    QString purchase;
    QString ret;
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    // Builds one line in boxes without discount or tax. The price is the amount divided by the
    // quantity, so the quantity must not be 0: 2 boxes for 30 give a price of 15. The amount fills
    // sub_total, taxable_amount and total_amount alike.
    auto rawLine = [&](const QString& id, const QString& sale, const QString& item, double quantity, double amount) {
        return QStringLiteral("('%1', '%2', '%3', %4, 'u-box', %5, %6, %6, %6, 0, 0, 0, 0, %7, %7)")
            .arg(id, sale, item, QString::number(quantity), QString::number(amount / quantity), QString::number(amount), now);
    };
    const QString columns = QStringLiteral(" INTO sale_items (id, sale_id, product_id, quantity, unit_id, price_per_unit, sub_total, taxable_amount, "
                                           "total_amount, total_discount, total_tax, discount_percentage, tax_percentage, created_at, updated_at) VALUES ");
    const QString rawLines = QStringLiteral("INSERT") + columns;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"a purchase bill of five lines, two items in both units",
         [&] {
             // Item-a comes twice in boxes, 10 and 2, and once in pieces. One save therefore has
             // two rows for the same item and unit, which must be added together, next to rows
             // that must stay apart.
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createPurchaseOrder({}, {},
                                               {purchaseLine(QStringLiteral("item-a"), 10, 50), purchaseLine(QStringLiteral("item-b"), 24, 5, QStringLiteral("u-pcs")),
                                                purchaseLine(QStringLiteral("item-a"), 6, 4, QStringLiteral("u-pcs")), purchaseLine(QStringLiteral("item-b"), 3, 60),
                                                purchaseLine(QStringLiteral("item-a"), 2, 50)},
                                               Json::array(), {}, purchaseHeader(2, 1004, QStringLiteral("PB-M"))));
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
             purchase = *c.lastSavedId();
         }},
        {"a sale bill of four lines, two of them of one item and unit",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             // 5 x 10 = 50, less 5 is 45, and tax of 4.5 makes 49.5. This line gives the discount
             // and tax sums something other than 0 to hold. With 300, 100 and 60 for the other
             // lines the header comes to 509.5.
             SaleItemModel discounted = saleLine(QStringLiteral("item-b"), 5, 10, QStringLiteral("u-pcs"));
             discounted.totalDiscount = 5;
             discounted.totalTax = 4.5;
             discounted.totalAmount = 49.5;
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 3, 100), saleLine(QStringLiteral("item-a"), 1, 100), discounted,
                                            saleLine(QStringLiteral("item-b"), 1, 60)},
                                           Json::array(), {}, saleHeader(2, 509.5, QStringLiteral("INV-M"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
             bill = *c.lastSavedId();
         }},
        {"a sale return of two lines",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100), saleLine(QStringLiteral("item-b"), 2, 10, QStringLiteral("u-pcs"))},
                                           Json::array(), {}, saleHeader(3, 120, QStringLiteral("SR-M"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
             // The return is kept for later: plain lines and the lines of the failing bulk insert
             // are added to it before it is deleted.
             ret = *c.lastSavedId();
         }},
        {"a sale order of two lines (summed per document, counted in no totals)",
         [&] {
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 4, 100), saleLine(QStringLiteral("item-b"), 4, 60)}, Json::array(), {},
                                           saleHeader(1, 640, QStringLiteral("SO-M"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"the bill edited: a line's quantity changed, a line removed, two lines added",
         [&] {
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             auto lines = repo<SaleItemRepository>()->getBySaleId(bill);
             // Protects the two accesses by position below, which need at least two lines. The
             // bill has the four it was saved with.
             ASSERT_EQ(lines.size(), 4u);
             lines[0].quantity = 2;
             // Quantity and amounts change together: 2 x 100 = 200 instead of 300.
             lines[0].subTotal = lines[0].totalAmount = lines[0].taxableAmount = 200;
             // Removes the second line, so one save has to delete a line, change one and add two.
             lines.erase(lines.begin() + 1);
             lines.push_back(saleLine(QStringLiteral("item-a"), 7, 4, QStringLiteral("u-pcs")));
             lines.push_back(saleLine(QStringLiteral("item-b"), 2, 60));
             // The lines that now make up the bill: 2 boxes at 100, the discounted line of 49.5,
             // the box at 60, 7 pieces at 4 and 2 boxes at 60, in all 457.5.
             header.totalAmount = header.totalAmountWithTax = 200 + 49.5 + 60 + 28 + 120;
             SaleCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.updateSale(header, lines, {}, Json::array(), {}));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"two lines of the bill and one of the return written by one plain statement",
         [&] {
             // One statement writes lines of two documents, so a follow-up has to split them by
             // document and by kind: two for the bill and one for the return.
             database->customStatement(rawLines + QStringList{rawLine(QStringLiteral("raw-1"), bill, QStringLiteral("item-a"), 2, 30),
                                                              rawLine(QStringLiteral("raw-2"), bill, QStringLiteral("item-b"), 1, 15),
                                                              rawLine(QStringLiteral("raw-3"), ret, QStringLiteral("item-a"), 1, 10)}
                                                      .join(QStringLiteral(", ")));
         }},
        {"an upsert of a plain line changes it (no second line), with a new line in the same statement",
         [&] {
             // raw-2 is already there, so it is updated to 1 + 2 = 3 boxes for 45, while raw-4 is
             // inserted. Counting both rows of the statement as added would count raw-2 twice.
             database->customStatement(rawLines + rawLine(QStringLiteral("raw-2"), bill, QStringLiteral("item-b"), 1, 15) + QStringLiteral(", ")
                                       + rawLine(QStringLiteral("raw-4"), bill, QStringLiteral("item-a"), 3, 30)
                                       + QStringLiteral(" ON CONFLICT (id) DO UPDATE SET quantity = excluded.quantity + 2, total_amount = 45"));
         }},
        {"three lines of the bill and their movements written in turn, a row to a statement, in one transaction",
         [&] {
             // Line and movement inserts take turns, so neither forms a run longer than one row,
             // and what is still to be followed up for one table must survive writes to the other
             // until the transaction ends.
             database->transaction([&] {
                 for (int i = 0; i < 3; ++i) {
                     // Gives item-a for 0 and 2 and item-b for 1, so the rows of one item do not
                     // lie next to each other.
                     const QString item = i % 2 ? QStringLiteral("item-b") : QStringLiteral("item-a");
                     SaleItemModel line = saleLine(item, 1 + i, 10 * (1 + i));
                     line.id = QStringLiteral("turn-line-%1").arg(i);
                     line.saleId = bill;
                     line.createdAt = QDateTime::currentDateTimeUtc();
                     line.updatedAt = line.createdAt;
                     repo<SaleItemRepository>()->insert(line);
                     StockTransactionModel m = movement(QStringLiteral("turn-move-%1").arg(i), item, QStringLiteral("out"), 1 + i, 10,
                                                        QStringLiteral("sale"), QDateTime::currentDateTimeUtc());
                     m.saleId = bill;
                     repo<StockTransactionRepository>()->insertTransaction(m);
                 }
                 return 0;
             });
         }},
        {"movements of two items in one plain statement, one undated",
         [&] {
             // The three rows differ in what they leave out: mv-r2 has a price of 0 and mv-r3 has
             // no date, while mv-r1 has both. The first two are of the current time, in different
             // items and units.
             database->customStatement(QStringLiteral(
                 "INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, transaction_type, unit_id, "
                 "transaction_date, created_at, updated_at) VALUES ('mv-r1', 'wh-1', 'item-a', 2, 'in', 0, 5, 'stock_adjustment', 'u-box', %1, %1, %1), "
                 "('mv-r2', 'wh-1', 'item-b', 3, 'out', 0, 0, 'stock_adjustment', 'u-pcs', %1, %1, %1), "
                 "('mv-r3', 'wh-1', 'item-b', 1, 'in', 0, 7, 'stock_adjustment', 'u-box', NULL, %1, %1)")
                                           .arg(now));
         }},
        {"a save that fails after its lines and movements are written leaves nothing behind",
         [&] {
             const QString dead = QStringLiteral("sale-dead");
             // The exception has to come out of transaction() to the caller, and the rows written
             // inside must be undone. A follow-up still waiting for those rows must go with them,
             // or the comparisons after the step would find figures without rows.
             EXPECT_THROW(database->transaction([&] {
                 SaleModel header = saleHeader(2, 100, QStringLiteral("INV-DEAD"));
                 header.id = dead;
                 header.createdAt = QDateTime::currentDateTimeUtc();
                 repo<SaleRepository>()->insert(header);
                 SaleItemModel line = saleLine(QStringLiteral("item-a"), 1, 100);
                 line.id = QStringLiteral("line-dead");
                 line.saleId = dead;
                 line.createdAt = QDateTime::currentDateTimeUtc();
                 repo<SaleItemRepository>()->insert(line);
                 throw std::runtime_error("the save stops here");
             }),
                          std::runtime_error);
             // Checks the row itself, because totals and lines would agree also if both had
             // stayed.
             EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE id = 'line-dead'")), 0);
         }},
        {"lines and movements of the return written many to a statement, a failing row caught and the rest committed",
         [&] {
             // The exceptions are caught inside the lambda, so they do not reach transaction() and
             // the rows written before them are committed.
             database->transaction([&] {
                 std::vector<SaleItemModel> lines;
                 std::vector<StockTransactionModel> moves;
                 for (int i = 0; i < 5; ++i) {
                     const QString item = i % 2 ? QStringLiteral("item-b") : QStringLiteral("item-a");
                     SaleItemModel line = saleLine(item, 1 + i, 10 * (1 + i));
                     // The fourth line and movement take the ids of the first: the rows before them stay.
                     line.id = QStringLiteral("many-line-%1").arg(i == 3 ? 0 : i);
                     line.saleId = ret;
                     line.createdAt = QDateTime::currentDateTimeUtc();
                     line.updatedAt = line.createdAt;
                     lines.push_back(line);
                     StockTransactionModel m = movement(QStringLiteral("many-move-%1").arg(i == 3 ? 0 : i), item, QStringLiteral("in"), 1 + i, 10,
                                                        QStringLiteral("sale_return"), QDateTime::currentDateTimeUtc());
                     m.saleId = ret;
                     moves.push_back(m);
                 }
                 // The rows with index 0, 1 and 2 are in place when the fourth meets the id of the
                 // first. The bulk insert fails there, and the totals must take in the three that
                 // stay although the call itself ended with an exception.
                 EXPECT_THROW(repo<SaleItemRepository>()->insertAll(lines), db::DatabaseException);
                 EXPECT_THROW(repo<StockTransactionRepository>()->insertTransactionsBulk(moves), db::DatabaseException);
                 return 0;
             });
             // 3 of the 5: the fourth is the duplicate and the fifth was not written. 0 would mean
             // that the rows before the failure were lost too.
             EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE id LIKE 'many-line-%'")), 3);
             EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_transaction WHERE id LIKE 'many-move-%'")), 3);
         }},
        {"the return deleted",
         [&] {
             // By now the return has six lines from three ways of writing: two saved by the cubit,
             // one by a plain statement and three from the bulk insert that failed.
             SaleCubit c(documentHolderStoresOf(getIt()));
             ASSERT_TRUE(waitForTask(c.deleteSaleOrder(ret)).has_value());
         }},
        {"the purchase deleted",
         [&] {
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             ASSERT_TRUE(waitForTask(c.deletePurchaseOrder(purchase)).has_value());
         }},
        {"a purchase return of three lines after the deletion",
         [&] {
             // Two of the three lines are of the same item and unit, now in a purchase document.
             // This return is not deleted again, so it is the one that the checks after the loop
             // find.
             PurchaseCubit c(documentHolderStoresOf(getIt()));
             waitForTask(c.createPurchaseOrder({}, {},
                                               {purchaseLine(QStringLiteral("item-a"), 1, 50), purchaseLine(QStringLiteral("item-b"), 12, 5, QStringLiteral("u-pcs")),
                                                purchaseLine(QStringLiteral("item-a"), 1, 50)},
                                               Json::array(), {}, purchaseHeader(3, 160, QStringLiteral("PR-M"))));
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
         }},
    };
    for (const auto& step : steps) {
        step.act();
        expectBothMatch(step.what);
        // The condition leaves out rows with neither lines nor charges. Such a row may stay for a
        // document whose lines are gone and need not be there after a rebuild, so it must not
        // count as a difference.
        expectLineSumsMatchLines(step.what, QStringLiteral("lines <> 0 OR charges_p <> 0"));
    }
    // The steps left bills and returns of both sides counted, and the movements of both items.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(DISTINCT side) FROM document_line_totals WHERE cum_lines > 0")), 2);
    // The sale return was deleted, so the lines of kind 3 found here are those of the last step.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM document_line_totals WHERE kind = 3 AND cum_lines > 0")), 1);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(DISTINCT item_id) FROM stock_movement_totals WHERE movements > 0")), 2);
    // Four lines saved, one removed and two added by the edit make 5; raw-1 and raw-2 make 7,
    // raw-4 makes 8 and the three written in turn make 11. The upsert of raw-2 adds none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lines FROM document_line_sums WHERE document_id = ?"), {db::toSql(bill)}), 11);
}

// A file whose line sums were kept by a trigger on the lines' inserts (the earlier form) has them
// made again without it when it is opened: a line saved afterwards counts once.
TEST_F(StockTotalsTest, AFileWhoseLineInsertsHadATriggerCountsEachLineOnce)
{
    // Adds 1 for each inserted line, on top of what the program counts itself. If it were still
    // there, the bill of two lines saved below would be counted as 4.
    database->customStatement(QStringLiteral("CREATE TRIGGER sale_items_line_sums_insert AFTER INSERT ON sale_items BEGIN "
                                             "INSERT INTO document_line_sums (document_id, lines) VALUES (NEW.sale_id, 1) "
                                             "ON CONFLICT(document_id) DO UPDATE SET lines = lines + 1; END"));
    {
        // Opened just for what opening does to the schema, and closed at the end of the block,
        // before the save.
        AppDatabase reopened;
        EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sale_items_line_sums_insert'")).size(), 0u);
    }
    SaleCubit c(documentHolderStoresOf(getIt()));
    waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100), saleLine(QStringLiteral("item-b"), 3, 10, QStringLiteral("u-pcs"))},
                                  Json::array(), {}, saleHeader(2, 230, QStringLiteral("INV-E"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
    // The number is checked directly, against the two lines given to the save: 2 x 100 and 3 x 10,
    // together 230.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lines FROM document_line_sums WHERE document_id = ?"), {db::toSql(*c.lastSavedId())}), 2);
    expectBothMatch("a bill saved after the opening");
}

// What a save's follow-up of its inserted lines and movements costs follows the rows written, not
// the file: each statement reads those rows by their rowids and every other table by its key (the
// month rows by item or product, the documents by id), never all rows of a side or of a month.
TEST_F(StockTotalsTest, TheFollowUpsOfInsertedRowsReadTheRowsWrittenAndTheRowsOfTheirKeysOnly)
{
    struct Statement {
        const char* what;
        QString sql;
    };
    // Gathers the follow-up statements for sale lines, purchase lines and movements. The label is
    // used in failure messages.
    std::vector<Statement> statements;
    for (const QString& sql : line_totals::linesAddedStatements(line_totals::Side::sale))
        statements.push_back({"sale lines", sql});
    for (const QString& sql : line_totals::linesAddedStatements(line_totals::Side::purchase))
        statements.push_back({"purchase lines", sql});
    for (const QString& sql : stock_totals::movementsAddedStatements())
        statements.push_back({"movements", sql});
    // Stops the test when a statement is added or taken away, so that the lists below are looked
    // at again with the new set.
    ASSERT_EQ(statements.size(), 11u);
    // The full scans that are accepted. A step has to equal one of these texts as a whole, so a
    // scan of the same alias through an index would already fail.
    const QStringList smallScans{QStringLiteral("SCAN o"), QStringLiteral("SCAN x"), QStringLiteral("SCAN g"),
                                 QStringLiteral("SCAN stock_movement_totals_meta")};
    // One of these has to appear in the text of a SEARCH step. A lookup that uses some other
    // column, such as a month or a side alone, matches none of them.
    const QStringList keys{QStringLiteral("rowid"), QStringLiteral("bill_id=?"), QStringLiteral("product_id=?"), QStringLiteral("item_id=?")};
    for (const Statement& s : statements) {
        // EXPLAIN QUERY PLAN does not run the statement, so nothing is written. The two values are
        // placeholders for the bounds of the rowid range.
        const auto plan = database->customSelect(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, {qint64(1), qint64(2)});
        bool readsWrittenRows = false;
        for (const auto& row : plan) {
            const QString step = row.readText(QStringLiteral("detail"));
            const std::string where = std::string(s.what) + ": " + step.toStdString() + "\n in " + s.sql.left(160).toStdString();
            // Both bounds are exclusive and both must be used: a step with just one of them would
            // read on to the end of the table. It is enough that one step of the plan has this
            // form.
            readsWrittenRows = readsWrittenRows || step.contains(QStringLiteral("INTEGER PRIMARY KEY (rowid>? AND rowid<?)"));
            if (step.startsWith(QStringLiteral("SCAN ")))
                EXPECT_TRUE(smallScans.contains(step)) << where;
            // Steps that are neither SCAN nor SEARCH, such as a sort in a temporary B-tree, read
            // no table by themselves and are not judged.
            if (step.startsWith(QStringLiteral("SEARCH ")))
                EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return step.contains(k); })) << where;
        }
        EXPECT_TRUE(readsWrittenRows) << s.what << ": " << s.sql.left(160).toStdString();
    }
}

// The same movements give the same totals, to the last bit, whether they are inserted few at a
// time (moved a key at a time) or among many (moved by statements over their range): quantities
// whose sums do not add exactly, one key's movements in two months with a month row between them,
// priced and unpriced ones, undated ones, two units of one item.
TEST_F(StockTotalsTest, AFewMovementsAndTheSameAmongManyGiveTheSameTotals)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 month = 31LL * 86400;
    struct Move {
        double quantity;
        const char* type;
        double price;
        const char* unit;
        std::optional<qint64> date;
    };
    // Writes `moves` for one item and after them `padding` rows of another item, all in one
    // statement. The padding changes how many rows the insert has and leaves the totals of the
    // compared item alone.
    auto insert = [&](const QString& prefix, const QString& item, const std::vector<Move>& moves, int padding = 0) {
        QStringList rows;
        auto row = [&](int i, const QString& of, const Move& m) {
            // 17 significant digits are enough to give back the same double, so both items store
            // the same bits. A shorter text could already bring in a difference that the
            // comparison would report.
            return QStringLiteral("('%1-%2', 'wh-1', '%3', %4, '%5', 0, %6, 'stock_adjustment', '%7', %8, %9, %9)")
                .arg(prefix)
                .arg(i)
                .arg(of, QString::number(m.quantity, 'g', 17), QLatin1String(m.type), QString::number(m.price), QLatin1String(m.unit),
                     m.date ? QString::number(*m.date) : QStringLiteral("NULL"), QString::number(now));
        };
        // Runs on through the padding, so the ids of one insert stay distinct. The prefix keeps
        // them apart from those of the other inserts.
        int i = 0;
        for (const Move& m : moves)
            rows << row(i++, item, m);
        for (int p = 0; p < padding; ++p)
            rows << row(i++, QStringLiteral("item-pad"), {1.25, "in", 2, "u-box", now - p * 86400});
        database->customStatement(QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, "
                                                 "price_per_unit, transaction_type, unit_id, transaction_date, created_at, updated_at) VALUES ")
                                  + rows.join(QStringLiteral(", ")));
    };
    // Months before, between and after the movements below (unpriced: the priced figures below
    // come from those movements alone).
    const std::vector<Move> earlier{{2.5, "in", 0, "u-box", now - 5 * month}, {0.4, "out", 0, "u-box", now - 2 * month}};
    // Both items get the same two months beforehand. The movements of three months back then land
    // between two existing rows, and the later row has to take them up in its running figures.
    insert(QStringLiteral("ea"), QStringLiteral("item-a"), earlier);
    insert(QStringLiteral("ec"), QStringLiteral("item-c"), earlier);
    // In doubles 0.1 + 0.2 is 0.30000000000000004, and a sum of several such values can change in
    // its last bit with the order or grouping of the additions. That is why the comparison below
    // is exact.
    const std::vector<Move> moves{{0.1, "in", 3, "u-box", now - 3 * month}, {0.2, "in", 0, "u-box", now - 3 * month},
                                  {0.3, "out", 2, "u-box", now - 3 * month}, {0.7, "in", 2, "u-box", now},
                                  {0.1, "out", 0, "u-box", now},              {1e-3, "in", 5, "u-box", now - 3 * month},
                                  {0.1, "in", 4, "u-box", std::nullopt},      {0.2, "in", 0, "u-box", std::nullopt},
                                  {0.3, "out", 1, "u-box", std::nullopt},     {1.5, "in", 1, "u-pcs", now - month}};
    // The padding alone is more than kFewRows, so the insert for item-c is a large one whatever
    // the constant is. The insert for item-a has 10 rows, so it can count as few only while
    // kFewRows is at least 10.
    const int padding = derived_store::kFewRows + 6;
    insert(QStringLiteral("fa"), QStringLiteral("item-a"), moves);
    insert(QStringLiteral("fc"), QStringLiteral("item-c"), moves, padding);
    // The priced figures hold the movements' rowids: those of item-c lie a fixed distance after.
    const qint64 shift = qint64(scalar(QStringLiteral("SELECT (SELECT rowid FROM stock_transaction WHERE id = 'fc-0') - "
                                               "(SELECT rowid FROM stock_transaction WHERE id = 'fa-0')")));
    // Takes `by` off the two columns that hold rowids, so that the rest can be compared as it is.
    // NULL less a number stays NULL, so a month without a priced movement compares equal. The
    // IFNULL values make the rows without unit or month sort at a fixed place.
    auto totals = [&](const QString& item, qint64 by) {
        return rows(QStringLiteral("SELECT IFNULL(unit_id, '~'), IFNULL(month_start, -1), quantity_in, quantity_out, movements, last_date, "
                                   "last_priced - ?2, cum_in, cum_out, cum_priced - ?2 FROM stock_movement_totals WHERE item_id = ?1 ORDER BY 1, 2"),
                    {db::toSql(item), db::SqlValue(by)});
    };
    // Item-a needs no shift; item-c is brought back to the rowids of item-a.
    const auto few = totals(QStringLiteral("item-a"), 0);
    const auto many = totals(QStringLiteral("item-c"), shift);
    ASSERT_EQ(few.size(), 6u); // box: four months and the undated row; pcs: one month
    ASSERT_EQ(few.size(), many.size());
    for (std::size_t i = 0; i < few.size(); ++i)
        EXPECT_EQ(few[i].values(), many[i].values()) << i;
    // One entry each for boxes and pieces, however many months the unit has.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movement_keys WHERE item_id = 'item-a'")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movement_keys WHERE item_id = 'item-c'")), 2);
    // The month of three quantities that do not add exactly holds the sum SUM() gives.
    EXPECT_EQ(scalar(QStringLiteral("SELECT quantity_in FROM stock_movement_totals WHERE item_id = 'item-a' AND month_start IS NULL")),
              scalar(QStringLiteral("SELECT SUM(quantity) FROM stock_transaction WHERE item_id = 'item-a' AND transaction_date IS NULL "
                                        "AND type = 'in'")));
}

// The same for the lines: the same lines, few or among many, give the same line totals (a
// product's lines in two months, a month row between them) and their documents' sums.
TEST_F(StockTotalsTest, AFewLinesAndTheSameAmongManyGiveTheSameTotalsAndSums)
{
    const qint64 day = 86400;
    // Saves a real bill with one line of item-a, so the plain lines added later have a document
    // with a date and kind. It uses EXPECT and not ASSERT because an ASSERT can only return from a
    // function without a result.
    auto bill = [&](const char* number, qint64 daysBack) {
        SaleCubit c(documentHolderStoresOf(getIt()));
        SaleModel header = saleHeader(2, 100, QString::fromLatin1(number));
        header.orderDate = QDateTime::currentDateTimeUtc().addSecs(-daysBack * day);
        waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {}, header));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
        return c.lastSavedId().value_or(QString());
    };
    // 95, 40 and 0 days back are more than 31 days apart, so the three bills fall in three
    // different months on whatever day the test runs.
    const QString old = bill("INV-OLD", 95);
    const QString mid = bill("INV-MID", 40);
    const QString fresh = bill("INV-NEW", 0);
    // The padding lines get a bill of their own, so they do not disturb the counts of the bills
    // that are compared.
    const QString pad = bill("INV-PAD", 0);
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    // Shared by all calls of `line`, so the ids stay distinct over the separate inserts.
    int next = 0;
    auto insertLines = [&](const QStringList& lines) {
        QStringList rows;
        for (const QString& l : lines)
            rows << l;
        database->customStatement(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, unit_id, price_per_unit, sub_total, "
                                                 "taxable_amount, total_amount, total_discount, total_tax, discount_percentage, tax_percentage, "
                                                 "created_at, updated_at) VALUES ")
                                  + rows.join(QStringLiteral(", ")));
    };
    // Discount 0.1 and tax 0.35 have no exact double, so their sums show a difference in the order
    // of adding. The quantity is a divisor here and must not be 0.
    auto line = [&](const QString& sale, const QString& product, double quantity, double amount) {
        return QStringLiteral("('line-%1', '%2', '%3', %4, 'u-box', %5, %6, %6, %6, 0.1, 0.35, 0, 5, %7, %7)")
            .arg(next++)
            .arg(sale, product, QString::number(quantity), QString::number(amount / quantity), QString::number(amount), now);
    };
    // Gives both products a row in the middle month first. The lines of the oldest bill then come
    // in before an existing row and those of the newest after it.
    insertLines({line(mid, QStringLiteral("p-few"), 1, 10), line(mid, QStringLiteral("p-many"), 1, 10)});
    auto lines = [&](const QString& product) {
        // Three lines for the oldest bill with the one for the newest in between, so the lines of
        // one month are not next to each other. Their quantities are 2 + 1.5 + 0.25 = 3.75 for the
        // old month and 3 for the new one.
        return QStringList{line(old, product, 2, 20.1), line(old, product, 1.5, 7.35), line(fresh, product, 3, 30.3), line(old, product, 0.25, 1.05)};
    };
    // The small insert, with four lines.
    insertLines(lines(QStringLiteral("p-few")));
    QStringList many = lines(QStringLiteral("p-many"));
    // Adds kFewRows + 5 lines, so together with the four of p-many the insert is above the
    // constant whatever its value is.
    for (int i = 0; i <= derived_store::kFewRows + 4; ++i)
        many << line(pad, QStringLiteral("p-pad"), 1 + i, 2.5 * (1 + i));
    insertLines(many);
    // Leaves the product out of the columns, as it is the one thing in which the two results may
    // differ. Sorting by the remaining keys pairs the rows.
    auto totals = [&](const QString& product) {
        return rows(QStringLiteral("SELECT side, company_id, kind, unit_id, month_start, cum_lines, cum_quantity, cum_amount, cum_discount, cum_tax "
                                   "FROM document_line_totals WHERE product_id = ? ORDER BY side, company_id, kind, unit_id, month_start"),
                    {db::toSql(product)});
    };
    const auto few = totals(QStringLiteral("p-few"));
    const auto manyTotals = totals(QStringLiteral("p-many"));
    // One row for each of the three months, as kind and unit are the same throughout.
    ASSERT_EQ(few.size(), 3u);
    ASSERT_EQ(few.size(), manyTotals.size());
    for (std::size_t i = 0; i < few.size(); ++i)
        EXPECT_EQ(few[i].values(), manyTotals[i].values()) << i;
    expectBothMatch("after the few lines and the many");
    // Each document's sums, kept over both ways.
    expectLineSumsMatchLines("the line sums after the few lines and the many");
    // One line from the save, three of p-few and three of p-many, so both sizes of insert have
    // added to the same document.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lines FROM document_line_sums WHERE document_id = ?"), {db::toSql(old)}), 7);
}

// A few movements and lines whose keys are plain ASCII, other UTF-8 text or stored bytes that are
// not UTF-8 (which the rows' own follow-up leaves to the statements over the range) give the
// totals and sums of their rows, each case written as one insert of a few rows.
TEST_F(StockTotalsTest, AFewRowsGiveTheTotalsOfTheirRowsWhateverTheTextOfTheirKeys)
{
    SaleCubit c(documentHolderStoresOf(getIt()));
    waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {}, saleHeader(2, 100, QStringLiteral("INV-KEYS"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
    // The one bill takes the lines of all three cases, so its sums also have to hold over inserts
    // whose keys are of different kinds.
    const QString bill = c.lastSavedId().value_or(QString());
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    struct Case {
        const char* what;
        QString item; // SQL expressions of the key texts
        QString unit;
    };
    // Keys are given as SQL because a QString holds UTF-16 text and cannot carry bytes that are
    // not valid UTF-8 through unchanged.
    const std::vector<Case> cases{
        {"plain ASCII", QStringLiteral("'item-plain'"), QStringLiteral("'u-box'")},
        {"Devanagari", QStringLiteral("'वस्तु-१'"), QStringLiteral("'किलो'")},
        {"bytes that are not UTF-8", QStringLiteral("CAST(X'6974656DFF' AS TEXT)"), QStringLiteral("CAST(X'75C3' AS TEXT)")},
    };
    // Counts on over the cases, so the ids do not repeat when the next case writes its three rows.
    int next = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QStringList moves;
        QStringList lines;
        // Writes quantities of 1.5, 2.5 and 3.5, the middle one out and the others in, so the case
        // expects 5 in and 2.5 out under a single key.
        for (int i = 0; i < 3; ++i, ++next) {
            moves << QStringLiteral("('keys-m%1', 'wh-1', %2, %3, '%4', 0, %5, 'stock_adjustment', %6, %7, %7, %7)")
                         .arg(next)
                         .arg(k.item, QString::number(1.5 + i), i == 1 ? QStringLiteral("out") : QStringLiteral("in"), QString::number(2 + i), k.unit,
                              now);
            lines << QStringLiteral("('keys-l%1', '%2', %3, %4, %5, 10, 10, 10, 10, 0.5, 0.25, 0, 5, %6, %6)")
                         .arg(next)
                         .arg(bill, k.item, QString::number(1 + i), k.unit, now);
        }
        // One statement of three rows for the movements and another for the lines, which keeps
        // both small inserts.
        database->customStatement(QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, "
                                                 "price_per_unit, transaction_type, unit_id, transaction_date, created_at, updated_at) VALUES ")
                                  + moves.join(QStringLiteral(", ")));
        database->customStatement(QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, unit_id, price_per_unit, sub_total, "
                                                 "taxable_amount, total_amount, total_discount, total_tax, discount_percentage, tax_percentage, "
                                                 "created_at, updated_at) VALUES ")
                                  + lines.join(QStringLiteral(", ")));
        // The key is compared inside SQL, byte for byte. A key altered on its way into the totals
        // would give 0 here, and one stored in two forms would split the three movements over more
        // than one row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movement_totals WHERE item_id = %1").arg(k.item)), 1);
        // Looks the row up by product and unit, so both texts must have come through unchanged for
        // the three lines to be found.
        EXPECT_EQ(scalar(QStringLiteral("SELECT cum_lines FROM document_line_totals WHERE product_id = %1 AND unit_id = %2").arg(k.item, k.unit)), 3);
        expectBothMatch(k.what);
    }
    // Runs once after all cases, when the bill has 10 lines: the one it was saved with and three
    // from each case.
    expectLineSumsMatchLines("the line sums of the bill");
}
