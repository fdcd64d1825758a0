#include "document_list_fixture.h"

#include "cubit/document_list/bills_totals_store.h"
#include "repositories/document_list_totals.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "support/editor_holder_parts.h"

namespace {

double sumTotals(const std::vector<SeededDoc>& docs)
{
    double s = 0;
    for (const auto& d : docs)
        s += d.ledgerAmount.value_or(0);
    return s;
}

} // namespace

TEST_F(DocumentListTest, PagesSearchDaysAndFirmsGiveTheRowsAndCountsWorkedOutBesideTheQuery)
{
    const auto docs = seed(false, 2, 120);
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();

    struct Case {
        const char* name;
        std::function<void(DocumentListController&)> apply;
    };
    const std::vector<Case> cases{
        {"first page", [](DocumentListController&) {}},
        {"third page", [](DocumentListController& c) { c.setPage(2); }},
        {"search by party", [](DocumentListController& c) { c.setSearchText(QStringLiteral("chetan")); }},
        {"search by number", [](DocumentListController& c) { c.setSearchText(QStringLiteral("1011")); }},
        {"firm", [](DocumentListController& c) { c.setFirm(kFirm); }},
        {"warehouse", [](DocumentListController& c) { c.setWarehouse(QStringLiteral("wh-1")); }},
        {"all warehouses entry", [](DocumentListController& c) { c.setWarehouse(QStringLiteral("all")); }},
        {"days", [](DocumentListController& c) {
             c.setFromDay(day(10).date());
             c.setToDay(day(19).date());
         }},
        {"days, firm and search together", [](DocumentListController& c) {
             c.setFromDay(day(0).date());
             c.setToDay(day(40).date());
             c.setFirm(QString(kCompanyId));
             c.setSearchText(QStringLiteral("Asha"));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.resetFilters();
        k.apply(c);
        const DocumentListView v = c.view();
        ASSERT_EQ(v.phase, DocumentListView::Phase::loaded);
        const auto want = expected(docs, c.filters());
        EXPECT_EQ(v.totalCount, qint64(want.size()));
        const size_t first = size_t(c.filters().page) * 15;
        EXPECT_EQ(v.rows.size(), std::min<size_t>(15, want.size() > first ? want.size() - first : 0));
        QSet<QString> wantIds;
        for (const auto& d : want)
            wantIds.insert(d.id);
        for (const auto& r : v.rows)
            EXPECT_TRUE(wantIds.contains(r.documentId())) << r.documentId().toStdString();
    }
}

TEST_F(DocumentListTest, TheToDayIncludesTheWholeDay)
{
    auto docs = seed(false, 2, 0);
    SeededDoc late{.id = QStringLiteral("late"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0],
                   .orderNo = QStringLiteral("L-1"), .orderDate = day(5, 23, 59).addSecs(30), .total = 50, .ledgerAmount = 50};
    store(false, 2, late, 0);
    SeededDoc next = late;
    next.id = QStringLiteral("next-day");
    next.orderNo = QStringLiteral("L-2");
    next.orderDate = day(6, 0, 0);
    store(false, 2, next, 1);

    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    c.setFromDay(day(5).date());
    c.setToDay(day(5).date());
    EXPECT_EQ(ids(c.view()), (QSet<QString>{QStringLiteral("late")}));
    ASSERT_TRUE(waitFor([&] { return c.summary() && c.summary()->totalCount == 1; })) << "the summary follows the page";
}

TEST_F(DocumentListTest, SummaryShowsPlaceholdersFirstThenTheTotalsOfExactlyTheRowsFilters)
{
    const auto docs = seed(false, 2, 90);
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    EXPECT_FALSE(c.summary()); // before the totals arrive
    ASSERT_TRUE(waitFor([&] { return c.summary().has_value(); }));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 1)
            c.setFirm(kFirm);
        if (round == 2) {
            c.setSearchText(QStringLiteral("Bharat"));
            c.setToDay(day(30).date());
        }
        if (round > 0)
            EXPECT_FALSE(c.summary()); // the old figures never stand beside new rows
        ASSERT_TRUE(waitFor([&] { return c.summary().has_value(); }));
        const auto want = expected(docs, c.filters());
        // Each card counts and sums the same bills: the paid ones at their totals, the unpaid and
        // partly paid ones at what is still open on them.
        double unpaid = 0, paidBills = 0;
        qint64 unpaidCount = 0;
        for (const auto& d : want) {
            const bool open = d.ledgerBalance > 0.01;
            unpaid += open ? d.ledgerBalance : 0.0;
            paidBills += open ? 0.0 : *d.ledgerAmount;
            unpaidCount += open ? 1 : 0;
        }
        const BillsTotals& s = *c.summary();
        EXPECT_EQ(s.totalCount, qint64(want.size()));
        EXPECT_EQ(s.totalCount, c.view().totalCount); // the cards count what the table counts
        EXPECT_EQ(s.unpaidCount, unpaidCount);
        EXPECT_EQ(s.paidCount, qint64(want.size()) - unpaidCount);
        EXPECT_NEAR(s.totalAmount, sumTotals(want), 0.001);
        EXPECT_NEAR(s.unpaidAmount, unpaid, 0.001);
        EXPECT_NEAR(s.paidAmount, paidBills, 0.001);
    }
}

TEST_F(DocumentListTest, PurchaseBillTotalsCountThePaymentLinesInOneQuery)
{
    const auto docs = seed(true, 2, 45);
    DocumentListFilters f;
    f.warehouse = QStringLiteral("wh-2");
    const BillsTotals s = DocumentListTotals(db()).purchaseBills(kCompanyId, f);
    const auto want = expected(docs, f);
    double paidBills = 0, open = 0;
    qint64 unpaidCount = 0;
    for (const auto& d : want) {
        const double left = *d.ledgerAmount - d.paid;
        unpaidCount += left > 0.01 ? 1 : 0;
        open += left > 0.01 ? left : 0.0;
        paidBills += left > 0.01 ? 0.0 : *d.ledgerAmount;
    }
    EXPECT_EQ(s.totalCount, qint64(want.size()));
    EXPECT_EQ(s.unpaidCount, unpaidCount);
    EXPECT_NEAR(s.paidAmount, paidBills, 0.001);
    EXPECT_NEAR(s.totalAmount, sumTotals(want), 0.001);
    EXPECT_NEAR(s.unpaidAmount, open, 0.001);
}

TEST_F(DocumentListTest, ChoosingAFirmKeepsTheStatusAndAReloadKeepsEveryFilterTheBarShows)
{
    const auto docs = seed(true, 1, 60);
    DocumentListController c(DocumentKind::purchaseOrder, listParts(), granting(std::make_shared<QSet<QString>>(QSet<QString>{"delete_purchase_order"})));
    c.start();
    c.setStatus(2);
    c.setFirm(QString(kCompanyId));
    c.setFromDay(day(5).date());
    EXPECT_EQ(c.filters().status, 2);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto want = expected(docs, c.filters());
        EXPECT_EQ(c.view().totalCount, qint64(want.size()));
        for (const auto& r : c.view().rows) {
            EXPECT_EQ(r.status(), DocumentStatus::completed);
            EXPECT_EQ(r.purchase()->purchase.companyId, kCompanyId);
            EXPECT_GE(r.orderDate().date(), day(5).date());
        }
    };
    check("filters set");
    c.reloadAfterChange();
    check("reload after the editor");

    // Delete an active order of the firm: the holder reloads without filters; the list shows the
    // bar's filters again.
    c.setStatus(1);
    const auto before = c.view();
    ASSERT_FALSE(before.rows.empty());
    const QString victim = before.rows.front().documentId();
    const auto deleted = waitForTask(c.deleteDocument(victim));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(c.view().totalCount, before.totalCount - 1);
    for (const auto& r : c.view().rows) {
        EXPECT_EQ(r.status(), DocumentStatus::active);
        EXPECT_EQ(r.purchase()->purchase.companyId, kCompanyId);
        EXPECT_NE(r.documentId(), victim);
    }
}

TEST_F(DocumentListTest, ResetKeepsTheSearchOnlyInSaleOrders)
{
    seed(false, 1, 10);
    DocumentListController orders(DocumentKind::saleOrder, listParts(), granting(std::make_shared<QSet<QString>>()));
    orders.start();
    orders.setSearchText(QStringLiteral("100"));
    orders.setStatus(1);
    orders.setFirm(kFirm);
    orders.resetFilters();
    EXPECT_EQ(orders.filters().searchText, QStringLiteral("100"));
    EXPECT_FALSE(orders.filters().status);
    EXPECT_FALSE(orders.filters().firm);

    DocumentListController bills(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    bills.start();
    bills.setSearchText(QStringLiteral("100"));
    bills.setToDay(day(3).date());
    bills.resetFilters();
    EXPECT_EQ(bills.filters(), DocumentListFilters{});
}

TEST_F(DocumentListTest, ASavedDocumentReachesTheShownPageAndAnotherPageStaysOnePage)
{
    auto docs = seed(false, 2, 40);
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    ASSERT_TRUE(waitFor([&] { return c.view().totalCount == 40; })); // the live query's first answer
    int changes = 0;
    QObject::connect(&c, &DocumentListController::changed, [&] { ++changes; });

    SeededDoc fresh{.id = QStringLiteral("fresh"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[1],
                    .orderNo = QStringLiteral("9999"), .orderDate = QDateTime::currentDateTime(), .total = 10, .ledgerAmount = 10};
    store(false, 2, fresh, 1);
    ASSERT_TRUE(waitFor([&] { return ids(c.view()).contains(QStringLiteral("fresh")); }));
    EXPECT_EQ(c.view().totalCount, 41);
    EXPECT_EQ(c.view().rows.size(), 15u);
    EXPECT_GE(changes, 1);

    // On page 2 a new document re-reads page 2: still 15 rows, the right ones.
    c.setPage(1);
    const auto page2 = ids(c.view());
    SeededDoc another = fresh;
    another.id = QStringLiteral("another");
    another.orderNo = QStringLiteral("9998");
    store(false, 2, another, 2);
    ASSERT_TRUE(waitFor([&] { return c.view().totalCount == 42; }));
    EXPECT_EQ(c.view().rows.size(), 15u);
    EXPECT_EQ(c.view().page, 1);
    EXPECT_FALSE(ids(c.view()).contains(QStringLiteral("another")));
}

TEST_F(DocumentListTest, TheBillListsAskTheRightsAtEveryLoadTheOrderListsOnce)
{
    seed(false, 2, 3);
    seed(false, 1, 3);
    auto keys = std::make_shared<QSet<QString>>(QSet<QString>{"create_sale_bill", "create_sale_order"});
    DocumentListController bills(DocumentKind::saleBill, listParts(), granting(keys));
    DocumentListController orders(DocumentKind::saleOrder, listParts(), granting(keys));
    bills.start();
    orders.start();
    EXPECT_TRUE(bills.permissions().canCreate);
    EXPECT_TRUE(orders.permissions().canCreate);
    keys->clear();
    bills.loadData();
    orders.loadData();
    EXPECT_FALSE(bills.permissions().canCreate);
    EXPECT_TRUE(orders.permissions().canCreate);     // drawn with the rights of the start
    EXPECT_FALSE(orders.currentPermissions().canCreate); // but an action asks again
}

TEST_F(DocumentListTest, ThePageTurnReadsItsPageAloneAndTheCardsTotalsAreReadOncePerFilterUntilAWrite)
{
    const auto docs = seed(false, 2, 40);
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    ASSERT_TRUE(waitFor([&] { return c.summary().has_value(); }));
    const auto store = getIt().get<BillsTotalsStore>();
    const int reads = store->reads();

    // A page turn: the page's rows, neither their count nor the totals again; the cards stay.
    QStringList seen;
    db()->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) { seen << sql; });
    c.setPage(1);
    db()->connection().setStatementObserver({});
    EXPECT_EQ(c.view().page, 1);
    EXPECT_EQ(c.view().totalCount, 40);
    EXPECT_EQ(int(c.view().rows.size()), DocumentListController::pageSize);
    EXPECT_FALSE(seen.isEmpty());
    for (const QString& sql : seen)
        EXPECT_FALSE(sql.contains(QLatin1String("COUNT("), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_TRUE(c.summary()) << "the cards of the same filters stay through a page turn";

    // Another list of the same filters takes the kept totals at once.
    DocumentListController other(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    other.start();
    ASSERT_TRUE(other.summary());
    EXPECT_EQ(other.summary()->totalCount, 40);
    EXPECT_EQ(store->reads(), reads);

    // A bill saved: both lists' cards are read again, once, and count it; so is the page's count.
    seed(false, 2, 1, 40);
    ASSERT_TRUE(waitFor([&] { return c.summary() && c.summary()->totalCount == 41 && other.summary() && other.summary()->totalCount == 41; }));
    EXPECT_EQ(store->reads(), reads + 1);
    c.setPage(2);
    EXPECT_EQ(c.view().totalCount, 41);
}
