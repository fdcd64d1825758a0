/*
 * Runs sale and purchase saves, edits and deletions against a test database and checks the SQL
 * they issue as well as the rows they leave. The usual path is to record statements while a cubit
 * works, then search the recording by table and bound id, or filter it by statement kind. Where
 * the queue or the stored rows matter, they are read back afterwards and compared with expected
 * values. One test asks SQLite itself, through its statement counters, whether statements kept on
 * the connection had to be prepared again. Cubit results are asserted before the checks that
 * depend on them, since the ids and rows used there exist only after a successful save.
 */
#include "document_fixture.h"

#include "support/statement_plans.h"
#include "composition/document_registrations.h"

#include <QRegularExpression>

// A bill save reads each row it needs once and never reads back what it has just written: the
// party it moved, the linked payments it drew on, the accounts its payment lines go to and the
// items of its lines. What it queues for the server is the rows as they are stored.
class DocumentSaveReads : public DocumentTest {
protected:
    // The statements of `seen` that read `table` with `id` among their values.
    static QStringList readsOf(const std::vector<test_support::SeenStatement>& seen, const QString& table, const QString& id)
    {
        // The table must stand right after FROM and be followed by whitespace or the end, so
        // looking for "items" does not count "sale_items". A table reached only through JOIN, or a
        // statement that does not begin with SELECT, is not counted either. The dot has to match
        // newlines because the SQL may span several lines.
        const QRegularExpression from(QStringLiteral("^\\s*SELECT\\b.*\\bFROM\\s+\"?%1\"?(\\s|$)").arg(table),
                                      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        QStringList reads;
        for (const auto& s : seen) {
            if (!from.match(s.sql).hasMatch())
                continue;
            // Only bound text values are compared, so an id written into the SQL itself would go
            // unnoticed. The break makes a statement that binds the id twice count as one read.
            for (const auto& v : s.args)
                if (const auto* text = std::get_if<QString>(&v); text && *text == id) {
                    reads << s.sql.left(160);
                    break;
                }
        }
        return reads;
    }

    Json queuedBody(const QString& type)
    {
        // The highest rowid is taken as the latest entry, so a test that queues several bodies of
        // one type gets the last of them.
        const auto found = rows(QStringLiteral("SELECT payload FROM sync_queue WHERE type = ? ORDER BY rowid DESC LIMIT 1"), {db::toSql(type)});
        // A null Json is returned when nothing is queued; callers must check is_object() before
        // they index into the result.
        if (found.empty())
            return {};
        // With exceptions turned off, a malformed payload parses to a discarded value, which is
        // not an object and so fails the caller's assertion instead of throwing.
        const Json body = Json::parse(found.front().readText(QStringLiteral("payload")).toStdString(), nullptr, false);
        // A body wrapped in a "data" object is unwrapped, so callers see the same keys with or
        // without the envelope.
        return body.is_object() && body.contains("data") && body["data"].is_object() ? body["data"] : body;
    }
};

TEST_F(DocumentSaveReads, ABillSaveReadsEachRowOnceAndQueuesWhatItStored)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    // Batch picks are keyed by line id, so the first sale line needs a known id to be matched with
    // its pick. The second line has no pick and passes no id.
    const QString line = QStringLiteral("line-1");
    // The filter accepts every statement, because the reads are sorted out by table and id only
    // afterwards. The amounts agree with each other: 2 x 100 + 12 x 50 = 800, the header total.
    const auto seen = test_support::statementsRunBy(*database, [](const QString&) { return true; }, [&] {
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line),
                                           saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                          links({{"pay-in-1", 300}, {"pay-in-2", 100}}), {pay(3, 100, QStringLiteral("acc-bank"))},
                                          saleHeader(2, 800, QStringLiteral("INV-9")), std::vector<AdditionalChargeModel>{},
                                          BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}}));
    });
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    expectBooksConsistent("after the save");

    // The party is read for its balance move and for its name in the activity log; the account
    // for its kind and where its balance is recomputed.
    const struct {
        const char* table;
        const char* id;
        // An upper limit, not an exact count: a save that manages with fewer reads still passes.
        int reads;
    } once[] = {{"parties", "cust-1", 2},     {"items", "item-a", 1},       {"items", "item-b", 1},
                {"transactions", "pay-in-1", 1}, {"transactions", "pay-in-2", 1}, {"accounts", "acc-bank", 2}};
    for (const auto& r : once) {
        // The matching statements are kept rather than just counted, so a failure shows which
        // reads were one too many.
        const QStringList reads = readsOf(seen, QString::fromLatin1(r.table), QString::fromLatin1(r.id));
        EXPECT_LE(reads.size(), r.reads) << r.table << " " << r.id << ":\n" << reads.join(QLatin1Char('\n')).toStdString();
    }

    // The body queued for the server holds the party and the account entries as they are stored.
    const Json body = queuedBody(QStringLiteral("sale_order"));
    ASSERT_TRUE(body.is_object() && body.contains("updated_party")) << body.dump();
    // Read after the save, so this is the row as stored. A body built from the party as it was
    // before its balance moved would differ from it in these fields.
    const Json party = repo<PartyRepository>()->getById(QStringLiteral("cust-1"))->toJson();
    for (const char* key : {"total_balance", "type_of_balance", "version", "updated_at"})
        EXPECT_EQ(body["updated_party"][key], party[key]) << key;
    // 700 equals the bill's 800 less the 100 paid with it; the 400 drawn from linked payments does
    // not enter that sum.
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-1")), 700.0);

    const QString txn = repo<TransactionRepository>()->getBySaleId(*cubit.lastSavedId())->id.value_or(QString());
    const auto stored = repo<AccountTransactionRepository>()->getByTransactionId(txn);
    // Both sizes must be asserted before front() and [0] are used below. One payment line is
    // expected to give exactly one account entry.
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(body["account_transactions"].size(), 1u);
    const Json entry = stored.front().toJson();
    for (const char* key : {"id", "account_id", "type", "amount", "date", "transaction_id"})
        EXPECT_EQ(body["account_transactions"][0][key], entry[key]) << key;
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), 100.0);
    // What remains of each linked payment: 300 drawn from pay-in-1 leaves 200, and 100 drawn from
    // pay-in-2 leaves 100.
    for (const auto& [id, left] : {std::pair{"pay-in-1", 200.0}, std::pair{"pay-in-2", 100.0}})
        EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(id))->balanceAmount, left) << id;
}

// The statements a save keeps are prepared once: saving bills of other numbers, types and
// parties binds new values to the same kept statements without the library preparing any of them
// again (a partial index with a constant, compared with a bound value, made the series check of
// every bill parse and plan itself anew).
TEST_F(DocumentSaveReads, KeptStatementsAreNotPreparedAgainFromSaveToSave)
{
    db::SqliteConnection& c = database->connection();
    using NextStatement = sqlite3_stmt* (*)(sqlite3*, sqlite3_stmt*);
    using StatementText = const char* (*)(sqlite3_stmt*);
    using StatementStatus = int (*)(sqlite3_stmt*, int, int);
    // The functions are looked up in the library the connection itself uses, because a statement
    // or connection handle may only be passed to the copy of SQLite that created it.
    const auto next = reinterpret_cast<NextStatement>(c.library()->symbol("sqlite3_next_stmt"));
    const auto text = reinterpret_cast<StatementText>(c.library()->symbol("sqlite3_sql"));
    const auto status = reinterpret_cast<StatementStatus>(c.library()->symbol("sqlite3_stmt_status"));
    ASSERT_TRUE(next && text && status);
    constexpr int kReprepared = 5; // SQLITE_STMTSTATUS_REPREPARE
    // Counts are summed by SQL text, since several statements on the connection may share the same
    // text.
    auto preparedAgain = [&] {
        std::map<QString, int> counts;
        // Passing a null statement yields the first one on the connection, and each further call
        // the one after it, until null ends the walk.
        for (sqlite3_stmt* s = next(c.handle(), nullptr); s; s = next(c.handle(), s))
            counts[QString::fromUtf8(text(s))] += status(s, kReprepared, 0);
        return counts;
    };

    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    auto saveSale = [&](qint64 type, const QString& number, const QString& customer) {
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {pay(1, 100, QStringLiteral("acc-cash"))},
                                          saleHeader(type, 100, number, customer), std::vector<AdditionalChargeModel>{}));
        // An ASSERT inside a lambda returns from the lambda only, so a failed save is recorded
        // while the test carries on with the next one.
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << number.toStdString() << ": " << failureOf(sales).toStdString();
    };
    auto savePurchase = [&](const QString& number) {
        waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 2, 50)}, Json::array(), {},
                                                  purchaseHeader(2, 100, number)));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << number.toStdString() << ": " << failureOfPurchase(purchases).toStdString();
    };
    // The first of each kind prepares what it keeps.
    saveSale(2, QStringLiteral("INV-1"), QStringLiteral("cust-1"));
    saveSale(1, QStringLiteral("SO-1"), QStringLiteral("cust-1"));
    savePurchase(QStringLiteral("P-1"));
    // The counters are read without being reset and run from each statement's creation, so
    // anything the first saves caused is in this baseline and is not held against the later ones.
    const auto before = preparedAgain();

    // The bills alternate between two types and then change customer, so number, type and party
    // all take values other than those the statements were first run with.
    const struct {
        qint64 type;
        const char* number;
        const char* customer;
    } bills[] = {{2, "INV-2", "cust-1"}, {1, "SO-2", "cust-1"}, {2, "INV-3", "cust-2"}, {1, "SO-3", "cust-2"}};
    for (const auto& b : bills)
        saveSale(b.type, QString::fromLatin1(b.number), QString::fromLatin1(b.customer));
    for (const char* number : {"P-2", "P-3"})
        savePurchase(QString::fromLatin1(number));

    QStringList again;
    for (const auto& [sql, n] : preparedAgain()) {
        const auto was = before.find(sql);
        // Only growth is reported: a count of 1 before and 1 after passes, 1 before and 2 after is
        // listed as "2x" with its SQL. A statement first prepared after the baseline is measured
        // from 0, so its initial preparation is not an offence but a later one is.
        if (n > (was == before.end() ? 0 : was->second))
            again << QStringLiteral("%1x %2").arg(n).arg(sql.left(160));
    }
    EXPECT_TRUE(again.isEmpty()) << again.join(QLatin1Char('\n')).toStdString();
}

// A document change is one transaction with no savepoint inside: the steps it runs (batch picks
// and quantities, the party's balance, the sync queue, the derived sums at the commit) join it,
// each save, edit and deletion of a sale bill and of a purchase bill bringing in a new batch. A
// failing step rolls the whole back (DocumentFaults).
TEST_F(DocumentSaveReads, ADocumentSaveEditAndDeleteOpenNoSavepoint)
{
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    const QString line = QStringLiteral("line-1");
    // The ids are filled in by the save steps and read by the edit and delete steps through
    // reference captures, so the entries of the table below must run in their listed order.
    QString saleId;
    QString purchaseId;
    const struct {
        const char* name;
        std::function<bool()> run;
    } changes[] = {
        {"sale bill save",
         [&] {
             waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line),
                                                saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                               links({{"pay-in-1", 300}}), {pay(3, 100, QStringLiteral("acc-bank"))},
                                               saleHeader(2, 800, QStringLiteral("INV-5")), std::vector<AdditionalChargeModel>{},
                                               BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}}));
             saleId = sales.lastSavedId().value_or(QString());
             return std::holds_alternative<SaleSuccess>(sales.state());
         }},
        {"sale bill edit",
         [&] {
             // The edit starts from the stored header and sets both totals to 100 to match its
             // single line of 1 x 100. It also drops the second line and the linked payment, moves
             // the pick from batch-1 to batch-2 and pays into another account, so the save's
             // earlier effects have to be undone as well as new ones applied.
             SaleModel header = *repo<SaleRepository>()->getById(saleId);
             header.totalAmount = header.totalAmountWithTax = 100;
             waitForTask(sales.updateSale(header, {saleLine(QStringLiteral("item-a"), 1, 100, QStringLiteral("u-box"), line)},
                                          {pay(1, 100, QStringLiteral("acc-cash"))}, Json::array(), {},
                                          BatchSelections{{line, {pick(QStringLiteral("batch-2"), 1)}}}));
             return std::holds_alternative<SaleSuccess>(sales.state());
         }},
        {"sale bill delete", [&] { return waitForTask(sales.deleteSaleOrder(saleId)).has_value(); }},
        {"purchase bill save",
         [&] {
             // This pick names batch-new and carries a batch number, NEW-1, so the save goes
             // through the creation of a batch as well. The edit further down picks the same batch
             // with 4 instead of 5.
             waitForTask(purchases.createPurchaseOrder({}, {{line, {pick(QStringLiteral("batch-new"), 5, QStringLiteral("NEW-1"))}}},
                                                       {purchaseLine(QStringLiteral("item-a"), 5, 100, QStringLiteral("u-box"), line)},
                                                       links({{"pay-out-1", 100}}), {pay(1, 200, QStringLiteral("acc-cash"))},
                                                       purchaseHeader(2, 500, QStringLiteral("S-5"))));
             purchaseId = purchases.lastSavedId().value_or(QString());
             return std::holds_alternative<PurchaseSuccess>(purchases.state());
         }},
        {"purchase bill edit",
         [&] {
             PurchaseModel header = *repo<PurchaseRepository>()->getById(purchaseId);
             waitForTask(purchases.updatePurchaseOrder(header, {purchaseLine(QStringLiteral("item-a"), 4, 100, QStringLiteral("u-box"), line)},
                                                       {pay(1, 100, QStringLiteral("acc-cash"))}, Json::array(), {},
                                                       {{line, {pick(QStringLiteral("batch-new"), 4, QStringLiteral("NEW-1"))}}}));
             return std::holds_alternative<PurchaseSuccess>(purchases.state());
         }},
        {"purchase bill delete", [&] { return waitForTask(purchases.deletePurchaseOrder(purchaseId)).has_value(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        bool done = false;
        // The first condition catches SAVEPOINT and the longer forms that contain the word; the
        // second catches a RELEASE that gives only the savepoint's name. Both comparisons are
        // case-sensitive.
        const auto savepoints = test_support::statementsRunBy(
            *database, [](const QString& sql) { return sql.contains(QLatin1String("SAVEPOINT")) || sql.startsWith(QLatin1String("RELEASE")); },
            [&] { done = c.run(); });
        // A failed step ends the test, because the steps after it would work with a missing id or
        // document.
        ASSERT_TRUE(done) << failureOf(sales).toStdString() << failureOfPurchase(purchases).toStdString();
        // The message after EXPECT_TRUE is evaluated only when the check fails, so front() is
        // never called on an empty list.
        EXPECT_TRUE(savepoints.empty()) << savepoints.front().sql.toStdString();
        expectBooksConsistent(c.name);
    }
}

// A new bill or purchase is stored under an id made for it, so its save looks up none of its own
// movements and batch rows (there can be none); an edit after does, and rewrites them in place:
// their ids are kept and no row is added.
TEST_F(DocumentSaveReads, ANewDocumentLooksUpNoRowsOfItsOwnAndItsEditRewritesThemInPlace)
{
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    const QString line = QStringLiteral("line-1");
    // Both saves are recorded together and searched afterwards, since the ids to look for are not
    // known until the saves have made them.
    const auto seen = test_support::statementsRunBy(*database, [](const QString&) { return true; }, [&] {
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line)}, Json::array(), {},
                                          saleHeader(2, 200, QStringLiteral("INV-7")), std::vector<AdditionalChargeModel>{},
                                          BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}}));
        waitForTask(purchases.createPurchaseOrder({}, {{line, {pick(QStringLiteral("batch-1"), 3)}}},
                                                  {purchaseLine(QStringLiteral("item-a"), 3, 100, QStringLiteral("u-box"), line)}, Json::array(),
                                                  {}, purchaseHeader(2, 300, QStringLiteral("S-7"))));
    });
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
    const QString saleId = sales.lastSavedId().value_or(QString());
    const QString purchaseId = purchases.lastSavedId().value_or(QString());
    const struct {
        const char* table;
        const QString& id;
    } own[] = {{"stock_transaction", saleId}, {"sale_item_batches", saleId}, {"stock_transaction", purchaseId}, {"purchase_item_batches", purchaseId}};
    for (const auto& r : own) {
        const QStringList reads = readsOf(seen, QString::fromLatin1(r.table), r.id);
        EXPECT_TRUE(reads.isEmpty()) << r.table << ":\n" << reads.join(QLatin1Char('\n')).toStdString();
    }

    // The rows of a document in a table (the deleted ones too): id -> deleted.
    const auto rowsOf = [&](const char* table, const char* column, const QString& id) {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text,
        // while the id is bound. Deleted rows are included on purpose: an edit that marked the old
        // row deleted and inserted a new one would show up as two entries.
        std::map<QString, bool> out;
        for (const auto& r : rows(QStringLiteral("SELECT id, deleted_at IS NOT NULL AS gone FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column)),
                                  {db::toSql(id)}))
            out[r.readText(QStringLiteral("id"))] = r.readInt(QStringLiteral("gone")) != 0;
        return out;
    };
    const auto saleMovements = rowsOf("stock_transaction", "sale_id", saleId);
    const auto salePicks = rowsOf("sale_item_batches", "sale_id", saleId);
    const auto purchaseMovements = rowsOf("stock_transaction", "purchase_id", purchaseId);
    const auto purchaseRows = rowsOf("purchase_item_batches", "purchase_id", purchaseId);
    // One line with one pick must give one row in each table. This also keeps the comparison after
    // the edits from passing on two empty maps.
    for (const auto* written : {&saleMovements, &salePicks, &purchaseMovements, &purchaseRows})
        ASSERT_EQ(written->size(), 1u);

    // The edit keeps the line id and the batch and changes only the quantity, from 2 to 4, with
    // the total following as 4 x 100. The purchase below goes from 3 to 5 in the same way.
    SaleModel sale = *repo<SaleRepository>()->getById(saleId);
    sale.totalAmount = sale.totalAmountWithTax = 400;
    waitForTask(sales.updateSale(sale, {saleLine(QStringLiteral("item-a"), 4, 100, QStringLiteral("u-box"), line)}, {}, Json::array(), {},
                                 BatchSelections{{line, {pick(QStringLiteral("batch-1"), 4)}}}));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    PurchaseModel purchase = *repo<PurchaseRepository>()->getById(purchaseId);
    purchase.totalAmount = purchase.totalAmountWithTax = 500;
    waitForTask(purchases.updatePurchaseOrder(purchase, {purchaseLine(QStringLiteral("item-a"), 5, 100, QStringLiteral("u-box"), line)}, {},
                                              Json::array(), {}, {{line, {pick(QStringLiteral("batch-1"), 5)}}}));
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();

    // The same rows, live: written over, not added to.
    const struct {
        const char* what;
        std::map<QString, bool> before;
        std::map<QString, bool> after;
    } edited[] = {{"sale movements", saleMovements, rowsOf("stock_transaction", "sale_id", saleId)},
                  {"sale picks", salePicks, rowsOf("sale_item_batches", "sale_id", saleId)},
                  {"purchase movements", purchaseMovements, rowsOf("stock_transaction", "purchase_id", purchaseId)},
                  {"purchase batch rows", purchaseRows, rowsOf("purchase_item_batches", "purchase_id", purchaseId)}};
    // Map equality covers both the ids and the deleted flags, so a replaced row, an added row and
    // a row marked deleted each fail.
    for (const auto& e : edited)
        EXPECT_EQ(e.after, e.before) << e.what;
    // The batch starts at 50, the edited sale takes 4 and the edited purchase brings 5, giving 51.
    // Had the edits been added on top of the first quantities, it would be 50 - 2 - 4 + 3 + 5 =
    // 52.
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 50 - 4 + 5);
    expectBooksConsistent("after the edits");
}
