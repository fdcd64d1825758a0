/*
 * Checks the stored GST sums against figures worked out independently from the live documents,
 * lines and charges. The fixture class reads three views of the same figures into maps of one
 * shape: one computed from the source tables, one from the month sums, and one added up from each
 * document's own rows. Tests change bills and purchases through the app or by plain SQL, then
 * require the three maps to be equal. Further tests cover rollback, failing writes, reopening a
 * damaged file, periods that cut through a month, and missing source tables. Amounts are compared
 * as whole hundredths, so equality is exact.
 */
#include "reports/gst/gst_fixture.h"

#include "item_import/fault_injector.h"

#include "db/gst_report_sums.h"
#include "db/stock_movement_totals.h"
#include "db/tax_split_sql.h"
#include "repositories/gst_rate_report_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_repository.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {

// Rounds to the nearest hundredth instead of truncating: 1.15 * 100 is 114.99999999999999 as a
// double, which a plain cast would turn into 114, while this gives 115. Halves go away from zero,
// so negative amounts mirror positive ones.
qint64 cents(double v)
{
    return std::llround(v * 100);
}

// One group of sums as the lines give it: side, company, kind, month, party, rate key.
using Key = std::tuple<int, QString, qint64, qint64, QString, qint64>;
using Sums = std::map<Key, std::vector<qint64>>;

std::vector<qint64> figures(const gst_report_sums::Figures& f)
{
    return {f.documents, f.valueP, f.lines, f.unreadableLines, f.taxableP, f.igstP, f.cgstP, f.sgstP, f.cessP, f.otherTaxP, f.otherCgstP, f.otherSgstP};
}

// Adds position by position, so both vectors must list their figures in the same order. `v` must
// not be longer than a non-empty `into`.
void add(std::vector<qint64>& into, const std::vector<qint64>& v)
{
    // Callers pass `out[key]`, and the map creates an empty vector for a key it has not met, so
    // the first addition has to size it.
    if (into.empty())
        into.assign(v.size(), 0);
    for (std::size_t i = 0; i < v.size(); ++i)
        into[i] += v[i];
}

// The rows a pager reads from each row (one and a few at a time) are those of the whole report,
// and it counts as many.
template <typename Row, typename RowsAt>
void expectRowsFromEachRow(const std::vector<Row>& whole, qint64 counted, RowsAt rowsAt)
{
    // `first` runs up to and including n, so a read starting just past the last row is tried too
    // and must give no rows. With 5 rows and a count of 4, starting at row 3 expects rows 3 and 4,
    // and starting at row 5 expects an empty page.
    const qint64 n = qint64(whole.size());
    EXPECT_EQ(counted, n);
    for (const qint64 count : {1, 4})
        for (qint64 first = 0; first <= n; ++first) {
            // Both ends are clamped to n because an iterator beyond `end()` would be undefined
            // behaviour when the last page is short.
            const std::vector<Row> expected(whole.begin() + std::min(first, n), whole.begin() + std::min(first + count, n));
            EXPECT_EQ(rowsAt(first, count), expected) << count << " rows from row " << first;
        }
}

class GstSumsTest : public GstReportTest {
protected:
    // A null pointer means the fixture's own connection. Tests that open the file a second time
    // pass that connection, so the same readers serve both.
    AppDatabase& dbOr(AppDatabase* other) { return other ? *other : *database; }

    // Takes the month offset the sums were made with, so that the recomputed month starts fall in
    // the same buckets as the stored ones. The meta table must hold a row, since `front()` on an
    // empty result is undefined.
    int offset(AppDatabase* other = nullptr)
    {
        return int(dbOr(other).customSelect(QStringLiteral("SELECT bucket_offset FROM gst_sum_meta")).front().readInt(QStringLiteral("bucket_offset")));
    }

    // Every group worked out again from the live lines and charges of the live bills and returns,
    // one by one, with the reports' reading of each line's stored split.
    Sums fromLines(AppDatabase* other = nullptr)
    {
        AppDatabase& db = dbOr(other);
        Sums out;
        const int months = offset(other);
        // The number is the side stored in the sums: 1 for sales and 2 for purchases. The link
        // column serves both the line table and the shared charge table, which is how a charge is
        // matched to its kind of document.
        for (const auto& [side, documents, lines, link, party] :
             {std::tuple{1, "sales", "sale_items", "sale_id", "customer_id"}, std::tuple{2, "purchases", "purchase_items", "purchase_id", "vendor_id"}}) {
            // Deleted documents are left out here, so their lines and charges are never visited,
            // even when those rows are not marked deleted themselves. A document without a party
            // gets the empty text, which keeps it in a group of its own instead of losing it.
            const QString docs = QStringLiteral("SELECT s.id, s.company_id, s.type, s.order_date, COALESCE(s.%1, '') AS party, "
                                                "CAST(ROUND(COALESCE(s.total_amount_with_tax, 0) * 100) AS INTEGER) AS value_p FROM %2 s "
                                                "WHERE s.deleted_at IS NULL AND s.type IN (2, 3)")
                                     .arg(QLatin1String(party), QLatin1String(documents));
            for (const auto& d : db.customSelect(docs)) {
                const QString id = d.readText(QStringLiteral("id"));
                const qint64 month = stock_totals::bucketStart(d.readInt(QStringLiteral("order_date")), months);
                // Within one document only the rate differs between groups, so the lambda fixes
                // the other five parts of the key.
                const auto key = [&](qint64 rate) {
                    return Key{side, d.readText(QStringLiteral("company_id")), d.readInt(QStringLiteral("type")), month,
                               d.readText(QStringLiteral("party")), rate};
                };
                // The document count and its value go under a separate key, once per document. Put
                // on the rate rows, a bill with lines at two rates would count twice. This row
                // also remains when a bill has lost all its lines.
                add(out[key(gst_report_sums::kDocumentRow)], {1, d.readInt(QStringLiteral("value_p")), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                for (const auto& l : db.customSelect(
                         QStringLiteral("SELECT taxable_amount, tax_rate, total_tax, tax_percentage FROM %1 WHERE %2 = ? AND deleted_at IS NULL")
                             .arg(QLatin1String(lines), QLatin1String(link)),
                         {db::toSql(id)})) {
                    // A NULL split is passed as no value, which keeps it distinct from a stored
                    // empty text.
                    const std::optional<QString> text =
                        l.isNull(QStringLiteral("tax_rate")) ? std::nullopt : std::optional(l.readText(QStringLiteral("tax_rate")));
                    const double tax = l.readReal(QStringLiteral("total_tax"));
                    const double pct = l.readReal(QStringLiteral("tax_percentage"));
                    // The same line is resolved twice, with the last argument choosing the
                    // reading: false gives the split into CGST and SGST used here, true gives the
                    // IGST one.
                    const auto within = tax_split_sql::resolve(text, tax, pct, false);
                    const auto between = tax_split_sql::resolve(text, tax, pct, true);
                    const qint64 taxable = tax_split_sql::paiseOf(l.readReal(QStringLiteral("taxable_amount")));
                    using tax_split_sql::paiseOf;
                    // The rate key is the rate in thousandths, so 2.5 becomes 2500 and 18 becomes
                    // 18000. That keeps fractional rates apart while the map compares integers. A
                    // readable split fills the four tax columns and leaves the three "other"
                    // columns at zero; an unreadable one does the reverse and also raises the
                    // unreadable count. Its tax is held under both readings because the key has no
                    // part that says which of them applies.
                    if (within.readable)
                        add(out[key(std::llround(within.rate * 1000))],
                            {0, 0, 1, 0, taxable, paiseOf(within.igst), paiseOf(within.cgst), paiseOf(within.sgst), paiseOf(within.cess), 0, 0, 0});
                    else
                        add(out[key(std::llround(within.rate * 1000))],
                            {0, 0, 1, 1, taxable, 0, 0, 0, 0, paiseOf(between.igst), paiseOf(within.cgst), paiseOf(within.sgst)});
                }
                // A charge adds to the taxable figure of its rate but not to the line count. It
                // has no stored split, so its tax goes to the "other" columns in both readings,
                // like that of an unreadable line.
                for (const auto& c : db.customSelect(
                         QStringLiteral("SELECT amount, is_taxable, tax_rate, tax_amount FROM additional_charges WHERE %1 = ? AND deleted_at IS NULL")
                             .arg(QLatin1String(link)),
                         {db::toSql(id)})) {
                    // An untaxed charge counts at rate 0 with no tax, whatever its rate and tax
                    // columns hold. A charge of 100 at 18 adds 10000 under key 18000; the same
                    // charge marked untaxed adds 10000 under key 0.
                    const bool taxed = c.readInt(QStringLiteral("is_taxable")) != 0;
                    const double tax = taxed ? c.readReal(QStringLiteral("tax_amount")) : 0;
                    const double rate = taxed ? c.readReal(QStringLiteral("tax_rate")) : 0;
                    using tax_split_sql::paiseOf;
                    add(out[key(std::llround(rate * 1000))],
                        {0, 0, 0, 0, paiseOf(c.readReal(QStringLiteral("amount"))), 0, 0, 0, 0, paiseOf(tax_split_sql::fallback(tax, true).igst),
                         paiseOf(tax_split_sql::fallback(tax, false).cgst), paiseOf(tax_split_sql::fallback(tax, false).sgst)});
                }
            }
        }
        return out;
    }

    // The month sums as stored, without the groups that add up to nothing.
    Sums stored(AppDatabase* other = nullptr)
    {
        // Reads the month table alone, so equality here says nothing about the documents' own
        // rows; `fromDocuments` covers those.
        Sums out;
        for (const auto& r : dbOr(other).customSelect(QStringLiteral("SELECT * FROM gst_sum_months"))) {
            std::vector<qint64> v;
            // The order of these names must follow the order of the vectors built in `fromLines`,
            // because the figures are compared by position.
            for (const char* c : {"documents", "value_p", "lines", "unreadable", "taxable_p", "igst_p", "cgst_p", "sgst_p", "cess_p", "other_tax_p",
                                  "other_cgst_p", "other_sgst_p"})
                v.push_back(r.readInt(QString::fromLatin1(c)));
            // A group whose documents have all gone may remain as a row of zeros, while the
            // recomputed map has no such key. `fromLines` itself drops nothing, so a test charge
            // that is alone at its rate needs a non-zero amount.
            if (std::all_of(v.begin(), v.end(), [](qint64 x) { return x == 0; }))
                continue;
            // Assigned, not added: the month table is expected to hold a single row per key.
            out[Key{int(r.readInt(QStringLiteral("side"))), r.readText(QStringLiteral("company_id")), r.readInt(QStringLiteral("kind")),
                    r.readInt(QStringLiteral("month_start")), r.readText(QStringLiteral("party_id")), r.readInt(QStringLiteral("rate_key"))}] = v;
        }
        return out;
    }

    // The documents' own rows add up to the month sums.
    Sums fromDocuments(AppDatabase* other = nullptr)
    {
        Sums out;
        // Company, kind, month and party come from the document's row and the figures from its
        // rate rows. The join needs the side as well as the id, since sales and purchases share
        // these tables.
        for (const auto& r : dbOr(other).customSelect(QStringLiteral(
                 "SELECT d.side, d.company_id, d.kind, d.month_start, d.party_id, r.* FROM gst_sum_documents d "
                 "JOIN gst_sum_document_rates r ON r.side = d.side AND r.document_id = d.document_id"))) {
            std::vector<qint64> v;
            for (const char* c : {"documents", "value_p", "lines", "unreadable", "taxable_p", "igst_p", "cgst_p", "sgst_p", "cess_p", "other_tax_p",
                                  "other_cgst_p", "other_sgst_p"})
                v.push_back(r.readInt(QString::fromLatin1(c)));
            // Several documents can share a key, so their rows are accumulated here, unlike in the
            // month table.
            add(out[Key{int(r.readInt(QStringLiteral("side"))), r.readText(QStringLiteral("company_id")), r.readInt(QStringLiteral("kind")),
                        r.readInt(QStringLiteral("month_start")), r.readText(QStringLiteral("party_id")), r.readInt(QStringLiteral("rate_key"))}],
                v);
        }
        return out;
    }

    // Saves the stored purchase again with `keep` of its lines (by item) and none of its charges.
    void editPurchaseKeeping(const QString& id, const QStringList& keep)
    {
        // The kept lines are the stored models, so they go back as existing lines of the purchase
        // and those left out count as dropped.
        std::vector<PurchaseItemModel> lines;
        for (const PurchaseItemModel& l : repo<PurchaseItemRepository>()->getByPurchaseId(id))
            if (keep.contains(l.productId))
                lines.push_back(l);
        const auto stored = repo<PurchaseRepository>()->getById(id);
        if (!stored) {
            ADD_FAILURE() << "no stored purchase " << id.toStdString();
            return;
        }
        // Makes sure that there is a charge to remove; without one the step would pass without
        // testing that its figures leave the sums. The assertion returns from this helper only,
        // and the calling test goes on.
        ASSERT_FALSE(repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(id).empty());
        PurchaseModel header = *stored;
        // The header still carries totals that include the dropped lines and charges, so they are
        // worked out again before saving.
        totals(header, lines, std::vector<AdditionalChargeModel>{});
        waitForTask(purchases().updatePurchaseOrder(header, lines, {}, Json::array(), {}, {}));
        EXPECT_EQ(failureOfPurchase(purchases()), QString());
    }

    // Needs a settled database: the three maps, the report and the pager are read one after
    // another and would disagree if a write came in between.
    void expectSumsMatchLines(const std::string& step)
    {
        SCOPED_TRACE(step);
        const Sums expected = fromLines();
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(fromDocuments(), expected);
        // The GSTR-1 totals (from the sums) are those of its rows (from the lines), for every
        // customer and for each one.
        for (const std::optional<QString>& customer : {std::optional<QString>(), std::optional(QStringLiteral("cust-1")), std::optional(QStringLiteral("cust-2"))}) {
            SCOPED_TRACE(customer.value_or(QStringLiteral("every customer")).toStdString());
            const Gstr1Report r = repo<Gstr1ReportRepository>()->fetchGstr1Report(kCompany, customer, 3, 2026, 6, 2026);
            // Adds up the report's rows in integer hundredths and compares them with its totals,
            // so that small floating point errors cannot build up over many rows.
            const auto check = [&](const auto& rows, double value, double taxable, const Gstr1TaxTotals& tax) {
                qint64 v = 0, t = 0, i = 0, c = 0, s = 0, x = 0;
                std::set<const Gstr1Document*> documents;
                for (const auto& row : rows) {
                    // Each row carries its document, so the document's value is added the first
                    // time that document is seen. A bill of 500 with three lines adds 500, not
                    // 1500. Documents are told apart by address, which relies on the rows of one
                    // bill sharing one object.
                    if (documents.insert(row.document.get()).second)
                        v += cents(row.value());
                    t += cents(row.taxableValue);
                    i += cents(row.igst);
                    c += cents(row.cgst);
                    s += cents(row.sgst);
                    x += cents(row.cess);
                }
                EXPECT_EQ(cents(value), v);
                EXPECT_EQ(cents(taxable), t);
                EXPECT_EQ(cents(tax.igst), i);
                EXPECT_EQ(cents(tax.cgst), c);
                EXPECT_EQ(cents(tax.sgst), s);
                EXPECT_EQ(cents(tax.cess), x);
            };
            check(r.saleLines, r.totalInvoiceValue, r.totalTaxableValue, r.saleTax);
            check(r.saleReturnLines, r.totalReturnValue, r.totalReturnTaxableValue, r.returnTax);
            // The screen's pages: each tab's rows counted by the sums, and read from any row.
            const auto pages = repo<Gstr1ReportRepository>()->openRowPages(kCompany, customer, 3, 2026, 6, 2026);
            expectRowsFromEachRow(r.saleLines, pages->saleRows(), [&](qint64 first, qint64 count) { return pages->saleRowsAt(first, count); });
            expectRowsFromEachRow(r.saleReturnLines, pages->returnRows(),
                                  [&](qint64 first, qint64 count) { return pages->returnRowsAt(first, count); });
        }
    }
};

// Saves, edits, deletes and returns of bills and purchases, a split that cannot be read, a bill
// moved to another month and a moved billing address: after each step every month sum and every
// document's rows equal what the lines and charges give, the GSTR-1 totals equal its rows, and
// the sums made again from the documents are the same.
TEST_F(GstSumsTest, EverySumEqualsTheLinesItSumsAfterEachWrite)
{
    // The steps hold `shop` by reference and read its ids when they run, not when the list is
    // built. It must therefore outlive them.
    SumsShop shop;
    // The order matters, as later steps build on earlier ones. The edit of bill1 keeps rice and
    // tea, then tea is deleted by SQL, then whatever lines remain. Likewise bill3 gets an
    // unreadable split, changes month with it, and is finally removed. The steps in plain SQL
    // bypass the app's save path, so the sums must follow changes to the tables themselves.
    const std::vector<SumsStep> steps = afterFirstWrites(shop, {
        {"a purchase return", [&] { savePurchaseReturn(); }},
        {"a purchase edited: a line and its charge dropped", [&] { editPurchaseKeeping(shop.purchase1, {QStringLiteral("oil")}); }},
        {"a purchase deleted", [&] { deletePurchase(shop.purchase2); }},
        {"a line dropped by an edit", [&] { editSaleKeeping(shop.bill1, {QStringLiteral("rice"), QStringLiteral("tea")}); }},
        {"a partial return of a bill", [&] { returnPartOf(shop.bill2); }},
        {"a split that cannot be read, written straight", [&] { spoilRiceSplit(shop.bill3); }},
        {"a bill moved to another month",
         [&] {
             database->customStatement(QStringLiteral("UPDATE sales SET order_date = ? WHERE id = ?"), {db::toSql(at(6, 10)), db::toSql(shop.bill3)});
         }},
        {"a line deleted straight", [&] { database->customStatement(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ? AND product_id = 'tea'"), {db::toSql(shop.bill1)}); }},
        {"every line of a bill deleted straight, its charges kept",
         [&] { database->customStatement(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"), {db::toSql(shop.bill1)}); }},
        {"a bill deleted", [&] { waitForTask(sales().deleteSaleOrder(shop.bill2)); }},
        {"a bill removed from the file", [&] { database->customStatement(QStringLiteral("DELETE FROM sales WHERE id = ?"), {db::toSql(shop.bill3)}); }},
        {"the receiver's billing state moved",
         [&] { database->customStatement(QStringLiteral("UPDATE party_addresses SET state_id = ? WHERE party_id = 'cust-1'"), {db::toSql(kMaharashtra)}); }},
    });
    for (const SumsStep& step : steps) {
        step.run();
        expectSumsMatchLines(step.name);
        // Taken after the sums were found equal to the lines. Comparing it with a full rebuild
        // shows that following the writes one by one and starting afresh lead to the same month
        // sums.
        const Sums before = stored();
        gst_report_sums::rebuild(*database);
        EXPECT_EQ(stored(), before) << step.name << ": made again from the documents";
    }
}

// A file without the sums (or with sums of another layout) has them made on opening, and a
// rollback leaves them as they were.
TEST_F(GstSumsTest, SumsAreMadeOnOpeningAndFollowOnlyCommittedWrites)
{
    saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}}});
    const Sums before = stored();
    ASSERT_FALSE(before.empty());

    // The update changes every sale line before the exception, so the sums would differ if any of
    // it survived the rollback. The exception must also reach the caller and not be swallowed by
    // the transaction.
    EXPECT_THROW(database->transaction([&] {
        database->customStatement(QStringLiteral("UPDATE sale_items SET taxable_amount = taxable_amount + 1"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(stored(), before);

    database->customStatement(QStringLiteral("UPDATE gst_sum_meta SET layout = 'older'"));
    // With the layout alone changed, the old figures would still be right and the comparison could
    // not tell whether anything was made again. Emptying the month table makes the rebuild
    // visible.
    database->customStatement(QStringLiteral("DELETE FROM gst_sum_months"));
    gst_report_sums::ensure(*database);
    EXPECT_EQ(stored(), before);
    database->customStatement(QStringLiteral("DROP TABLE gst_sum_document_rates"));
    gst_report_sums::ensure(*database);
    EXPECT_EQ(stored(), before);
    // The table dropped last is not read by `stored`, so this call, through `fromDocuments`, is
    // what shows that its rows are back.
    expectSumsMatchLines("made again");
}

// A save or an edit that fails at any one of its writes (the sums' own writes just before the
// commit among them) leaves the sums as they were, equal to the lines; the write that succeeds
// at last is counted once.
TEST_F(GstSumsTest, EachFailingWriteOfASaveOrEditLeavesTheSumsAsTheyWere)
{
    const QString bill = saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2,
                                   {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}, {QStringLiteral("soap"), 3, 45.5, 10, QStringLiteral("g-gst18")}},
                                   {charge(QStringLiteral("Freight"), 100, 18)}});
    const SaleSpec next{2, QStringLiteral("2"), at(4, 9), QStringLiteral("cust-2"), 1,
                        {{QStringLiteral("oil"), 4, 250, 0, QStringLiteral("g-igst18")}, {QStringLiteral("cigarette"), 10, 30, 0, QStringLiteral("g-gst28cess")}},
                        {charge(QStringLiteral("Packing"), 40, 18)}};
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // Each write is run many times, so it builds its models anew on every call and takes nothing
    // over from a failed attempt.
    const std::vector<Case> cases{
        {"a new bill with a charge",
         [&] {
             std::vector<SaleItemModel> lines;
             for (const LineSpec& l : next.lines)
                 lines.push_back(line<SaleItemModel>(l, next.priceTaxType));
             std::vector<AdditionalChargeModel> charges = next.charges;
             // Charges get a new id at each attempt, on the copy, so `next` itself stays
             // unchanged.
             for (AdditionalChargeModel& c : charges)
                 c.id = db::newUuidV4();
             waitForTask(sales().createSaleOrder(lines, Json::array(), {}, saleModel(next, lines), charges));
         }},
        {"an edit dropping a line and the charge",
         [&] {
             std::vector<SaleItemModel> lines;
             // Read again on each attempt. As a failed edit is rolled back, every attempt starts
             // from the full bill and drops the same line and charge.
             for (const SaleItemModel& l : repo<SaleItemRepository>()->getBySaleId(bill))
                 if (l.productId == QLatin1String("rice"))
                     lines.push_back(l);
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             totals(header, lines, std::vector<AdditionalChargeModel>{});
             waitForTask(sales().updateSale(header, lines, {}, Json::array(), {}, std::nullopt));
         }},
    };
    FaultInjector faults(*database);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sums before = stored();
        ASSERT_EQ(before, fromLines());
        int failed = 0;
        // Attempt n makes the nth write fail, and the loop ends when n exceeds the number of
        // writes. A save of 12 writes would fail for n from 1 to 12 and succeed at 13, leaving
        // `failed` at 12. The limit of 600 only keeps a save that never succeeds from looping for
        // ever; the assertion after the loop then reports it.
        for (int n = 1; n < 600; ++n) {
            faults.arm(n);
            c.write();
            // Disarmed before anything else touches the database, so the fault cannot hit the
            // checks below or the next case.
            faults.disarm();
            if (std::holds_alternative<SaleSuccess>(sales().state()))
                break;
            ++failed;
            SCOPED_TRACE("failing at write " + std::to_string(n));
            EXPECT_EQ(stored(), before);
            // The lines must be back as well. If a failed save left its bill behind, the untouched
            // sums would no longer describe the documents.
            EXPECT_EQ(fromLines(), before);
            EXPECT_EQ(fromDocuments(), before);
        }
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales().state())) << failureOf(sales()).toStdString();
        // At least one attempt must have failed, or the checks inside the loop never ran. The next
        // line shows that the completed write does move the sums, so their staying equal after
        // each failure means something.
        EXPECT_GT(failed, 0);
        EXPECT_NE(stored(), before);
        expectSumsMatchLines(std::string(c.what) + ", saved at last");
    }
}

// The same file opened again after it lost a part of its sums, or kept sums of another layout
// while documents changed, has them made again from the documents, and its first connection
// keeps them from then on.
TEST_F(GstSumsTest, OpeningAFileThatLostOrOutgrewItsSumsMakesThemAgain)
{
    const QString bill = saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2,
                                   {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}, {QStringLiteral("tea"), 1, 80}},
                                   {charge(QStringLiteral("Freight"), 100, 18)}});
    savePurchase({2, QStringLiteral("P1"), at(5, 5), 2, {{QStringLiteral("oil"), 10, 200, 0, QStringLiteral("g-igst18")}}});
    struct Case {
        const char* what;
        QString damage;
        bool writeWhileDamaged; // a document changes before the file is opened again
    };
    // The cases run on one file in turn, each starting from what the previous reopening rebuilt.
    const std::vector<Case> cases{
        {"the month sums dropped", QStringLiteral("DROP TABLE gst_sum_months"), false},
        {"the documents' rows dropped", QStringLiteral("DROP TABLE gst_sum_documents"), false},
        {"the meta row dropped", QStringLiteral("DROP TABLE gst_sum_meta"), true},
        {"the date index dropped", QStringLiteral("DROP INDEX gst_sum_documents_by_date"), false},
        {"sums of another layout, then a line changed", QStringLiteral("UPDATE gst_sum_meta SET layout = 'older'"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(c.damage);
        // Adds 1 to both lines of the bill, 200 hundredths in all, while the sums are damaged.
        // Sums merely kept or restored from before would be short by that amount, so they have to
        // come from the documents.
        if (c.writeWhileDamaged)
            database->customStatement(QStringLiteral("UPDATE sale_items SET taxable_amount = taxable_amount + 1 WHERE sale_id = ?"), {db::toSql(bill)});
        // The same file opened again (as at the next start).
        AppDatabase reopened;
        // The month offset is read through the new connection. After the meta table was dropped,
        // this works only because opening the file has already made it again.
        const Sums expected = fromLines(&reopened);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(stored(&reopened), expected);
        EXPECT_EQ(fromDocuments(&reopened), expected);
    }
    // The first connection keeps writing the rebuilt sums.
    saveSale({3, QStringLiteral("1"), at(5, 3), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-gst5")}}, {}, bill});
    // The tables were replaced through another connection, so this shows that a write on the first
    // one still reaches them.
    expectSumsMatchLines("a return after the rebuild");
}

// The rate-wise report and the GSTR-1 totals read the sums for whole months and the documents'
// rows for the part-months at the ends: each period gives the figures of its own bills.
TEST_F(GstSumsTest, PartMonthsAtTheEndsCountOnlyTheirOwnDays)
{
    // The amounts double from bill to bill, so each total belongs to one set of bills: 60000 can
    // only be 200 + 400, that is INV-2 and INV-3.
    saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-gst5")}}});
    saveSale({2, QStringLiteral("2"), at(4, 20), QStringLiteral("cust-2"), 2, {{QStringLiteral("rice"), 1, 200, 0, QStringLiteral("g-igst5")}}});
    saveSale({2, QStringLiteral("3"), at(5, 10), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 400, 0, QStringLiteral("g-gst5")}}});
    saveSale({2, QStringLiteral("4"), at(6, 25), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 800, 0, QStringLiteral("g-gst5")}}});
    struct Case {
        QDateTime from;
        QDateTime to;
        qint64 taxableP;
        QStringList bills;
    };
    // The second period has part of April, the whole of May and part of June, and leaves out INV-1
    // before its start and INV-4 after its end. The third starts and ends at the same moment, that
    // of INV-1, so both ends must be inclusive. The fourth lies between two bills of one month and
    // must be empty although April's sums are not.
    const std::vector<Case> cases{
        {at(4, 1, 0, 0), at(6, 30, 23, 59).addSecs(59), 150000, {"INV-1", "INV-2", "INV-3", "INV-4"}},
        {at(4, 10, 0, 0), at(6, 20, 0, 0), 60000, {"INV-2", "INV-3"}},
        {at(4, 2, 10, 0), at(4, 2, 10, 0), 10000, {"INV-1"}},
        {at(4, 3, 0, 0), at(4, 19, 0, 0), 0, {}},
        {at(5, 1, 0, 0), at(5, 31, 23, 59).addSecs(59), 40000, {"INV-3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " to " + c.to.toString(Qt::ISODate).toStdString());
        const GstRateReport r = repo<GstRateReportRepository>()->fetchGstRateReport(kCompany, c.from, c.to);
        EXPECT_EQ(cents(r.totalSale.taxableAmount), c.taxableP);
        QStringList bills;
        for (const GstRateItem& item : r.rateItems)
            bills << item.invoiceNumbers;
        // Compared as a list, so a bill counted by both a month sum and a part-month would appear
        // twice and fail.
        EXPECT_EQ(bills, c.bills);
        // The GSTR-1 rows of the period's bills (one line each), stretch by stretch in date order.
        qint64 documents = 0;
        qint64 rows = 0;
        // One second before the start, so the first stretch may begin exactly at the start but no
        // earlier.
        qint64 after = gst_report_sums::storedSeconds(c.from) - 1;
        for (const gst_report_sums::RowStretch& s :
             gst_report_sums::rowStretches(*database, gst_report_sums::Side::sale, kCompany, 2, gst_report_sums::storedSeconds(c.from),
                                           gst_report_sums::storedSeconds(c.to))) {
            // Each stretch must begin after the last second of the one before. If they shared a
            // second, a bill at that second would be counted in both.
            EXPECT_GT(s.first, after);
            EXPECT_LE(s.first, s.last);
            after = s.last;
            documents += s.documents;
            rows += s.rows;
        }
        // Holds for a period without stretches too, as `after` is then still just before the
        // start.
        EXPECT_LE(after, gst_report_sums::storedSeconds(c.to));
        EXPECT_EQ(documents, c.bills.size());
        // Equal to the number of bills because each of them has a single line and no charge.
        EXPECT_EQ(rows, c.bills.size());
    }
}

} // namespace

namespace {

// A file without one of the tables the sums are made from cannot give their figures: the period's
// read fails naming the first missing table (in the order the sums list them), and the bill
// reports' sums answer none, so that the reports read the documents another way.
TEST_F(GstSumsTest, AFileWithoutASourceOfTheSumsNamesItAndTheBillSumsStepAside)
{
    saveSale({2, QStringLiteral("1"), at(4, 2), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 2, 100, 0, QStringLiteral("g-gst5")}}});
    const qint64 first = gst_report_sums::storedSeconds(at(4, 1));
    const qint64 last = gst_report_sums::storedSeconds(at(5, 1));
    // Both reads work while all tables are present, so the failures below come from the dropped
    // tables and not from an empty period.
    ASSERT_FALSE(gst_report_sums::read(*database, gst_report_sums::Side::sale, kCompany, 2, first, last).empty());
    ASSERT_TRUE(gst_report_sums::billSums(*database, gst_report_sums::Side::sale, kCompany, 2, first, last).has_value());
    // The drops add up: in the second round both tables are missing, and the error must name
    // `purchase_items`, which therefore stands before `additional_charges` in the order of the
    // sources. It also shows that a read of the sale side needs the purchase tables.
    for (const auto& [dropped, named] : {std::pair{"additional_charges", "additional_charges"}, std::pair{"purchase_items", "purchase_items"}}) {
        SCOPED_TRACE(dropped);
        database->customStatement(QStringLiteral("DROP TABLE %1").arg(QLatin1String(dropped)));
        try {
            gst_report_sums::read(*database, gst_report_sums::Side::sale, kCompany, 2, first, last);
            // Reached only if the read did not throw. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "read without its source";
        } catch (const db::DatabaseException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("no such table: ") + QLatin1String(named));
        }
        // The same missing table must give no value here instead of an exception, since callers
        // take that as the sign to read the documents.
        EXPECT_FALSE(gst_report_sums::billSums(*database, gst_report_sums::Side::sale, kCompany, 2, first, last).has_value());
    }
}

} // namespace
