/*
 * Checks that GST amounts worked out in SQL and in C++ agree to the paisa, for single lines and
 * for the sums kept per bill. A line's stored JSON split is used when it can be read; otherwise a
 * fallback divides the line's total tax, depending on whether the receiver is in another state.
 * The early tests give the same inputs to the C++ functions and to SQL expressions that are built
 * as strings and run on the fixture's database. The last test inserts bill lines and charges,
 * rebuilds the kept sums and compares both readers of them with a line-by-line total.
 */
#include "db/app_database.h"
#include "db/document_line_sums.h"
#include "db/tax_split_sql.h"
#include "models/gst_split.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>

namespace {

using tax_split_sql::LineTax;

// The split of one line read three ways: the C++ twin, SQL straight from the line, and SQL through
// the columns a subquery selected. Each line is a one-row subquery with the line's three columns.
class TaxSplitSqlTest : public ::testing::Test {
protected:
    // Runs after the member `folders` is constructed, so the temporary folders are in place before
    // AppDatabase is created. Preferences and environment values are cleared first, which keeps
    // the new database from depending on what an earlier test left in that shared state.
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        EnvFile::setValues({});
        database = std::make_shared<AppDatabase>();
    }
    // Lets go of the database before the preferences are reset, the reverse of SetUp, and before
    // `folders` is destroyed with the fixture.
    void TearDown() override
    {
        database.reset();
        EncryptedPreferences::resetForTests();
    }

    // The order matters: both queries below bind these values to their four `?` by position, as
    // tax_rate, total_tax, tax_percentage and inter.
    static std::vector<db::SqlValue> args(const std::optional<QString>& text, double tax, double pct, bool inter)
    {
        return {db::toSql(text), db::toSql(tax), db::toSql(pct), db::toSql(inter)};
    }

    // Builds the expressions against the alias x, so each takes the raw text and figures from the
    // line itself. The part named `other` in the split comes back as the column cess. All six
    // strings go into one arg() call, which fills the places in a single pass; chained calls would
    // also replace a %1 that happened to stand inside an inserted expression.
    LineTax straight(const std::optional<QString>& text, double tax, double pct, bool inter)
    {
        const QString i = QStringLiteral("x.inter");
        const QString sql = QStringLiteral("SELECT %1 AS readable, %2 AS rate, %3 AS igst, %4 AS cgst, %5 AS sgst, %6 AS cess "
                                           "FROM (SELECT ? AS tax_rate, ? AS total_tax, ? AS tax_percentage, ? AS inter) x")
                                .arg(tax_split_sql::readable(QStringLiteral("x")), tax_split_sql::lineRate(QStringLiteral("x")),
                                     tax_split_sql::amount(QStringLiteral("x"), QStringLiteral("igst"), i),
                                     tax_split_sql::amount(QStringLiteral("x"), QStringLiteral("cgst"), i),
                                     tax_split_sql::amount(QStringLiteral("x"), QStringLiteral("sgst"), i),
                                     tax_split_sql::amount(QStringLiteral("x"), QStringLiteral("other"), i));
        return read(database->customSelect(sql, args(text, tax, pct, inter)).at(0));
    }

    // Asks for the same six figures through the overloads that take a Selected, over the columns
    // lineColumns put into the inner SELECT. `inter` has to be selected beside them, because the
    // outer expressions can see only what s exposes.
    LineTax selected(const std::optional<QString>& text, double tax, double pct, bool inter)
    {
        const tax_split_sql::Selected s{QStringLiteral("s")};
        const QString i = QStringLiteral("s.inter");
        // LIMIT -1 sets no limit, so the row is kept, but the OFFSET clause stops SQLite from
        // merging the subquery into the outer SELECT. The outer expressions therefore read real
        // result columns of s and aren't rewritten into expressions on x.
        const QString sql = QStringLiteral("SELECT %1 AS readable, %2 AS rate, %3 AS igst, %4 AS cgst, %5 AS sgst, %6 AS cess "
                                           "FROM (SELECT %7, x.inter AS inter FROM (SELECT ? AS tax_rate, ? AS total_tax, "
                                           "? AS tax_percentage, ? AS inter) x LIMIT -1 OFFSET 0) s")
                                .arg(tax_split_sql::readable(s), tax_split_sql::lineRate(s), tax_split_sql::amount(s, QStringLiteral("igst"), i),
                                     tax_split_sql::amount(s, QStringLiteral("cgst"), i), tax_split_sql::amount(s, QStringLiteral("sgst"), i),
                                     tax_split_sql::amount(s, QStringLiteral("other"), i), tax_split_sql::lineColumns(QStringLiteral("x")));
        return read(database->customSelect(sql, args(text, tax, pct, inter)).at(0));
    }

    // Columns are found by alias, so both queries must use these six names. The flag arrives as an
    // integer, and a value other than 1 counts as not readable.
    static LineTax read(const db::ResultRow& r)
    {
        LineTax t{.readable = r.readInt(QStringLiteral("readable")) == 1, .rate = r.readReal(QStringLiteral("rate")),
                  .igst = r.readReal(QStringLiteral("igst")), .cgst = r.readReal(QStringLiteral("cgst")),
                  .sgst = r.readReal(QStringLiteral("sgst")), .cess = r.readReal(QStringLiteral("cess"))};
        return t;
    }

    // Declared before the database, so it is constructed first and destroyed last, and the folders
    // outlive the fixture's hold on the database.
    TempAppFolders folders;
    std::shared_ptr<AppDatabase> database;
};

std::ostream& operator<<(std::ostream& os, const LineTax& t)
{
    return os << "{readable " << t.readable << ", rate " << t.rate << ", igst " << t.igst << ", cgst " << t.cgst << ", sgst " << t.sgst
              << ", cess " << t.cess << "}";
}

TEST_F(TaxSplitSqlTest, StoredSplitsAndTheFallbackReadAlikeInSqlAndCpp)
{
    // `inter` affects the result only when the split can't be read. `expected` lists readable,
    // rate, igst, cgst, sgst and cess in that order, the tax parts in rupees.
    struct Case {
        const char* name;
        std::optional<QString> text;
        double tax;
        double pct;
        bool inter;
        LineTax expected;
    };
    const auto q = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    // A line with tax 0 counts as readable even with no text or with {oops, and then takes the
    // line's percentage as its rate. With tax, the split needs real numbers that aren't all zero:
    // "9" as text and a JSON true are refused, although SQLite would turn either into a number, so
    // the type has to be checked and not just the value. Cess stays out of the rate: 14 + 14 + 12
    // on a 40 % line gives rate 28 and cess 12.
    const std::vector<Case> cases{
        {"intra-state split as the program stores it", q(R"({"cgst":{"rate":9.0,"amount":9.0},"sgst":{"rate":9.0,"amount":9.0}})"), 18, 18, false,
         {true, 18, 0, 9, 9, 0}},
        {"the stored split wins over the receiver's state", q(R"({"cgst":{"rate":9.0,"amount":9.0},"sgst":{"rate":9.0,"amount":9.0}})"), 18, 18, true,
         {true, 18, 0, 9, 9, 0}},
        {"inter-state split", q(R"({"igst":{"rate":12.0,"amount":30.6}})"), 30.6, 12, false, {true, 12, 30.6, 0, 0, 0}},
        {"cess is the other part, outside the GST rate", q(R"({"cgst":{"rate":14.0,"amount":14.0},"sgst":{"rate":14.0,"amount":14.0},"other":{"rate":12.0,"amount":12.0}})"),
         40, 40, false, {true, 28, 0, 14, 14, 12}},
        {"a split of only cess is read, not halved", q(R"({"other":{"rate":1.0,"amount":2.5}})"), 2.5, 1, false, {true, 0, 0, 0, 0, 2.5}},
        {"whole numbers are numbers", q(R"({"igst":{"rate":5,"amount":5}})"), 5, 5, false, {true, 5, 5, 0, 0, 0}},
        {"a group without rates and no tax", q("{}"), 0, 0, false, {true, 0, 0, 0, 0, 0}},
        {"no text and no tax", std::nullopt, 0, 5, false, {true, 5, 0, 0, 0, 0}},
        {"broken text and no tax", q("{oops"), 0, 5, true, {true, 5, 0, 0, 0, 0}},
        {"no text: halves", std::nullopt, 50.75, 5, false, {false, 5, 0, 25.38, 25.37, 0}},
        {"no text, another state: IGST", std::nullopt, 50.75, 5, true, {false, 5, 50.75, 0, 0, 0}},
        {"empty object with tax", q("{}"), 18, 18, false, {false, 18, 0, 9, 9, 0}},
        {"zero amounts with tax", q(R"({"cgst":{"rate":9.0,"amount":0.0},"sgst":{"rate":9.0,"amount":0.0}})"), 1.8, 18, true, {false, 18, 1.8, 0, 0, 0}},
        {"not JSON", q("9%"), 9, 18, false, {false, 18, 0, 4.5, 4.5, 0}},
        {"an array", q("[1,2]"), 9, 18, false, {false, 18, 0, 4.5, 4.5, 0}},
        {"an amount that is text", q(R"({"cgst":{"rate":9.0,"amount":"9"},"sgst":{"rate":9.0,"amount":9.0}})"), 18, 18, false, {false, 18, 0, 9, 9, 0}},
        {"a rate that is an object", q(R"({"igst":{"rate":{},"amount":9.0}})"), 9, 18, true, {false, 18, 9, 0, 0, 0}},
        {"an amount that is true", q(R"({"igst":{"rate":18.0,"amount":true}})"), 9, 18, false, {false, 18, 0, 4.5, 4.5, 0}},
        {"a part that is not an object counts as missing", q(R"({"igst":5,"cgst":{"rate":2.5,"amount":1.25},"sgst":{"rate":2.5,"amount":1.25}})"), 2.5, 5,
         false, {true, 5, 0, 1.25, 1.25, 0}},
        {"unrounded tax is halved in paise", std::nullopt, 18.045, 18, false, {false, 18, 0, 9.03, 9.02, 0}},
        {"an odd paisa halved as gst_split does", std::nullopt, 0.15, 5, false, {false, 5, 0, 0.07, 0.08, 0}},
        {"a negative tax", std::nullopt, -0.05, 5, false, {false, 5, 0, -0.03, -0.02, 0}},
    };
    // In the fallback cases the two halves add up to the tax in whole paise. 50.75 is 5075 paise,
    // which don't halve evenly, so CGST is 25.38 and SGST 25.37; with `inter` true the whole 50.75
    // is IGST. The unrounded 18.045 gives 9.03 + 9.02 = 18.05.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reading is held against a fixed expected value and not just against the other two,
        // so a mistake shared by all three still fails.
        EXPECT_EQ(tax_split_sql::resolve(c.text, c.tax, c.pct, c.inter), c.expected);
        EXPECT_EQ(straight(c.text, c.tax, c.pct, c.inter), c.expected);
        EXPECT_EQ(selected(c.text, c.tax, c.pct, c.inter), c.expected);
    }
}

// Takes gst_split::halves as the reference and holds both the SQL fallback and the C++ fallback
// against it. Doubles are compared exactly, without a tolerance, so both must arrive at the very
// same value.
TEST_F(TaxSplitSqlTest, SqlHalvesEqualGstSplitHalvesOnEveryPaisa)
{
    // Every tax up to 100 rupees either side, and large taxes.
    database->customStatement(QStringLiteral("CREATE TEMP TABLE taxes (p INTEGER)"));
    // Counts up from -10000 by recursion. The WHERE tests the row before one is added, so 9999
    // still produces 10000 and the recursion ends there: 20001 rows, zero included.
    database->customStatement(QStringLiteral("INSERT INTO taxes WITH RECURSIVE n(p) AS (SELECT -10000 UNION ALL SELECT p + 1 FROM n "
                                             "WHERE p < 10000) SELECT p FROM n"));
    // The fixed seed gives the same 2000 taxes on each run, so a failure can be repeated. The
    // modulus keeps them between 0 and 99999999999 paise, just under 1000000000 rupees.
    std::mt19937_64 random(35);
    // One transaction holds the 2000 inserts; without it SQLite would commit after each statement.
    database->transaction([&] {
        for (int i = 0; i < 2000; ++i)
            database->customStatement(QStringLiteral("INSERT INTO taxes VALUES (?)"), {db::toSql(qint64(random() % 100000000000ULL))});
    });
    // The real divisor matters: in SQLite 15 / 100 on integers is 0, while 15 / 100.0 is 0.15. The
    // parentheses keep the division whole wherever fallbackAmount places the text.
    const QString tax = QStringLiteral("(p / 100.0)");
    const auto rows = database->customSelect(QStringLiteral("SELECT p, %1 AS cgst, %2 AS sgst FROM taxes ORDER BY rowid")
                                                 .arg(tax_split_sql::fallbackAmount(tax, QStringLiteral("cgst"), QStringLiteral("0")),
                                                      tax_split_sql::fallbackAmount(tax, QStringLiteral("sgst"), QStringLiteral("0"))));
    // Without this check an empty result would pass, since the loop would compare nothing and
    // `wrong` would stay 0.
    ASSERT_EQ(rows.size(), 20001u + 2000u);
    int wrong = 0;
    for (const auto& r : rows) {
        // The same division as in the SQL text, so both sides start from the same double and a
        // difference can come only from the halving.
        const double rupees = double(r.readInt(QStringLiteral("p"))) / 100.0;
        const gst_split::Halves h = gst_split::halves(rupees);
        const LineTax cpp = tax_split_sql::fallback(rupees, false);
        if (r.readReal(QStringLiteral("cgst")) != h.cgst || r.readReal(QStringLiteral("sgst")) != h.sgst || cpp.cgst != h.cgst || cpp.sgst != h.sgst) {
            // Each mismatch is counted but just the first nine are printed, as one wrong rounding
            // rule could fail on thousands of rows.
            if (++wrong < 10)
                ADD_FAILURE() << "tax " << rupees << ": sql " << r.readReal(QStringLiteral("cgst")) << " + " << r.readReal(QStringLiteral("sgst"))
                              << ", halves " << h.cgst << " + " << h.sgst;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Part names are checked while the SQL text is built, before anything reaches the database. The
// split calls cess `other`, so `cess` is unknown here, and the match is case-sensitive, so IGST in
// capitals is unknown too.
TEST_F(TaxSplitSqlTest, UnknownPartIsRefused)
{
    EXPECT_THROW(tax_split_sql::partAmount(QStringLiteral("l"), QStringLiteral("cess")), std::invalid_argument);
    EXPECT_THROW(tax_split_sql::fallbackAmount(QStringLiteral("l.total_tax"), QStringLiteral("IGST"), QStringLiteral("0")), std::invalid_argument);
}

} // namespace

namespace {

// The streamed read the GST reports use for their lines hands over what the collected read gives,
// and a failing reader leaves the statement ready for the next run.
TEST_F(TaxSplitSqlTest, StreamedRowsEqualCollectedRows)
{
    // The rows cover what the two reads could treat differently: text with characters of several
    // UTF-8 bytes, NULL in all three columns, and an empty text beside a negative number.
    database->customStatement(QStringLiteral("CREATE TEMP TABLE mixed (i INTEGER, r REAL, t TEXT)"));
    database->customStatement(QStringLiteral("INSERT INTO mixed VALUES (1, 2.5, 'ā₹'), (NULL, NULL, NULL), (-7, 0.1, '')"));
    // IS NOT treats NULL as a value, so the row whose i is NULL is kept; with <> the comparison
    // would yield NULL and drop it. No row holds 99, so all three come back in the order of
    // insertion.
    const QString sql = QStringLiteral("SELECT i, r, t FROM mixed WHERE i IS NOT ? ORDER BY rowid");
    const std::vector<db::SqlValue> args{db::toSql(qint64(99))};
    const auto collected = database->customSelect(sql, args);
    // The second round runs the same SQL after the first one ended with an exception from the
    // reader, so it fails if an abandoned read disturbs the next.
    for (int run = 0; run < 2; ++run) {
        std::vector<std::tuple<bool, qint64, double, QString>> streamed;
        // The streamed row is read by position and the collected one by name, so 0, 1 and 2 must
        // follow the SELECT list. The values go into tuples, which lets the comparison wait until
        // the read is over.
        database->customSelectEach(sql, args, [&](const db::RowView& r) {
            EXPECT_EQ(r.columnCount(), 3);
            streamed.emplace_back(r.isNull(0), r.integer(0), r.real(1), r.text(2));
        });
        ASSERT_EQ(streamed.size(), collected.size());
        for (std::size_t i = 0; i < collected.size(); ++i) {
            EXPECT_EQ(std::get<0>(streamed[i]), collected[i].isNull(QStringLiteral("i")));
            EXPECT_EQ(std::get<1>(streamed[i]), collected[i].readInt(QStringLiteral("i")));
            EXPECT_EQ(std::get<2>(streamed[i]), collected[i].readReal(QStringLiteral("r")));
            EXPECT_EQ(std::get<3>(streamed[i]), collected[i].readText(QStringLiteral("t")));
        }
        // The reader throws on its first row, with two still unread, and the exception has to
        // reach the caller.
        EXPECT_THROW(database->customSelectEach(sql, args, [](const db::RowView&) { throw std::runtime_error("stop"); }), std::runtime_error);
    }
}

} // namespace

namespace {

// The receiver is in another state only when both ids are given and still differ after trimming:
// st-mh against st-gj is true, while st-gj with spaces around it against st-gj is false. A missing
// or blank id on either side counts as the same state, which sends the fallback to CGST and SGST.
TEST_F(TaxSplitSqlTest, InterStateAlikeInSqlAndCpp)
{
    const auto s = [](const char* t) { return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt; };
    const std::vector<std::tuple<std::optional<QString>, std::optional<QString>, bool>> cases{
        {s("st-gj"), s("st-gj"), false}, {s("st-mh"), s("st-gj"), true}, {s(" st-gj "), s("st-gj"), false},
        {s(""), s("st-gj"), false},      {std::nullopt, s("st-gj"), false}, {s("st-mh"), std::nullopt, false},
        {s("st-mh"), s("  "), false},
    };
    for (const auto& [receiver, company, inter] : cases) {
        // A null id is shown as <null>, so its trace can be told from that of a blank one.
        SCOPED_TRACE(receiver.value_or(QStringLiteral("<null>")).toStdString() + " / " + company.value_or(QStringLiteral("<null>")).toStdString());
        EXPECT_EQ(tax_split_sql::isInterState(receiver, company), inter);
        const auto rows = database->customSelect(QStringLiteral("SELECT %1 AS inter FROM (SELECT ? AS r, ? AS c)")
                                                     .arg(tax_split_sql::interState(QStringLiteral("r"), QStringLiteral("c"))),
                                                 {db::toSql(receiver), db::toSql(company)});
        EXPECT_EQ(rows.at(0).readInt(QStringLiteral("inter")) == 1, inter);
    }
}

// The GST parts of a bill's kept line sums, taken by the SQL the reports put into their statements
// and by the C++ twin the month totals use, both against the lines read one by one.
struct SumsLine {
    std::optional<QString> split; // the stored tax_rate text
    double taxable;
    double tax;
    double pct;
};
// `tax` counts only when `taxable` is true: one case stores 1.8 on a charge that isn't taxable,
// and it must add nothing to the parts.
struct SumsCharge {
    double amount;
    bool taxable;
    double tax;
};

// Quantity is 1 and the discount 0, so price, subtotal and taxable amount are one figure and the
// total is that plus the tax, as in 83.9 + 15.1 = 99. The id is made from `bill` and `row`, so
// `row` must differ between the lines of a bill.
void addSumsLine(AppDatabase& store, const QString& bill, int row, const SumsLine& l)
{
    store.customStatement(
        QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, unit_id, price_per_unit, discount_percentage, sub_total, "
                       "total_discount, taxable_amount, tax_rate, total_tax, total_amount, tax_percentage, created_at) "
                       "VALUES (?, ?, 'item', 1, 'unit', ?, 0, ?, 0, ?, ?, ?, ?, ?, 0)"),
        {db::toSql(QStringLiteral("%1-line-%2").arg(bill).arg(row)), db::toSql(bill), db::toSql(l.taxable), db::toSql(l.taxable),
         db::toSql(l.taxable), db::toSql(l.split), db::toSql(l.tax), db::toSql(l.taxable + l.tax), db::toSql(l.pct)},
        {QStringLiteral("sale_items")});
}
void addSumsCharge(AppDatabase& store, const QString& bill, int row, const SumsCharge& c)
{
    store.customStatement(
        QStringLiteral("INSERT INTO additional_charges (id, sale_id, name, amount, is_taxable, tax_amount, created_at) VALUES (?, ?, 'Freight', ?, ?, ?, 0)"),
        {db::toSql(QStringLiteral("%1-charge-%2").arg(bill).arg(row)), db::toSql(bill), db::toSql(c.amount), db::toSql(c.taxable),
         db::toSql(c.tax)},
        {QStringLiteral("additional_charges")});
}

// `inter` goes in as a literal 1 or 0, so the same kept row can be read for either direction. The
// returned list fills Parts by position; the seven figures are all integers, so a swapped pair
// would compile and show only as a wrong amount.
document_line_sums::Parts keptPartsBySql(AppDatabase& store, const QString& bill, bool inter)
{
    namespace s = document_line_sums;
    const QString i = inter ? QStringLiteral("1") : QStringLiteral("0");
    const QString a = QStringLiteral("s");
    const auto row = store.customSelect(QStringLiteral("SELECT %1 AS cgst, %2 AS sgst, %3 AS igst, %4 AS cess, %5 AS ccgst, %6 AS csgst, %7 AS cigst "
                                                       "FROM %8 s WHERE s.document_id = ?")
                                            .arg(s::cgstPaise(a, i), s::sgstPaise(a, i), s::igstPaise(a, i), s::cessPaise(a),
                                                 s::chargesCgstPaise(a, i), s::chargesSgstPaise(a, i), s::chargesIgstPaise(a, i), s::kTable),
                                        {db::toSql(bill)})
                         .at(0);
    return {row.readInt(QStringLiteral("cgst")),  row.readInt(QStringLiteral("sgst")),  row.readInt(QStringLiteral("igst")),
            row.readInt(QStringLiteral("cess")),  row.readInt(QStringLiteral("ccgst")), row.readInt(QStringLiteral("csgst")),
            row.readInt(QStringLiteral("cigst"))};
}

// Relies on columnNames() and figure() sharing one order: the column at index i is read by name
// and stored through what figure() returns for i.
document_line_sums::Sums keptSums(AppDatabase& store, const QString& bill)
{
    const auto row = store.customSelect(QStringLiteral("SELECT %1 FROM %2 WHERE document_id = ?")
                                                .arg(document_line_sums::columnNames().join(QStringLiteral(", ")), document_line_sums::kTable),
                                            {db::toSql(bill)})
                         .at(0);
    document_line_sums::Sums sums;
    const QStringList names = document_line_sums::columnNames();
    for (int i = 0; i < names.size(); ++i)
        document_line_sums::figure(sums, i) = row.readInt(names[i]);
    return sums;
}

// The figures are whole paise, so plain equality is exact and needs no tolerance. The three charge
// parts are compared along with the four line parts.
bool linePartsAlike(const document_line_sums::Parts& a, const document_line_sums::Parts& b)
{
    return a.cgstP == b.cgstP && a.sgstP == b.sgstP && a.igstP == b.igstP && a.cessP == b.cessP && a.chargesCgstP == b.chargesCgstP
        && a.chargesSgstP == b.chargesSgstP && a.chargesIgstP == b.chargesIgstP;
}

std::string keptPartsText(const document_line_sums::Parts& p)
{
    std::ostringstream os;
    os << "{cgst " << p.cgstP << ", sgst " << p.sgstP << ", igst " << p.igstP << ", cess " << p.cessP << ", charges cgst " << p.chargesCgstP
       << ", sgst " << p.chargesSgstP << ", igst " << p.chargesIgstP << "}";
    return os.str();
}

// A bill's parts in SQL over its kept sums equal the C++ twin over the same sums and the lines read
// one by one (stored splits as stored, unreadable ones by the fallback), within a state and to
// another, on prices with and without tax, 0 %, odd paise, cess and charges.
TEST_F(TaxSplitSqlTest, SqlAndCppPartsOfKeptSumsEqualTheLinesReadOneByOne)
{
    const auto q = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    struct Case {
        const char* name;
        std::vector<SumsLine> lines;
        std::vector<SumsCharge> charges;
    };
    // In the case of three odd paise the taxes are 0.15, 0.05 and 0.35. Each line is halved and
    // rounded by itself, so the kept sums must carry those per-line results; halving the total of
    // 0.55 once need not give the same CGST and SGST.
    const std::vector<Case> cases{
        {"price without tax, stored intra-state split", {{q(R"({"cgst":{"rate":9.0,"amount":9.0},"sgst":{"rate":9.0,"amount":9.0}})"), 100, 18, 18}}, {}},
        {"price with tax (118 at 18 %), stored inter-state split", {{q(R"({"igst":{"rate":18.0,"amount":18.0}})"), 100, 18, 18}}, {}},
        {"price with tax, odd paise (99 at 18 %) by the fallback", {{std::nullopt, 83.9, 15.1, 18}, {q("{}"), 84.75, 15.25, 18}}, {}},
        {"0 % lines", {{q("{}"), 250, 0, 0}, {std::nullopt, 40, 0, 0}}, {}},
        {"an odd paisa on each of three lines", {{std::nullopt, 3, 0.15, 5}, {q("9%"), 1, 0.05, 5}, {q(R"({"igst":5})"), 7, 0.35, 5}}, {}},
        {"cess beside a stored split and an unreadable line",
         {{q(R"({"cgst":{"rate":14.0,"amount":14.0},"sgst":{"rate":14.0,"amount":14.0},"other":{"rate":12.0,"amount":12.0}})"), 100, 40, 40},
          {q(R"({"cgst":{"rate":2.5,"amount":"1.25"}})"), 25, 1.25, 5}},
         {}},
        {"charges, taxable with an odd paisa and not taxable", {{std::nullopt, 100, 5, 5}}, {{20, true, 3.61}, {10, false, 1.8}, {50, true, 9}}},
        {"a return's negative tax", {{std::nullopt, -3, -0.15, 5}}, {{-20, true, -3.61}}},
    };
    // Runs on across all bills and is shared by lines and charges, so the ids built from it don't
    // repeat.
    int rows = 0;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const QString bill = QStringLiteral("bill-%1").arg(n);
        for (const SumsLine& l : cases[n].lines)
            addSumsLine(*database, bill, ++rows, l);
        for (const SumsCharge& c : cases[n].charges)
            addSumsCharge(*database, bill, ++rows, c);
    }
    // Comes after the last insert, so the kept sums cover all lines and charges before either
    // reader looks at them.
    document_line_sums::rebuild(*database);

    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const QString bill = QStringLiteral("bill-%1").arg(n);
        // Both directions are read from the same stored rows. Going to another state moves only
        // the unreadable lines: the stored 9 + 9 stays 900 and 900 paise, while the fallback lines
        // with 15.1 and 15.25 become 3035 paise of IGST.
        for (const bool inter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inter ? ", to another state" : ", within the state"));
            document_line_sums::Parts expected;
            // Each part is turned into paise before it is added, so the expected total is a sum of
            // rounded lines and not a rounded sum.
            for (const SumsLine& l : c.lines) {
                const tax_split_sql::LineTax t = tax_split_sql::resolve(l.split, l.tax, l.pct, inter);
                expected.cgstP += tax_split_sql::paiseOf(t.cgst);
                expected.sgstP += tax_split_sql::paiseOf(t.sgst);
                expected.igstP += tax_split_sql::paiseOf(t.igst);
                expected.cessP += tax_split_sql::paiseOf(t.cess);
            }
            for (const SumsCharge& ch : c.charges) {
                // Charges have no stored split, so they go through the fallback. For 3.61 and 9
                // taxable and 1.8 not taxable, the tax to another state is 361 + 900 = 1261 paise
                // of IGST.
                const tax_split_sql::LineTax t = tax_split_sql::fallback(ch.taxable ? ch.tax : 0.0, inter);
                expected.chargesCgstP += tax_split_sql::paiseOf(t.cgst);
                expected.chargesSgstP += tax_split_sql::paiseOf(t.sgst);
                expected.chargesIgstP += tax_split_sql::paiseOf(t.igst);
            }
            // SQL and C++ are each compared with the line-by-line total, so a failure tells which
            // of the two is off.
            const document_line_sums::Parts sql = keptPartsBySql(*database, bill, inter);
            const document_line_sums::Parts cpp = document_line_sums::partsOf(keptSums(*database, bill), inter);
            EXPECT_TRUE(linePartsAlike(sql, expected)) << "SQL " << keptPartsText(sql) << ", lines " << keptPartsText(expected);
            EXPECT_TRUE(linePartsAlike(cpp, expected)) << "C++ " << keptPartsText(cpp) << ", lines " << keptPartsText(expected);
        }
    }
}

} // namespace
