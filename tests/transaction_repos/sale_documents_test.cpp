#include "txn_fixture.h"

#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/companies_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sales_table.h"
#include "support/texts_of.h"

namespace {

class SaleDocumentsTest : public TxnTest {
protected:
    SaleModel sale(const QString& id, qint64 type = 2, std::optional<QString> orderNo = std::nullopt,
                   QDateTime createdAt = at(1), std::optional<QString> prefixId = std::nullopt)
    {
        SaleModel m = documentOf<SaleModel>(id, type, createdAt);
        if (orderNo)
            m.orderNo = orderNo;
        m.customerId = QStringLiteral("p1");
        m.prefixId = prefixId;
        m.totalAmount = 100;
        return m;
    }

    TransactionModel ledger(const QString& id, const QString& saleId, double amount, double balance)
    {
        TransactionModel t = ledgerRow(id, QStringLiteral("tt-bill"), amount, balance);
        t.saleId = saleId;
        return t;
    }

    SaleListFilter bills() const
    {
        SaleListFilter f;
        f.companyId = kCompany;
        f.type = DocumentType::bill;
        return f;
    }

    QStringList ids(const std::vector<SaleOrderListItem>& rows)
    {
        return test_support::textsOf(rows, [](const SaleOrderListItem& r) { return *r.sale.id; });
    }
};

TEST_F(SaleDocumentsTest, UpsertKeepsTheLargerVersionAndTheCreationTimeAndRevivesADeletedRow)
{
    auto sales = repo<SaleRepository>();
    sales->insert(sale(QStringLiteral("s1")).copyWith({.version = 5}));
    sales->softDelete(QStringLiteral("s1"), at(2));
    EXPECT_FALSE(sales->getById(QStringLiteral("s1")));

    struct Case { qint64 incoming; qint64 stored; };
    for (const Case c : {Case{3, 5}, Case{9, 9}}) {
        sales->upsert(sale(QStringLiteral("s1")).copyWith({.createdAt = at(20), .version = c.incoming}));
        const auto back = sales->getById(QStringLiteral("s1"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->version, c.stored);
        EXPECT_EQ(back->createdAt, at(1));
        EXPECT_FALSE(back->isSynced);
    }
    EXPECT_THROW(sales->upsert(sale(QStringLiteral("x")).copyWith({.id = std::optional<QString>()})), std::invalid_argument);
}

TEST_F(SaleDocumentsTest, NumberSeriesQueriesKeepToTheirSeries)
{
    auto sales = repo<SaleRepository>();
    auto c = CompaniesCompanion();
    c.id = QStringLiteral("firm-1");
    c.businessName = QStringLiteral("Firm");
    c.name = QStringLiteral("Firm");
    c.parentCompanyId = std::optional<QString>(kCompany);
    c.updatedAt = at(1);
    database->insert(database->companies(), c);

    sales->insert(sale(QStringLiteral("a"), 1, QStringLiteral("1"), at(1)));
    sales->insert(sale(QStringLiteral("b"), 1, QStringLiteral("2"), at(2)).copyWith({.companyId = QStringLiteral("firm-1")}));
    sales->insert(sale(QStringLiteral("c"), 1, QStringLiteral("7"), at(3), QStringLiteral("px")));
    sales->insert(sale(QStringLiteral("d"), 2, QStringLiteral("9"), at(4)));
    const auto scope = txn_support::companyAndChildIdsFrom(database)(kCompany);
    EXPECT_EQ(scope, (std::vector<QString>{kCompany, QStringLiteral("firm-1")}));

    EXPECT_EQ(sales->getLastRecord(kYear, scope, std::nullopt, DocumentType::order)->id, QStringLiteral("b"));
    EXPECT_EQ(sales->getLastRecord(kYear, scope, QStringLiteral("px"), DocumentType::order)->id, QStringLiteral("c"));
    EXPECT_FALSE(sales->getLastRecord(kYear, scope, QStringLiteral("other"), DocumentType::order));
    EXPECT_EQ(sales->getAllSalesByType(scope, kYear, std::nullopt, DocumentType::order).size(), 2u);

    EXPECT_TRUE(sales->isOrderNumberExists(kCompany, std::nullopt, kYear, QStringLiteral("1"), std::nullopt, DocumentType::order));
    EXPECT_FALSE(sales->isOrderNumberExists(kCompany, QStringLiteral("a"), kYear, QStringLiteral("1"), std::nullopt, DocumentType::order));
    EXPECT_FALSE(sales->isOrderNumberExists(kCompany, std::nullopt, kYear, QStringLiteral("2"), std::nullopt, DocumentType::order)); // firm's
    EXPECT_FALSE(sales->isOrderNumberExists(kCompany, std::nullopt, kYear, QStringLiteral("9"), std::nullopt, DocumentType::order)); // a bill
    EXPECT_EQ(*sales->getMaxCreatedAt(), at(4));
    EXPECT_EQ(*sales->getMaxCreatedAt(QStringLiteral("d")), at(3));
}

TEST_F(SaleDocumentsTest, AnEditMovesTheSaleToTheTopWithoutTouchingItsCreationTime)
{
    auto sales = repo<SaleRepository>();
    sales->insert(sale(QStringLiteral("old"), 2, std::nullopt, at(1)));
    sales->insert(sale(QStringLiteral("new"), 2, std::nullopt, at(2)));
    EXPECT_EQ(ids(sales->getPaginatedWithDetails(bills(), 0, 15)), (QStringList{"new", "old"}));

    sales->bumpCreatedAt(QStringLiteral("old"));
    EXPECT_EQ(ids(sales->getPaginatedWithDetails(bills(), 0, 15)), (QStringList{"old", "new"}));
    EXPECT_EQ(sales->getById(QStringLiteral("old"))->createdAt, at(1));

    // A clock behind the newest edit still puts the bumped sale strictly on top.
    SalesCompanion future;
    future.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime().addDays(3));
    database->update(database->sales(), future, database->sales().id().equals(QStringLiteral("new")));
    sales->bumpCreatedAt(QStringLiteral("old"));
    EXPECT_EQ(ids(sales->getPaginatedWithDetails(bills(), 0, 15)), (QStringList{"old", "new"}));
}

TEST_F(SaleDocumentsTest, ListPagesSearchDateBoundsAndLiveTransactionsOnly)
{
    auto sales = repo<SaleRepository>();
    addParty(QStringLiteral("p1"), QStringLiteral("Asha Traders"), QStringLiteral("  "), QStringLiteral("98"));
    addPrefix(QStringLiteral("px"), QStringLiteral("INV-"));
    for (int i = 1; i <= 20; ++i)
        sales->insert(sale(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), 2, QString::number(i), at(i, 9),
                           i == 7 ? std::optional<QString>(QStringLiteral("px")) : std::nullopt));
    sales->insert(sale(QStringLiteral("ghost"), 2, QStringLiteral("g"), at(21)).copyWith({.companyId = QStringLiteral("other")}));
    auto tr = repo<TransactionRepository>();
    tr->insert(ledger(QStringLiteral("t-old"), QStringLiteral("s07"), 100, 100).copyWith({.deletedAt = std::optional(at(2))}));
    tr->insert(ledger(QStringLiteral("t-new"), QStringLiteral("s07"), 100, 40));

    struct Case { const char* name; std::optional<QString> search; std::optional<QDateTime> from, to; int page; QStringList expected; qint64 count; };
    const std::vector<Case> cases{
        {"second page", std::nullopt, std::nullopt, std::nullopt, 1, {"s05", "s04", "s03", "s02", "s01"}, 20},
        {"prefix and number", QStringLiteral("INV-7"), std::nullopt, std::nullopt, 0, {"s07"}, 1},
        {"party name any case", QStringLiteral("asha"), std::nullopt, std::nullopt, 2, {}, 20},
        {"whole last day", std::nullopt, at(3, 0), txn_support::endOfDay(at(4)), 0, {"s04", "s03"}, 2},
        {"wildcards are text", QStringLiteral("%"), std::nullopt, std::nullopt, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaleListFilter f = bills();
        f.searchText = c.search;
        f.fromDate = c.from;
        f.toDate = c.to;
        EXPECT_EQ(ids(sales->getPaginatedWithDetails(f, c.page, 15)), c.expected);
        EXPECT_EQ(sales->getTotalCount(f), c.count);
    }
    SaleListFilter f = bills();
    f.searchText = QStringLiteral("INV-7");
    const auto rows = sales->getPaginatedWithDetails(f, 0, 15);
    ASSERT_EQ(rows.size(), 1u);  // the deleted ledger row does not list the sale twice
    EXPECT_EQ(rows[0].transaction->id, QStringLiteral("t-new"));
    EXPECT_EQ(rows[0].formattedSoNumber(), QStringLiteral("# INV-7"));
    EXPECT_EQ(rows[0].partyName, QStringLiteral("Asha Traders"));
    EXPECT_FALSE(rows[0].businessName);

    const QVariantMap summary = sales->getSaleBillsSummary(std::nullopt, kCompany, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(summary.value("totalCount").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(summary.value("unpaidAmount").toDouble(), 40);
    EXPECT_DOUBLE_EQ(summary.value("paidAmount").toDouble(), 60);
}

TEST_F(SaleDocumentsTest, MissingCustomerListsAsUnknown)
{
    repo<SaleRepository>()->insert(sale(QStringLiteral("s1")).copyWith({.companyId = kCompany}));
    const auto rows = repo<SaleRepository>()->getPaginatedWithDetails(bills(), 0, 15);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].partyName, QStringLiteral("Unknown Customer"));
    EXPECT_EQ(rows[0].partyMobile, QString());
    EXPECT_FALSE(rows[0].transaction);
    EXPECT_EQ(rows[0].formattedSoNumber(), QStringLiteral("# s1"));
}

TEST_F(SaleDocumentsTest, TheRecentRowStreamFiresOncePerCommitAndNeverAfterARollback)
{
    auto sales = repo<SaleRepository>();
    std::vector<std::size_t> sizes;
    auto sub = sales->watchRecentSales(bills(), 2, [&](const std::vector<SaleOrderListItem>& rows) { sizes.push_back(rows.size()); });
    ASSERT_EQ(sizes, (std::vector<std::size_t>{0}));
    database->transaction([&] {
        sales->insert(sale(QStringLiteral("a")));
        sales->insert(sale(QStringLiteral("b")));
        sales->insert(sale(QStringLiteral("c")));
    });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 2}));
    EXPECT_THROW(database->transaction([&] {
        sales->insert(sale(QStringLiteral("d")));
        throw std::runtime_error("abort");
    }), std::runtime_error);
    EXPECT_EQ(sizes.size(), 2u);
    sub.cancel();
    sales->insert(sale(QStringLiteral("e")));
    EXPECT_EQ(sizes.size(), 2u);
}

TEST_F(SaleDocumentsTest, PicksKeepTheirOwnIdsAndMatchOnSaleLineAndBatch)
{
    auto picks = repo<SaleItemBatchRepository>();
    SaleItemBatchModel p = batchRowOf<SaleItemBatchModel>(QStringLiteral("line-1"), QStringLiteral("b1"), QStringLiteral("i1"), QStringLiteral("B-2"), QStringLiteral("Banana"));
    p.quantity = 2;
    SaleItemBatchModel second = p;
    second.batchId = QStringLiteral("b2");
    second.batchNumber = QStringLiteral("B-1");
    SaleItemBatchModel apple = p;
    apple.saleItemId = QStringLiteral("line-2");
    apple.itemId = QStringLiteral("i2");
    apple.itemName = QStringLiteral("Apple");
    apple.batchNumber = QStringLiteral("Z");
    SaleItemBatchModel again = p;
    again.quantity = 5;
    picks->insertSaleItemBatches({p, second, apple, again});

    const auto stored = picks->getBatchesForSale(QStringLiteral("s1"));
    ASSERT_EQ(stored.size(), 3u);  // two batches of one line both kept; the repeat replaced its pick
    EXPECT_EQ(stored[0].itemName, QStringLiteral("Apple"));
    EXPECT_EQ(stored[1].batchNumber, QStringLiteral("B-1"));
    EXPECT_EQ(stored[2].quantity, 5);
    auto& t = database->saleItemBatches();
    QSet<QString> rowIds;
    for (const auto& r : database->select(t).get()) {
        EXPECT_NE(r.id, r.saleItemId);
        rowIds.insert(r.id);
    }
    EXPECT_EQ(rowIds.size(), 3);

    SaleItemBatchModel pulled = p;
    pulled.batchMrp = 50;
    picks->upsert(pulled);
    pulled.batchMrp.reset();
    picks->upsert(pulled);  // an absent MRP keeps the stored one
    EXPECT_EQ(picks->getBatchesForSale(QStringLiteral("s1"))[2].batchMrp, 50);
    picks->softDeleteBatchesForSale(QStringLiteral("s1"));
    EXPECT_TRUE(picks->getBatchesForSale(QStringLiteral("s1")).empty());
}

// The picks of a bill come in the order an ORDER BY over item name and batch number gives (their
// UTF-8 bytes), equal pairs in the order of the bill's index (line, then batch).
TEST_F(SaleDocumentsTest, PicksComeInTheOrderOfTheirItemNameAndBatchNumber)
{
    struct Pick {
        const char* line;
        const char* batch;
        QString itemName;
        QString batchNumber;
    };
    const Pick cases[] = {
        {"line-3", "b1", QStringLiteral("apple"), QStringLiteral("L1")},
        {"line-1", "b2", QStringLiteral("Apple"), QStringLiteral("L2")},  // capitals before small letters
        {"line-1", "b1", QStringLiteral("Apple"), QStringLiteral("L10")}, // "L10" after "L1", before "L2"
        {"line-2", "b3", QStringLiteral("Apples"), QStringLiteral("L1")}, // a longer text after its beginning
        {"line-2", "b1", QStringLiteral("Apple"), QStringLiteral("L1")},
        {"line-4", "b9", QStringLiteral("\u00e9clair"), QStringLiteral("A")},   // beyond ASCII: after every small letter
        {"line-4", "b2", QString::fromUtf8("\xf0\x9d\x92\x9c"), QStringLiteral("A")}, // beyond the first plane: after U+FF5A
        {"line-4", "b3", QStringLiteral("\uff5a"), QStringLiteral("A")},
        {"line-5", "b2", QStringLiteral("Apple"), QStringLiteral("L1")}, // equal to line-2's pick: the index's order
        {"line-0", "b7", QStringLiteral("Apple"), QStringLiteral("L1")},
    };
    std::vector<SaleItemBatchModel> rows;
    for (const Pick& c : cases)
        rows.push_back(batchRowOf<SaleItemBatchModel>(QString::fromLatin1(c.line), QString::fromLatin1(c.batch), QStringLiteral("i1"),
                                                      c.batchNumber, c.itemName));
    auto picks = repo<SaleItemBatchRepository>();
    picks->insertSaleItemBatches(rows);

    // What the statement ordering by the two texts itself gives, read along the same index.
    QStringList expected;
    for (const auto& r : database->customSelect(QStringLiteral("SELECT sale_item_id || '/' || batch_id AS pair FROM sale_item_batches INDEXED BY "
                                                               "idx_sale_item_batches_line_batch WHERE sale_id = 's1' AND deleted_at IS NULL "
                                                               "ORDER BY item_name, batch_number")))
        expected << r.readText(QStringLiteral("pair"));
    QStringList pairs;
    for (const auto& p : picks->getBatchesForSale(QStringLiteral("s1")))
        pairs << p.saleItemId + QLatin1Char('/') + p.batchId;
    ASSERT_EQ(pairs.size(), int(std::size(cases)));
    EXPECT_EQ(pairs, expected);
    // The first plane's U+FF5A before the pair of surrogates, equal pairs by line and batch.
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("line-0/b7"), QStringLiteral("line-2/b1"), QStringLiteral("line-5/b2"), QStringLiteral("line-1/b1"),
                                  QStringLiteral("line-1/b2"), QStringLiteral("line-2/b3"), QStringLiteral("line-3/b1"), QStringLiteral("line-4/b9"),
                                  QStringLiteral("line-4/b3"), QStringLiteral("line-4/b2")}));
}

TEST_F(SaleDocumentsTest, APickKeepsEveryFieldOfItsBatch)
{
    auto picks = repo<SaleItemBatchRepository>();
    const auto [full, bare] = wholeAndBareBatchRows(
        batchRowOf<SaleItemBatchModel>(QStringLiteral("line-1"), QStringLiteral("b1"), QStringLiteral("i1"), QStringLiteral("B-2"),
                                       QStringLiteral("Banana")),
        {.quantity = 3, .unitPrice = 20, .totalAmount = 60, .mrp = 25, .costPrice = 18, .sellingPrice = 21.5}, QStringLiteral("BN"),
        QStringLiteral("dozen"));
    picks->insertSaleItemBatches({full, bare});
    const auto stored = picks->getBatchesForSale(QStringLiteral("s1"));
    ASSERT_EQ(stored.size(), 2u);
    auto& t = database->saleItemBatches();
    EXPECT_FALSE(database->select(t).where(t.batchId().equals(QStringLiteral("b2"))).getSingle().itemUnit);
    expectRowsReadBackWhole(stored, {&full, &bare});
}

TEST_F(SaleDocumentsTest, LinesWithNamesShowTheirOwnBatchNumbers)
{
    auto lines = repo<SaleItemRepository>();
    SaleItemModel a;
    a.id = QStringLiteral("line-1");
    a.saleId = QStringLiteral("s1");
    a.productId = QStringLiteral("missing-item");
    a.unitId = QStringLiteral("u1");
    a.createdAt = at(1);
    SaleItemModel b = a;
    b.id = QStringLiteral("line-2");
    lines->insert(a);
    lines->insert(b);
    repo<SaleItemBatchRepository>()->insertSaleItemBatches(
        {batchRowOf<SaleItemBatchModel>(QStringLiteral("line-2"), QStringLiteral("b1"), QStringLiteral("missing-item"), QStringLiteral("LOT-9"),
                                        QStringLiteral("Gone"))});

    const auto named = lines->getBySaleIdWithNames(QStringLiteral("s1"));
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].itemName, QString());
    EXPECT_FALSE(named[0].unitShortName);
    EXPECT_FALSE(named[0].batchNumbers);
    EXPECT_EQ(named[1].batchNumbers, QStringLiteral("LOT-9"));
    lines->softDelete(QStringLiteral("line-1"));
    EXPECT_EQ(lines->getBySaleId(QStringLiteral("s1")).size(), 1u);
}

TEST_F(SaleDocumentsTest, PointOfSaleDayTotals)
{
    auto sales = repo<SaleRepository>();
    SaleModel bill = sale(QStringLiteral("bill"), 2, std::nullopt, at(5, 23, 59, 59)).copyWith({});
    bill.isPosEntry = true;
    bill.totalAmount = 1000;
    bill.totalDiscount = 100;
    bill.totalTax = 90;
    bill.totalAmountWithTax = 990;
    SaleModel ret = sale(QStringLiteral("ret"), 3, std::nullopt, at(5, 8));
    ret.isPosEntry = true;
    ret.totalAmountWithTax = 200;
    SaleModel nextDay = sale(QStringLiteral("next"), 2, std::nullopt, at(6, 0));
    nextDay.isPosEntry = true;
    for (const auto& s : {bill, ret, nextDay})
        sales->insert(s);
    SaleItemModel line;
    line.id = QStringLiteral("l1");
    line.saleId = QStringLiteral("bill");
    line.productId = QStringLiteral("i");
    line.unitId = QStringLiteral("u");
    line.quantity = 2.9;
    line.createdAt = at(5);
    repo<SaleItemRepository>()->insert(line);
    line.id = QStringLiteral("l2");
    line.quantity = 1.5;
    repo<SaleItemRepository>()->insert(line);

    // The return is a refund, not a bill; the items sold are the summed quantities; the bill's
    // total with tax is already net of its discount.
    const QVariantMap day = sales->getPosSalesDataForDate(kCompany, at(5, 12));
    EXPECT_EQ(day.value("totalBills").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(day.value("totalItemsSold").toDouble(), 4.4);
    EXPECT_DOUBLE_EQ(day.value("netSales").toDouble(), 990);
    EXPECT_DOUBLE_EQ(day.value("closingCash").toDouble(), 990);
    EXPECT_DOUBLE_EQ(day.value("returns").toDouble(), 200);
    const auto counters = sales->getCounterWiseSalesReport(kCompany, at(5, 12));
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0].value("counterName").toString(), QStringLiteral("Terminal"));
    EXPECT_EQ(counters[0].value("cashierName").toString(), QStringLiteral("Unknown"));
    EXPECT_EQ(counters[0].value("totalBills").toLongLong(), 1);
    EXPECT_DOUBLE_EQ(counters[0].value("refunds").toDouble(), 200);
    const auto tax = sales->getTaxSummaryReport(kCompany, at(5, 12));
    ASSERT_EQ(tax.size(), 1u);
    EXPECT_EQ(tax[0].value("taxType").toString(), QStringLiteral("GST"));
}

}  // namespace

// The search finds exactly what the text in the number, reference, party name, prefix or prefix
// and number together finds when each row is joined with its party and prefix: a table of texts
// that start, end or run across the prefix, change case, hold wildcards or other scripts.
TEST_F(SaleDocumentsTest, SearchFindsWhatTheJoinedRowsHold)
{
    auto sales = repo<SaleRepository>();
    addParty(QStringLiteral("p1"), QStringLiteral("Asha Traders"));
    addParty(QStringLiteral("p2"), QStringLiteral("मीना स्टोर्स"));
    addPrefix(QStringLiteral("px"), QStringLiteral("INV-"));
    addPrefix(QStringLiteral("py"), QStringLiteral("SO/25_"));
    const QStringList prefixes{QStringLiteral("px"), QStringLiteral("py"), QString()};
    const QStringList numbers{QStringLiteral("7"), QStringLiteral("17"), QStringLiteral("70%"), QStringLiteral("A-12"), QStringLiteral("२५")};
    int n = 0;
    for (const QString& prefix : prefixes)
        for (const QString& number : numbers) {
            SaleModel m = sale(QStringLiteral("s%1").arg(n, 2, 10, QLatin1Char('0')), 2, number, at(1 + n),
                               prefix.isEmpty() ? std::nullopt : std::optional<QString>(prefix));
            m.customerId = n % 3 == 0 ? QStringLiteral("p2") : n % 3 == 1 ? QStringLiteral("p1") : QStringLiteral("nobody");
            if (n % 4 == 0)
                m.referenceNo = QStringLiteral("PO-%1").arg(n);
            sales->insert(m);
            ++n;
        }
    const QStringList texts{QStringLiteral("7"), QStringLiteral("V-7"), QStringLiteral("nv-1"), QStringLiteral("-"), QStringLiteral("INV-"),
                            QStringLiteral("_7"), QStringLiteral("25_A"), QStringLiteral("/25_2"), QStringLiteral("0%"), QStringLiteral("%"),
                            QStringLiteral("asha"), QStringLiteral("मीना"), QStringLiteral("po-8"), QStringLiteral("-A-1"),
                            QStringLiteral("_२५"), QString(70, QLatin1Char('7')), QStringLiteral("nothing")};
    const QString reference = QStringLiteral(
        "SELECT s.id AS id FROM sales s LEFT JOIN parties p ON p.id = s.customer_id LEFT JOIN prefix_settings ps ON ps.id = s.prefix_id "
        "WHERE s.company_id = ?1 AND s.deleted_at IS NULL AND s.type = 2 AND (s.order_no LIKE ?2 ESCAPE '\\' OR p.name LIKE ?2 ESCAPE '\\' "
        "OR s.reference_no LIKE ?2 ESCAPE '\\' OR ps.prefix LIKE ?2 ESCAPE '\\' OR (ps.prefix || s.order_no) LIKE ?2 ESCAPE '\\') "
        "ORDER BY COALESCE(s.updated_at, s.created_at) DESC, s.created_at DESC");
    int found = 0;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStringList expected;
        for (const auto& r : database->customSelect(reference, {db::toSql(kCompany), db::toSql(QStringLiteral("%") + db::escapeLike(text) + QStringLiteral("%"))}))
            expected << r.readText(QStringLiteral("id"));
        SaleListFilter f = bills();
        f.searchText = text;
        EXPECT_EQ(ids(sales->getPaginatedWithDetails(f, 0, 50)), expected);
        EXPECT_EQ(sales->getTotalCount(f), expected.size());
        found += int(expected.size());
    }
    EXPECT_GT(found, 30);
}
